// The text-file reader and the section's '%' form on any bytes: lines read
// from a file and written again read back as the same lines in the same
// form, and lines without '%' stored in the section come back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/theme/text_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kae::theme::TextFileLines file = kae::theme::splitTextFile(bytes);
    std::string again = kae::theme::joinTextFile(file);
    kae::theme::TextFileLines back = kae::theme::splitTextFile(again);
    if (back.lines != file.lines || back.form != file.form) std::abort();
    if (kae::theme::joinTextFile(back) != again) std::abort();

    std::vector<std::string> stored = kae::theme::textBlockLines(bytes);
    if (!kae::theme::fitsTextBlockSection(stored)) std::abort();  // no piece holds a '%'
    if (kae::theme::textBlockLines(kae::theme::storedTextBlock(stored)) != stored) std::abort();

    std::vector<std::string> edited = kae::theme::editorLines(bytes);
    if (kae::theme::editorLines(kae::theme::editorText(edited)) != edited) std::abort();
    return 0;
}
