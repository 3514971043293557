/*
 * Turns the text of property fields into numbers, and font and icon values into what a page shows.
 * The two icon-size readers share one helper and differ only in the size that stands for zero.
 */
#include "core/theme/page_values.h"

#include "core/error.h"
#include "core/theme/command_line.h"

namespace kae::theme {

int integerFromText(std::string_view text) {
    std::optional<int> value = parseInteger(text);
    if (!value) throw UserError(notAnIntegerMessage(text));
    return *value;
}

std::string fontSummary(std::string_view name, int size, FontStyle style) {
    const char* word = style.bold && style.italic ? "bold-italic" : style.bold ? "bold" : style.italic ? "italic" : "normal";
    return "  " + std::string(name) + ", " + std::to_string(size) + ", " + word;
}

namespace {

// Null means the value is absent. Only 0 and 1 are special, so "48" gives 48 and a negative number
// comes back as it is.
int iconSizeFromText(const std::string* stored, int whenZero) {
    if (!stored) return whenZero;
    int value = integerFromText(*stored);
    if (value == 0) return whenZero;
    if (value == 1) return 16;
    return value;
}

}  // namespace

int normalIconSizeFromText(const std::string* stored) { return iconSizeFromText(stored, 32); }

int stateIconSizeFromText(const std::string* stored, int normalSize) { return iconSizeFromText(stored, normalSize); }

}  // namespace kae::theme
