// The clock file reader on arbitrary bytes. A file that reads must be
// writable (as version 1), read back the same, and write the same bytes again;
// its preview frame is drawn at a time taken from the bytes.
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "core/error.h"
#include "core/formats/vclock.h"
#include "core/graphics/clock_preview.h"

namespace {
// The sizes are compared besides the pixels, because a 2 by 8 and a 4 by 4 image can hold equal
// lists of 16 pixels.
bool samePixels(const kae::Image& a, const kae::Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kae::formats;
    ClockFile file;
    try {
        file = readVclock(data, size, "fuzz.vclock");
    } catch (const kae::UserError&) {
        return 0;
    }
    // The settings are borrowed from file, which must stay unchanged while the written copy is
    // compared with them.
    const AnalogClockSettings& s = file.settings;
    if (file.version > 1 || s.format.size() > 64 || s.font.name.size() > 64 || s.font.style < 0 || s.font.style > 3)
        std::abort();
    // A hand set to use a picture must come with one, so the drawing below has something to show
    // for it.
    for (const HandSettings& hand : s.hands)
        if (hand.usesPicture && !hasHandPicture(hand.picture)) std::abort();
    if (s.digitalUsesPicture && !hasDigitsPicture(s.digitsPicture)) std::abort();
    // Each width is widened before the multiplication, since the product of two int sizes could
    // overflow.
    int64_t pixels = int64_t(s.background.width) * s.background.height +
                     int64_t(s.digitsPicture.width) * s.digitsPicture.height;
    for (const HandSettings& hand : s.hands) pixels += int64_t(hand.picture.width) * hand.picture.height;
    // Background, digits and hands together may hold 4096 pixels; a larger file has passed the
    // checks above but is neither written nor drawn, which keeps one run short.
    if (pixels > 64 * 64) return 0;
    try {
        std::vector<uint8_t> again = writeVclock(s);
        ClockFile back = readVclock(again, "again");
        const AnalogClockSettings& b = back.settings;
        if (back.version != 1 || b.format != s.format || b.font.name != s.font.name ||
            !samePixels(b.background, s.background) || !samePixels(b.digitsPicture, s.digitsPicture) ||
            b.digitalX != s.digitalX || b.topY != s.topY || b.use24Hour != s.use24Hour)
            std::abort();
        for (size_t i = 0; i < 3; ++i) {
            const HandSettings& h = b.hands[i];
            const HandSettings& o = s.hands[i];
            if (h.usesPicture != o.usesPicture || h.tail != o.tail || h.length != o.length ||
                h.centreX != o.centreX || h.centreY != o.centreY || h.show != o.show ||
                (!o.picture.isNull() && !samePixels(h.picture, o.picture)))
                std::abort();
        }
        // Writing the copy again also covers what the comparisons above leave out, such as the
        // font style, as far as it reaches the bytes.
        if (writeVclock(b) != again) std::abort();
        using namespace std::chrono;
        // The last byte and the size pick a second of the day: 255 in a 100-byte input gives 96745
        // % 86400 = 10345, or 02:52:25. The index needs an input of at least one byte.
        const local_seconds when = local_days{year{2001} / 1 / 1} + seconds{(data[size - 1] * 379 + size) % 86400};
        kae::graphics::ClockFrame frame = kae::graphics::drawClockFrame(s, when, 0x808080, (size & 1) != 0);
        if (frame.picture.width != s.background.width || frame.picture.height != s.background.height) std::abort();
    } catch (const kae::UserError&) {
        std::abort();  // what was read must be writable
    }
    return 0;
}
