#include "core/theme/theme_files.h"

#include "core/ini/ini_file.h"
#include "core/theme/catalogue.h"
#include "core/theme/theme_folder.h"

namespace kae::theme {

std::string objectFilePath(std::string_view themePath, std::string_view owner) {
    return themeFilePath(themePath, std::string(owner) + ".ini");
}

void eraseObjectSection(std::string_view themePath, std::string_view owner, std::string_view section) {
    ini::update(objectFilePath(themePath, owner), [&](ini::IniFile& file) { file.eraseSection(section); });
}

void stampThemeVersion(std::string_view themePath) {
    ini::update(objectFilePath(themePath, "desktop0"),
                [](ini::IniFile& file) { file.writeInteger("taskbar", "tversion", kThemeVersion); });
}

}  // namespace kae::theme
