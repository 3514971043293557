/*
 * Draws a button from a background colour, a picture, an icon and a label, and lets the mouse drag
 * the label or the icon. The setters store their part and ask for a repaint; paintEvent puts the
 * parts together in scene coordinates, and the mouse handlers turn widget positions into the same
 * coordinates through sceneOrigin(). labelRect_ and iconRect_ serve both sides: they place the
 * drawing and decide what a press takes hold of.
 */
#include "app/pages/button_preview.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace kae::app {

ButtonPreview::ButtonPreview(QWidget* parent) : QWidget(parent) {
    setObjectName("p_button_preview");
    // 342 x 170 where there is room; narrower (the coordinates strip open
    // beside it) the scene keeps its coordinates and stays centred, its
    // sides cut alike.
    setFixedHeight(theme::kPreviewHeight);
    setMinimumWidth(kNarrowest);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName("Button preview");
}

QSize ButtonPreview::sizeHint() const { return {theme::kPreviewWidth, theme::kPreviewHeight}; }

// A widget 300 pixels wide gives (300 - 342) / 2 = -21: the origin lies left of the widget's edge
// and 21 pixels are cut on both sides.
QPoint ButtonPreview::sceneOrigin() const { return {(width() - theme::kPreviewWidth) / 2, 0}; }

void ButtonPreview::setBackground(const QColor& colour) {
    background_ = colour;
    update();
}

void ButtonPreview::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void ButtonPreview::setLabel(const QString& text, const QFont& font, const QColor& colour, const QColor& shadow,
                             int rotation) {
    text_ = text;
    font_ = font;
    colour_ = colour;
    shadow_ = shadow;
    rotation_ = rotation;
    // The size follows the text; the corner stays where moveLabel put it.
    labelRect_.setSize(labelSize());
    update();
}

void ButtonPreview::setLabelColour(const QColor& colour) {
    colour_ = colour;
    update();
}

QSize ButtonPreview::labelSize() const {
    QFontMetrics metrics(font_);
    QSize flat(text_.isEmpty() ? 0 : metrics.horizontalAdvance(text_), metrics.height());
    return rotation_ == 0 ? flat : flat.transposed();
}

void ButtonPreview::setIcon(const QImage& icon, bool visible) {
    icon_ = icon;
    iconVisible_ = visible && !icon.isNull();
    if (!icon.isNull()) iconRect_.setSize(icon.size());
    update();
}

void ButtonPreview::setIconBoxSize(QSize size) {
    // This changes the box the mouse can grab, not the drawing: paintEvent draws the icon unscaled
    // from the box's corner.
    iconRect_.setSize(size);
    update();
}

void ButtonPreview::moveLabel(QPoint topLeft) {
    labelRect_.moveTopLeft(topLeft);
    update();
}

void ButtonPreview::moveIcon(QPoint topLeft) {
    iconRect_.moveTopLeft(topLeft);
    update();
}

void ButtonPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Filled before the translation, because rect() is in widget coordinates.
    p.fillRect(rect(), background_);
    p.translate(sceneOrigin());
    if (!picture_.isNull()) {
        theme::Point corner = theme::pictureCorner(picture_.width(), picture_.height());
        p.drawImage(corner.x, corner.y, picture_);
    }
    if (iconVisible_) p.drawImage(iconRect_.topLeft(), icon_);
    if (!text_.isEmpty()) {
        p.save();
        p.setFont(font_);
        QFontMetrics metrics(font_);
        // Draw the text flat and turn it around the label's box. The
        // escapement turns counter-clockwise: 90 degrees reads bottom to
        // top, 270 top to bottom.
        p.translate(labelRect_.topLeft());
        if (rotation_ == 90) {
            // A text that is 60 x 14 when flat has a 14 x 60 box here; it starts at the box's
            // bottom left and runs up.
            p.translate(0, labelRect_.height());
            p.rotate(-90);
        } else if (rotation_ == 270) {
            p.translate(labelRect_.width(), 0);
            p.rotate(90);
        }
        if (shadow_.isValid()) {
            p.setPen(shadow_);
            p.drawText(1, metrics.ascent() + 1, text_);
        }
        p.setPen(colour_);
        p.drawText(0, metrics.ascent(), text_);
        p.restore();
    }
}

void ButtonPreview::mousePressEvent(QMouseEvent* event) {
    if (!dragAllowed_ || event->button() != Qt::LeftButton) return;
    QPoint at = event->position().toPoint() - sceneOrigin();
    // The label is drawn over the icon, so where they overlap it is the label that is taken.
    if (!text_.isEmpty() && labelRect_.contains(at)) {
        drag_ = Drag::Label;
        // Keeps the box from jumping to the pointer: pressed at (110, 55) with the corner at (100,
        // 50), the offset is (10, 5), and a move to (130, 60) puts the corner at (120, 55).
        grab_ = at - labelRect_.topLeft();
    } else if (iconVisible_ && iconRect_.contains(at)) {
        drag_ = Drag::Icon;
        grab_ = at - iconRect_.topLeft();
    }
}

void ButtonPreview::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::None) return;
    QPoint to = event->position().toPoint() - sceneOrigin() - grab_;
    if (drag_ == Drag::Icon) moveIcon(to);
    else moveLabel(to);
    emit dragMoved();
}

void ButtonPreview::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_ == Drag::None) return;
    // The place of the release counts as a last move, so dragMoved comes once more before dropped.
    mouseMoveEvent(event);
    Drag was = drag_;
    drag_ = Drag::None;
    emit dropped(was == Drag::Icon ? theme::Dragged::Icon : theme::Dragged::Label);
}

}  // namespace kae::app
