#pragma once
// UTF-16LE text held as 8-bit text for editing. Unpaired surrogates are kept
// as three-byte sequences of their own (the way UTF-8 would write them if it
// allowed them), so that any sequence of 16-bit units converts there and back
// without a single unit changed.

#include <optional>
#include <string>
#include <string_view>

namespace kae::ini {

// Converts little-endian 16-bit units; an odd final byte is not converted
// and is reported through oddByte.
std::string utf16leToUtf8(std::string_view units, std::optional<char>& oddByte);

// The reverse; nullopt when the text is not UTF-8 (surrogates allowed).
std::optional<std::string> utf8ToUtf16le(std::string_view text);

}  // namespace kae::ini
