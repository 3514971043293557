/*
 * Small stateless rules for the digital clock's script names, label position and export name.
 */
#include "core/theme/digital_clock.h"

namespace kae::theme {

std::string dayScriptSection(std::string_view hourText, std::string_view minuteText) {
    std::string minute(minuteText);
    if (minute.size() < 2) minute.insert(minute.begin(), '0');
    std::string name = std::string(hourText) + minute;
    if (name.size() < 4) name.insert(name.begin(), '0');
    return name;
}

int centredOffset(int outer, int inner) {
    // Widened so that the subtraction cannot overflow int.
    long long difference = static_cast<long long>(outer) - inner;
    // Floor division, then a half goes to whichever neighbour is even.
    long long low = difference >= 0 ? difference / 2 : -((-difference + 1) / 2);
    if (difference % 2 == 0) return int(low);
    // For 47, low is 23, odd, so 24 is returned; for -3, low is -2 and stays.
    return int(low % 2 == 0 ? low : low + 1);
}

std::string proposedClockExportName(const std::function<bool(const std::string& fileName)>& exists) {
    if (!exists("Clock.bmp")) return "Clock";
    // Ends only once `exists` answers false for some number.
    for (int n = 1;; ++n) {
        std::string name = "Clock " + std::to_string(n);
        if (!exists(name + ".bmp")) return name;
    }
}

}  // namespace kae::theme
