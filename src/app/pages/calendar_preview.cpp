/*
 * Draws the calendar into an off-screen picture and copies that picture into the frame when Qt
 * asks for a repaint. The same fonts serve the measuring callback given to the layout and the
 * drawing itself, so setFonts has to come before a scene is measured; otherwise texts would be
 * placed by the widths of another font. showScene builds the picture anew from the preview colour
 * upwards, and paintEvent just shows the last result.
 */
#include "app/pages/calendar_preview.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/image_convert.h"
#include "app/widgets/colour_swatch.h"

namespace kae::app {

QFont calendarQFont(const theme::CalendarFont& font) {
    QFont f(QString::fromStdString(font.name));
    f.setPointSize(font.size > 0 ? font.size : 8);
    f.setBold((font.style & 1) != 0);
    f.setItalic((font.style & 2) != 0);
    return f;
}

CalendarPreview::CalendarPreview(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    // sizeHint() adds the frame's width around the picture, so the frame shape has to be set
    // first.
    setFixedSize(sizeHint());
    // Texts are measured on the picture they are drawn into.
    picture_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
    picture_.fill(Qt::black);
}

void CalendarPreview::setFonts(const std::array<theme::CalendarFont, theme::kCalendarFonts>& fonts) {
    for (size_t i = 0; i < fonts.size(); ++i) fonts_[i] = calendarQFont(fonts[i]);
}

// The returned function reads fonts_ and picture_ through this, so it must not outlive the widget.
graphics::MeasureCalendarText CalendarPreview::measure() const {
    return [this](theme::CalendarFontRole font, std::string_view text) {
        QFontMetrics metrics(fonts_[size_t(font)], &picture_);
        QString t = QString::fromUtf8(text.data(), qsizetype(text.size()));
        return graphics::TextExtent{metrics.horizontalAdvance(t), metrics.height()};
    };
}

void CalendarPreview::draw(QPainter& painter, const graphics::CalendarDraw& op) const {
    QColor colour = qColorFromRef(op.colour);
    if (op.kind == graphics::CalendarDraw::Kind::Fill) {
        // right and bottom lie just outside the area, while QRect's corners are inclusive: left 10
        // and right 13 fill columns 10 to 12. An empty or inverted area draws nothing.
        if (op.right > op.left && op.bottom > op.top)
            painter.fillRect(QRect(QPoint(op.left, op.top), QPoint(op.right - 1, op.bottom - 1)), colour);
        return;
    }
    const QFont& font = fonts_[size_t(op.font)];
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.translate(op.left, op.top);
    // The reference point is the text's top left corner, which turns with it:
    // +90 degrees reads upwards, -90 downwards.
    if (op.turn == 90) painter.rotate(-90);
    else if (op.turn == -90) painter.rotate(90);
    // drawText places the baseline, so the ascent moves the text down until its top meets the
    // reference point.
    painter.drawText(0, QFontMetrics(font, &picture_).ascent(), QString::fromStdString(op.text));
    painter.restore();
}

void CalendarPreview::showScene(const graphics::CalendarScene& scene, const Image& background, bool present,
                                uint32_t previewColour) {
    picture_.fill(qColorFromRef(previewColour));
    QPainter painter(&picture_);
    if (present) painter.drawImage(0, 0, toQImage(background));
    // The calendar image lies at its place; nothing it draws leaves it.
    painter.save();
    // Operations in scene.image count from the calendar image's corner; those in scene.preview are
    // drawn after the restore, unclipped and in the box's own coordinates.
    painter.translate(scene.imageX, scene.imageY);
    painter.setClipRect(0, 0, scene.imageWidth, scene.imageHeight);
    for (const graphics::CalendarDraw& op : scene.image) draw(painter, op);
    painter.restore();
    for (const graphics::CalendarDraw& op : scene.preview) draw(painter, op);
    painter.end();
    update();
}

void CalendarPreview::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), picture_);
}

}  // namespace kae::app
