/*
 * Turns a calendar file that has already been read into named fields for the info command. One
 * function walks the header and appends to the caller's Fields, so the order of its add calls is
 * the order in which the fields arrive there. Two local helpers cover what repeats: the three
 * colours of an element and the stored texts. Of the background only the size is reported, not the
 * pixels.
 */
#include "info_vcal.h"

#include <string>

#include "core/theme/calendar.h"

namespace kae::tool {

void calendarFileFields(const formats::CalendarFile& file, Fields& out) {
    const formats::CalendarFileHeader& h = file.header;
    out.add("format", "vcal");
    out.add("version", h.version);
    out.add("opacity", h.opacity);
    out.add("width", h.width);
    out.add("height", h.height);
    out.add("x", h.x);
    out.add("y", h.y);
    // The element's name becomes the prefix: "days" adds daystext, daysback and daysshadow.
    auto colours = [&](const std::string& element, const theme::CalendarColours& c) {
        out.add(element + "text", c.text);
        out.add(element + "back", c.background);
        out.add(element + "shadow", c.shadow);
    };
    colours("days", h.colours[theme::kDays]);
    colours("today", h.colours[theme::kToday]);
    colours("week", h.colours[theme::kWeekNames]);
    colours("caption", h.colours[theme::kCaption]);
    out.add("grid", h.grid);
    colours("selected", h.colours[theme::kSelected]);
    colours("events", h.colours[theme::kEvents]);
    out.add("align", h.captionAlign);
    out.add("firstday", h.firstDay);
    out.add("month", h.month);
    out.add("year", int(h.year));
    // These names label the font sizes, styles and names alike, so their order has to match the
    // index order of all three header arrays.
    const std::string fonts[3] = {"days", "week", "caption"};
    for (int i = 0; i < 3; ++i) out.add(fonts[i] + "fontsize", h.fontSizes[size_t(i)]);
    for (int i = 0; i < 3; ++i) out.add(fonts[i] + "fontstyle", h.fontStyles[size_t(i)]);
    // The stored texts end at their first NUL (the writer puts one behind the format).
    auto text = [](const std::string& stored) { return stored.substr(0, stored.find('\0')); };
    // A text without a NUL comes out whole, because find then returns npos and substr takes
    // everything.
    out.add("captionformat", text(h.captionFormat));
    for (int i = 0; i < 3; ++i) out.add(fonts[i] + "font", text(h.fontNames[size_t(i)]));
    out.add("captionx", h.captionX);
    out.add("captiony", h.captionY);
    out.add("flags", formats::calendarFileFlags(h));  // as the reader takes them: 0 in a version 0 file
    out.add("background", std::to_string(file.background.width) + "x" + std::to_string(file.background.height));
}

}  // namespace kae::tool
