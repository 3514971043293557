/*
 * Sorts a stored input box command into its list item and converts the password to and from its
 * stored form.
 */
#include "core/theme/input_box.h"

#include "core/files/theme_folder.h"

namespace kae::theme {

int inputBoxKindOfCommand(std::string_view command) {
    // Each later test overrides the earlier ones, so their order matters.
    int kind = inputbox::Free;
    if (command == "run") kind = inputbox::Run;
    if (command == "calculator") kind = inputbox::Calculator;
    if (containsIgnoringCase(command, "htmlurl")) kind = inputbox::EnterUrl;
    if (containsIgnoringCase(command, "enter password")) kind = inputbox::EnterPassword;
    return kind;
}

std::string htmlUrlCommand(std::string_view target) { return "htmlurl " + std::string(target); }

namespace {
std::string shifted(std::string_view text, unsigned by) {
    std::string out(text);
    // Wraps within a byte: 254 + 3 gives 1, and 1 + 253 gives 254 again.
    for (char& c : out) c = char((static_cast<unsigned char>(c) + by) & 0xffu);
    return out;
}
}  // namespace

std::string scramblePassword(std::string_view password) { return shifted(password, kPasswordShift); }
std::string unscramblePassword(std::string_view stored) { return shifted(stored, 256 - kPasswordShift); }

}  // namespace kae::theme
