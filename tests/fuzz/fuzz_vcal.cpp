// The calendar file reader and the page import on arbitrary bytes; a file
// that reads back is written again (as version 2) and must read back the same.
#include <cstdint>
#include <cstdlib>

#include "core/error.h"
#include "core/formats/vcal.h"
#include "core/theme/calendar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        kae::formats::CalendarFile file = kae::formats::decodeCalendarFile(data, size, "fuzz.vcal");
        if (file.header.version > 2) std::abort();
        kae::formats::CalendarFileImport in = kae::formats::importCalendarFileHeader(file.header);
        const kae::theme::CalendarSettings& s = in.settings;
        if (s.captionFormat.size() > 32 || s.captionAlign < 0 || s.captionAlign > 3 || s.opacity > 100) std::abort();
        for (const kae::theme::CalendarFont& f : s.fonts)
            if (f.name.size() > 32 || f.style < 0 || f.style > 3) std::abort();
        if (file.background.width <= 64 && file.background.height <= 64) {
            std::vector<uint8_t> again = kae::formats::encodeCalendarFile(file);
            kae::formats::CalendarFile back = kae::formats::decodeCalendarFile(again.data(), again.size(), "again");
            kae::formats::CalendarFileHeader expected = file.header;
            expected.version = 2;
            if (!(back.header == expected) || back.background.pixels != file.background.pixels) std::abort();
        }
    } catch (const kae::UserError&) {
    }
    return 0;
}
