/*
 * Paints a button filled with one colour and lets the user replace it through the dialogs object.
 * Clicks and Space arrive by the clicked signal, Return and Enter by the key handler, and both
 * paths end in the same chooser call. The full 32-bit value is held, while painting and the
 * chooser preset use its low 24 bits.
 */
#include "app/widgets/colour_swatch.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "app/dialogs.h"

namespace kae::app {

// Red sits in the lowest byte: 0x332211 gives red 0x11, green 0x22 and blue 0x33.
QColor qColorFromRef(uint32_t c) { return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff)); }

uint32_t colourRefFromQColor(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

ColourSwatch::ColourSwatch(const QString& name, Dialogs& dialogs, QWidget* parent)
    : QAbstractButton(parent), dialogs_(dialogs) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(24, 20);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { choose(); });
}

void ColourSwatch::setColour(uint32_t value) {
    value_ = value;
    update();
}

bool ColourSwatch::choose() {
    std::optional<QColor> c = dialogs_.chooseColor(this, qColorFromRef(colour()));
    if (!c) return false;
    setColour(colourRefFromQColor(*c));
    // Sent after the value is stored, so a slot that reads the colour sees the new one.
    emit chosen(value_);
    return true;
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // drawRect with a one-pixel pen reaches one pixel past the width and height, hence the smaller
    // box.
    QRect box = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(box, qColorFromRef(colour()));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(box);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void ColourSwatch::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own key; Enter opens the chooser too.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) choose();
    else QAbstractButton::keyPressEvent(event);
}

}  // namespace kae::app
