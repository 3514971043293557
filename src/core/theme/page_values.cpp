/*
 * Turns number-field texts and stored icon sizes into integers, and builds the font summary. Typed
 * text goes through parseFieldInteger, which reports failure as nullopt; integerFromField turns
 * that into a UserError quoting the text. Stored icon sizes take the INI reader's parser instead,
 * so one path can accept a text that the other refuses.
 */
#include "core/theme/page_values.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/error.h"
#include "core/ini/ini_syntax.h"

namespace kae::theme {

std::string notAnIntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

std::optional<int> parseFieldInteger(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin == std::string_view::npos) return std::nullopt;
    std::string digits(text.substr(begin, end - begin + 1));
    size_t first = (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    // A sign with no digits is refused: for "-", first is 1 and so is the size.
    if (first == digits.size()) return std::nullopt;
    for (size_t i = first; i < digits.size(); ++i)
        if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // refuse a good number. 2147483648 fits in a long long and is refused by the INT_MAX test.
    errno = 0;
    long long value = std::strtoll(digits.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return int(value);
}

int integerFromField(std::string_view text) {
    std::optional<int> value = parseFieldInteger(text);
    if (!value) throw UserError(notAnIntegerMessage(text));
    return *value;
}

std::string fontSummary(std::string_view name, int size, FontStyle style) {
    const char* word = style.bold && style.italic ? "bold-italic" : style.bold ? "bold" : style.italic ? "italic" : "normal";
    return "  " + std::string(name) + ", " + std::to_string(size) + ", " + word;
}

namespace {

int iconSizeFromText(const std::string* stored, int whenZero) {
    if (!stored) return whenZero;
    // A stored number, read by the INI reader's rule.
    std::optional<int> read = ini::parseStoredInteger(*stored);
    if (!read) throw UserError(notAnIntegerMessage(*stored));
    int value = *read;
    if (value == 0) return whenZero;
    if (value == 1) return 16;
    return value;
}

}  // namespace

int normalIconSizeFromText(const std::string* stored) { return iconSizeFromText(stored, 32); }

// With a normal size of 16, an absent or "0" value gives 16 and "48" gives 48.
int stateIconSizeFromText(const std::string* stored, int normalSize) { return iconSizeFromText(stored, normalSize); }

}  // namespace kae::theme
