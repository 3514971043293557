/*
 * Reads the stored language setting as text for the tool's commands.
 */
#include "commands.h"
#include "core/theme/program_settings.h"

namespace kae::tool {

std::string readLanguageSetting() {
    return theme::storedSettingText(theme::setting::Language);
}

}  // namespace kae::tool
