// The code-page decoder on any bytes: the text must be valid UTF-8 and encode
// back to exactly the same bytes. The encoder on any text: it refuses, or its
// result reads back as a text that it stores unchanged.
// The first input byte chooses the code page, the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/text/codepage.h"

namespace {

const int kCodePages[] = {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 65001};

bool isValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3 : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
        if (n == 0 || s.size() - i < n) return false;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k < n; ++k) {
            auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < minimum[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int codePage = kCodePages[data[0] % (sizeof kCodePages / sizeof kCodePages[0])];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string text = kae::i18n::decodeCodePage(bytes, codePage);
    if (!isValidUtf8(text)) std::abort();
    if (kae::i18n::encodeCodePage(text, codePage) != bytes) std::abort();

    try {
        const std::string stored = kae::i18n::encodeCodePage(bytes, codePage);
        if (kae::i18n::encodeCodePage(kae::i18n::decodeCodePage(stored, codePage), codePage) != stored) std::abort();
    } catch (const kae::UserError&) {
        // refused with a message: fine
    }
    return 0;
}
