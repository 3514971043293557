// The button file reader and the page import on arbitrary bytes; a file that
// reads back is written again and must read back the same.
#include <cstdint>
#include <cstdlib>

#include "core/error.h"
#include "core/formats/vbtn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        kae::formats::ButtonFile file = kae::formats::decodeButtonFile(data, size, "fuzz.vbtn");
        kae::formats::ButtonFileImport fields = kae::formats::importButtonFileHeader(file.header);
        if (fields.fontName.size() > 64) std::abort();
        if (file.states[0].width <= 64 && file.states[0].height <= 64) {
            std::vector<uint8_t> again = kae::formats::encodeButtonFile(file);
            kae::formats::ButtonFile back = kae::formats::decodeButtonFile(again.data(), again.size(), "again");
            if (back.header.fontName != file.header.fontName.substr(0, 63) || back.header.textX != file.header.textX)
                std::abort();
            for (size_t i = 0; i < 3; ++i)
                if (back.states[i].pixels != file.states[i].pixels) std::abort();
        }
    } catch (const kae::UserError&) {
    }
    return 0;
}
