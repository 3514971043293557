#pragma once
// The preview box of the Calendar page: the background picture at the top
// left over the preview colour, and the calendar drawn from the operations
// of the core's layout (graphics/calendar_layout.h). Texts are measured
// here, with the fonts they are drawn with.

#include <QFont>
#include <QFrame>
#include <QImage>
#include <array>

#include "core/graphics/calendar_layout.h"
#include "core/image/image.h"

namespace kae::app {

class CalendarPreview : public QFrame {
    Q_OBJECT
public:
    explicit CalendarPreview(QWidget* parent = nullptr);

    // The fonts the texts are measured and drawn with.
    void setFonts(const std::array<theme::CalendarFont, theme::kCalendarFonts>& fonts);
    // What the layout needs to know of the fonts.
    graphics::MeasureCalendarText measure() const;

    // Draws the scene over the background (shown only when `present`).
    void showScene(const graphics::CalendarScene& scene, const Image& background, bool present, uint32_t previewColour);

    // The picture as last drawn (the size of the box).
    const QImage& picture() const { return picture_; }
    QSize sizeHint() const override { return {kWidth + 2 * frameWidth(), kHeight + 2 * frameWidth()}; }

    static constexpr int kWidth = 250, kHeight = 210;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& painter, const graphics::CalendarDraw& op) const;
    std::array<QFont, theme::kCalendarFonts> fonts_;
    QImage picture_;
};

// The QFont of a calendar font: name, size in points (8 when it has none), bold and italic.
QFont calendarQFont(const theme::CalendarFont& font);

}  // namespace kae::app
