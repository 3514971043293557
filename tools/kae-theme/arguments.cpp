/*
 * Sorts the words of a command into operands and options, and converts single words into checked
 * numbers, sizes and colours. The ParsedArgs constructor does the sorting in one pass, and value()
 * later looks up what it stored. A wrong option throws UsageError, while a value that does not fit
 * throws UserError.
 */
#include "arguments.h"

#include <cctype>

#include "core/error.h"
#include "core/image/image.h"
#include "core/theme/command_line.h"
#include "core/theme/page_values.h"

namespace kae::tool {

bool looksLikeNumber(const std::string& text) {
    // A sign is skipped only when something follows it, so a lone "-" is no number. Just one digit
    // is looked at: "-5abc" passes here and becomes an operand.
    size_t first = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return first < text.size() && std::isdigit(static_cast<unsigned char>(text[first]));
}

ParsedArgs::ParsedArgs(const Args& args, std::initializer_list<Option> known) {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-' || looksLikeNumber(a)) {
            operands_.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        const Option* option = nullptr;
        for (const Option& o : known)
            if (a == o.name) option = &o;
        if (!option) throw UsageError("unknown option " + a);
        if (!option->takesValue) {
            values_[a] = "";
            continue;
        }
        if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
        // The next word is taken unseen, even if it starts with '-'. A repeated option keeps its
        // last value.
        values_[a] = args[++i];
    }
}

std::optional<std::string> ParsedArgs::value(const std::string& option) const {
    auto it = values_.find(option);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

int integerArgument(const std::string& text) {
    std::optional<int> value = theme::parseFieldInteger(text);
    if (!value) throw UserError(theme::notAnIntegerMessage(text));
    return *value;
}

SizeArgument sizeArgument(const std::string& option, const std::string& text) {
    size_t x = text.find('x');
    if (x == std::string::npos) throw UserError(option + " takes WIDTHxHEIGHT, not " + text);
    int w = integerArgument(text.substr(0, x)), h = integerArgument(text.substr(x + 1));
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide)
        throw UserError(option + " takes 1 to 16384 a side, not " + text);
    return {w, h};
}

uint32_t colourArgument(const std::string& option, const std::string& text) {
    std::string digits;
    if (text.rfind("#", 0) == 0) digits = text.substr(1);
    else if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0) digits = text.substr(2);
    // The bare prefixes are listed because they leave digits empty; without them "#" would be
    // judged as a decimal number.
    if (!digits.empty() || text == "#" || text == "0x" || text == "0X") {
        if (digits.size() != 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw UserError(option + " takes a colour value in hexadecimal as #RRGGBB or 0xRRGGBB, not " + text);
        unsigned long rgb = std::stoul(digits, nullptr, 16);
        // Swaps the red and blue bytes. "#FF8000" reads as 0xFF8000 and becomes 0x0080FF: red FF
        // moves to the low byte, green 80 stays, blue 00 goes to the top.
        return uint32_t(((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff));
    }
    std::optional<int> value = theme::parseFieldInteger(text);
    if (!value || *value < 0 || *value > 0xffffff)
        throw UserError(option + " takes a colour value from 0 to 16777215 (decimal 0x00BBGGRR, as the theme "
                                 "stores it) or #RRGGBB, not " + text);
    return uint32_t(*value);
}

}  // namespace kae::tool
