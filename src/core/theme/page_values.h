#pragma once
// Plain rules the property pages share: taking integers from text fields,
// the font summary text, and the icon sizes of a button's three states.

#include <optional>
#include <string>
#include <string_view>

#include "core/theme/encodings.h"

namespace kae::theme {

// The field rule: what the user types into a number field (and gives on the
// command line) is decimal, an optional sign and digits with surrounding
// spaces allowed, within 32 bits; anything else is nullopt. Stored values are
// read by the INI reader's rule instead (ini::parseStoredInteger: 0x hex,
// wrapping modulo 2^32), since that is how the shell reads them.
std::optional<int> parseFieldInteger(std::string_view text);
// "'%s' is not a valid integer value" for a text; the editor's own wording.
std::string notAnIntegerMessage(std::string_view text);
// The integer a field holds by the field rule. Throws UserError with
// notAnIntegerMessage otherwise; writers let it stop the apply.
int integerFromField(std::string_view text);

// "  Arial, 8, bold": two spaces, the name, the size and one of "normal",
// "bold", "italic", "bold-italic".
std::string fontSummary(std::string_view name, int size, FontStyle style);

// "smallicon": absent or "0" gives 32, "1" gives 16, anything else its number.
// "iconsize2"/"iconsize3": absent or "0" give the Normal size, "1" gives 16.
// Stored texts, numbers by the INI reader's rule; one that is none throws the integer message.
int normalIconSizeFromText(const std::string* stored);
int stateIconSizeFromText(const std::string* stored, int normalSize);

}  // namespace kae::theme
