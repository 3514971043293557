#pragma once
// Plain rules the property pages share: taking integers from text fields,
// the font summary text, and the icon sizes of a button's three states.

#include <string>
#include <string_view>

#include "core/theme/encodings.h"

namespace kae::theme {

// The decimal integer a text field holds (an optional sign and digits,
// surrounding spaces allowed). Throws UserError "'%s' is not a valid integer
// value" with the field's text otherwise; writers let it stop the apply.
int integerFromText(std::string_view text);

// "  Arial, 8, bold": two spaces, the name, the size and one of "normal",
// "bold", "italic", "bold-italic".
std::string fontSummary(std::string_view name, int size, FontStyle style);

// "smallicon": absent or "0" gives 32, "1" gives 16, anything else its number.
// "iconsize2"/"iconsize3": absent or "0" give the Normal size, "1" gives 16.
// A text that is not a number throws the integer message.
int normalIconSizeFromText(const std::string* stored);
int stateIconSizeFromText(const std::string* stored, int normalSize);

}  // namespace kae::theme
