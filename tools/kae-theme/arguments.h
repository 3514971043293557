#pragma once
// The arguments of one kae-theme command: the options it knows and its
// operands. An argument that starts with '-' and is not a number is an
// option; one the command does not know is refused. "--" ends the options,
// so that an operand may start with '-' (an INI value "-x", a file "-a.png").

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"

namespace kae::tool {

// Exit statuses of every command, as `kae-theme --help` lists them.
namespace exitstatus {
constexpr int Done = 0;
constexpr int Failed = 1;     // a file does not read or cannot be written, a value is wrong
constexpr int Usage = 2;      // the arguments do not fit the command
constexpr int DrawnInPart = 3;  // the picture was written without the parts named on standard error
}  // namespace exitstatus

// Arguments that do not fit the command: reported with its usage line and
// exit status 2.
struct UsageError : std::runtime_error {
    // `usage` replaces the command's usage line (render names its own kind).
    explicit UsageError(const std::string& message, std::string usage = "")
        : std::runtime_error(message), usage(std::move(usage)) {}
    std::string usage;
};

struct Option {
    const char* name;  // "--json"
    bool takesValue;
};

class ParsedArgs {
public:
    // Throws UsageError for an unknown option or an option without its value.
    ParsedArgs(const Args& args, std::initializer_list<Option> known);

    const std::vector<std::string>& operands() const { return operands_; }
    bool has(const std::string& option) const { return values_.count(option) != 0; }
    std::optional<std::string> value(const std::string& option) const;

private:
    std::vector<std::string> operands_;
    std::map<std::string, std::string> values_;  // a flag holds ""
};

// True for "-5", "+3", "-0x1f": numbers are operands, never options.
bool looksLikeNumber(const std::string& text);

// An integer argument as the theme reads it; UserError naming the text otherwise.
int integerArgument(const std::string& text);

// WIDTHxHEIGHT of an option, each 1 to 16384.
struct SizeArgument {
    int width, height;
};
SizeArgument sizeArgument(const std::string& option, const std::string& text);

// A colour of any option: the theme's own decimal value 0x00BBGGRR (red in
// the low byte, "255" is red) or hexadecimal RGB as "#RRGGBB" or "0xRRGGBB"
// ("#ff0000" is red). Returns the theme's value 0x00BBGGRR.
uint32_t colourArgument(const std::string& option, const std::string& text);

}  // namespace kae::tool
