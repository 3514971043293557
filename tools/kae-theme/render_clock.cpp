// The frame the clock page's preview shows for that time, without a time zone:
// the face composited on the preview colour (--preview, default black), the
// digit-picture display, the hands and the top picture. The font display is
// the editor's label and is not drawn. The hour hand turns
// once in 24 hours with --24 or when the file says so. The date the digits
// show is 1 January 2001. Writes the face's size as a 24-bit PNG, and nothing
// when anything fails.

#include "render_clock.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "arguments.h"
#include "core/error.h"
#include "core/files/file_io.h"
#include "core/formats/png.h"
#include "core/formats/vclock.h"
#include "core/graphics/clock_preview.h"
#include "core/theme/command_line.h"
#include "core/theme/page_values.h"

namespace kae::tool {

namespace {

constexpr const char* kUsage = "render clock FILE.vclock HH:MM:SS OUT.png [--preview COLOUR] [--24]";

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

}  // namespace

int renderClock(const Args& args) {
    const ParsedArgs parsed(args, {{"--preview", true}, {"--24", false}});
    const std::vector<std::string>& positional = parsed.operands();
    const std::optional<std::string> preview = parsed.value("--preview");
    const bool twentyFourHour = parsed.has("--24");
    if (positional.size() != 3) throw UsageError("", kUsage);
    const std::chrono::seconds time = timeOfDay(positional[1]);
    const uint32_t previewColour = preview ? colourArgument("--preview", *preview) : 0;
    formats::ClockFile file = formats::readClockFile(positional[0]);
    using namespace std::chrono;
    const local_seconds when = local_days{year{2001} / 1 / 1} + time;
    graphics::ClockFrame frame =
        graphics::drawClockFrame(file.settings, when, previewColour, twentyFourHour || file.settings.use24Hour);
    if (frame.picture.isNull()) throw UserError(positional[0] + ": the clock has no face picture");
    formats::writeChosenFile(positional[2], formats::encodePng(frame.picture, formats::PngChannels::Rgb));
    return 0;
}

}  // namespace kae::tool
