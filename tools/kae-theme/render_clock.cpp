// The frame the clock page's preview shows for that time, without a time zone:
// the face composited on the preview colour (--preview, decimal 0x00BBGGRR,
// default 0), the digit-picture display, the hands and the top picture. The
// font display is the editor's label and is not drawn. The hour hand turns
// once in 24 hours with --24 or when the file says so. The date the digits
// show is 1 January 2001. Writes the face's size as a 24-bit PNG, and nothing
// when anything fails.

#include "render_clock.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "core/error.h"
#include "core/formats/file_io.h"
#include "core/formats/png.h"
#include "core/formats/vclock.h"
#include "core/graphics/clock_preview.h"
#include "core/theme/command_line.h"
#include "core/theme/page_values.h"

namespace kae::tool {

namespace {

constexpr const char* kUsage = "usage: kae-theme render clock FILE.vclock HH:MM:SS OUT.png [--preview N] [--24]\n";

// HH:MM:SS, hours 0 to 23, minutes and seconds 0 to 59, two digits each.
std::chrono::seconds timeOfDay(const std::string& text) {
    auto twoDigits = [&](size_t at, int highest) {
        if (!std::isdigit(uint8_t(text[at])) || !std::isdigit(uint8_t(text[at + 1]))) return -1;
        int value = (text[at] - '0') * 10 + (text[at + 1] - '0');
        return value <= highest ? value : -1;
    };
    int h = -1, m = -1, s = -1;
    if (text.size() == 8 && text[2] == ':' && text[5] == ':') {
        h = twoDigits(0, 23);
        m = twoDigits(3, 59);
        s = twoDigits(6, 59);
    }
    if (h < 0 || m < 0 || s < 0) throw UserError("the time must be HH:MM:SS (00:00:00 to 23:59:59), not '" + text + "'");
    return std::chrono::hours{h} + std::chrono::minutes{m} + std::chrono::seconds{s};
}

uint32_t previewArgument(const std::string& text) {
    std::optional<int> value = theme::parseFieldInteger(text);
    if (!value) throw UserError(theme::notAnIntegerMessage(text));
    if (*value < 0 || *value > 0xffffff)
        throw UserError("--preview takes a colour value from 0 to 16777215, not " + text);
    return uint32_t(*value);
}

}  // namespace

int renderClock(const Args& args) {
    std::vector<std::string> positional;
    std::optional<std::string> preview;
    bool twentyFourHour = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--preview") {
            if (i + 1 >= args.size()) throw UserError("--preview needs a value");
            preview = args[++i];
        } else if (args[i] == "--24") {
            twentyFourHour = true;
        } else if (args[i].rfind("--", 0) == 0) {
            throw UserError("unknown option " + args[i]);
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 3) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    const std::chrono::seconds time = timeOfDay(positional[1]);
    const uint32_t previewColour = preview ? previewArgument(*preview) : 0;
    formats::ClockFile file = formats::readClockFile(positional[0]);
    using namespace std::chrono;
    const local_seconds when = local_days{year{2001} / 1 / 1} + time;
    graphics::ClockFrame frame =
        graphics::drawClockFrame(file.settings, when, previewColour, twentyFourHour || file.settings.use24Hour);
    if (frame.picture.isNull()) throw UserError(positional[0] + ": the clock has no face picture");
    formats::writeFileAtomically(positional[2], formats::encodePng(frame.picture, formats::PngChannels::Rgb));
    return 0;
}

}  // namespace kae::tool
