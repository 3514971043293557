#include "app/widgets/colour_swatch.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "app/dialogs.h"

namespace kae::app {

QColor qColorFromRef(uint32_t c) { return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff)); }

uint32_t colourRefFromQColor(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

ColourSwatch::ColourSwatch(const QString& name, Dialogs& dialogs, QWidget* parent) : QFrame(parent), dialogs_(dialogs) {
    setObjectName(name);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);  // Space or Enter opens the chooser
    setMinimumSize(24, 20);
    setCursor(Qt::PointingHandCursor);
    setColour(0);
}

void ColourSwatch::setColour(uint32_t colourRef) {
    colour_ = colourRef & 0xffffff;
    QPalette p = palette();
    p.setColor(QPalette::Window, qColorFromRef(colour_));
    setPalette(p);
}

bool ColourSwatch::choose() {
    std::optional<QColor> c = dialogs_.chooseColor(this, qColorFromRef(colour_));
    if (!c) return false;
    setColour(colourRefFromQColor(*c));
    emit chosen(colour_);
    return true;
}

void ColourSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) choose();
}

void ColourSwatch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) choose();
    else QFrame::keyPressEvent(event);
}

}  // namespace kae::app
