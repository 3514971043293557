#pragma once
// The rules of the input box object: what its "command" key holds, the
// search presets of its command list and the stored form of its password.

#include <array>
#include <string>
#include <string_view>

namespace kae::theme {

// The items of the command list, by position; 4 to 6 are the search presets.
namespace inputbox {
inline constexpr int Run = 0;
inline constexpr int EnterUrl = 1;
inline constexpr int EnterPassword = 2;
inline constexpr int Calculator = 3;
inline constexpr int FirstSearch = 4;
inline constexpr int Free = -1;  // a command typed as it is
}  // namespace inputbox

inline constexpr std::array<std::string_view, 4> kInputBoxKinds = {"run", "enter URL", "enter password", "calculator"};

// The list item a stored "command" selects: exactly "run" or "calculator",
// or holding "htmlurl" or "enter password" (without regard to case; the
// password wins when both are there); any other text is a free command.
int inputBoxKindOfCommand(std::string_view command);

// The command an "enter URL" box stores for its target HTML view.
std::string htmlUrlCommand(std::string_view target);

// A search preset: its caption and the URL template it puts into the list.
// "[value][replace: +]" is the shell's placeholder for the typed text.
struct SearchPreset {
    std::string_view caption;
    std::string_view urlTemplate;
};
inline constexpr std::array<SearchPreset, 3> kSearchPresets = {{
    {"Google Search", "https://www.google.com/search?q=[value][replace: +]"},
    {"Yahoo Search", "https://search.yahoo.com/search?p=[value][replace: +]"},
    {"Bing Search", "https://www.bing.com/results.aspx?q=[value][replace: +]"},
}};

// "psw1" holds the password with every byte shifted up by this offset
// (modulo 256); the shell shifts it back down before it compares. This is
// an obfuscation the shell expects, so that the password is not readable at
// a glance in the theme file; it protects nothing. The value must stay the
// shell's.
inline constexpr unsigned kPasswordShift = 3;
std::string scramblePassword(std::string_view password);
std::string unscramblePassword(std::string_view stored);

}  // namespace kae::theme
