#include "info_vcal.h"

#include <cstdio>
#include <string>

namespace kae::tool {

void printCalendarFile(const formats::CalendarFile& file) {
    const formats::CalendarFileHeader& h = file.header;
    std::printf("format=vcal\nversion=%u\nopacity=%u\nwidth=%u\nheight=%u\nx=%d\ny=%d\n", unsigned(h.version),
                unsigned(h.opacity), unsigned(h.width), unsigned(h.height), h.x, h.y);
    auto colours = [&](const char* element, const theme::CalendarColours& c) {
        std::printf("%stext=%u\n%sback=%u\n%sshadow=%u\n", element, unsigned(c.text), element, unsigned(c.background),
                    element, unsigned(c.shadow));
    };
    colours("days", h.colours[theme::kDays]);
    colours("today", h.colours[theme::kToday]);
    colours("week", h.colours[theme::kWeekNames]);
    colours("caption", h.colours[theme::kCaption]);
    std::printf("grid=%u\n", unsigned(h.grid));
    colours("selected", h.colours[theme::kSelected]);
    colours("events", h.colours[theme::kEvents]);
    std::printf("align=%u\nfirstday=%u\nmonth=%u\nyear=%d\n", unsigned(h.captionAlign), unsigned(h.firstDay),
                unsigned(h.month), int(h.year));
    const char* fonts[3] = {"days", "week", "caption"};
    for (int i = 0; i < 3; ++i) std::printf("%sfontsize=%u\n", fonts[i], unsigned(h.fontSizes[size_t(i)]));
    for (int i = 0; i < 3; ++i) std::printf("%sfontstyle=%u\n", fonts[i], unsigned(h.fontStyles[size_t(i)]));
    // The stored texts end at their first NUL (the writer puts one behind the format).
    auto text = [](const std::string& stored) { return stored.substr(0, stored.find('\0')); };
    std::printf("captionformat=%s\n", text(h.captionFormat).c_str());
    for (int i = 0; i < 3; ++i) std::printf("%sfont=%s\n", fonts[i], text(h.fontNames[size_t(i)]).c_str());
    std::printf("captionx=%d\ncaptiony=%d\nflags=%u\n", h.captionX, h.captionY, unsigned(h.flags));
    std::printf("background=%dx%d\n", file.background.width, file.background.height);
}

}  // namespace kae::tool
