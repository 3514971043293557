#pragma once
// The values the editor and the shell keep in the registry key of the
// current user (ini::Registry), each with its type and the default an absent
// value takes. Every read and write of a value goes through this table, so a
// value's name, type and default are said once.
//
// Booleans are stored as dwords 1 and 0 and read as true when not 0;
// integers as dwords; texts as strings. Hot keys live in the subkey
// kHotKeysSubkey, one text value per hot key: its name the hot key, its data
// the command.

#include <span>
#include <string>
#include <string_view>

namespace kae::ini {
class Registry;
}

namespace kae::theme {

enum class SettingType { Text, Integer, Boolean };

struct Setting {
    std::string_view name;      // the registry value's name
    SettingType type;
    std::string_view text;      // default of a text
    int number;                 // default of an integer or boolean (1 or 0)
};

namespace setting {
// Program settings, shown on the program page.
inline constexpr Setting DefaultPath{"defaultpath", SettingType::Text, "", 0};  // default theme, ending in '/'
inline constexpr Setting Dragging{"dragging", SettingType::Integer, "", 1};     // 0 No, 1 Left, 2 Ctrl+Left
inline constexpr Setting DragAndDrop{"d&d", SettingType::Integer, "", 1};       // 0 No, 1 Yes
inline constexpr Setting MousePointer{"mousepointer", SettingType::Integer, "", 0};  // 0 Hand, 1 Arrow
inline constexpr Setting Language{"language", SettingType::Text, "English", 0};  // a language file's name
inline constexpr Setting ControlResolution{"control resolution", SettingType::Boolean, "", 0};
inline constexpr Setting CopyNewFiles{"copy_newfiles", SettingType::Boolean, "", 1};
inline constexpr Setting ShowCreator{"show_creator", SettingType::Boolean, "", 0};  // 1: no "Create" window
inline constexpr Setting PreviewColour{"preview_color", SettingType::Integer, "", 0};  // 0x00BBGGRR
inline constexpr Setting TrayIcon{"trayicon", SettingType::Boolean, "", 1};
inline constexpr Setting LanguageIcon{"langicon", SettingType::Boolean, "", 1};
inline constexpr Setting ConnectionIcon{"conicon", SettingType::Boolean, "", 1};
inline constexpr Setting NewThemeVersion{"newthemever", SettingType::Boolean, "", 1};
inline constexpr Setting RunAutostart{"run autostart", SettingType::Boolean, "", 1};
inline constexpr Setting ClickDelay{"click delay", SettingType::Integer, "", 200};  // milliseconds, 0..5000
inline constexpr Setting RecentFiles{"recfiles", SettingType::Boolean, "", 1};
// The sound page's switch.
inline constexpr Setting PlaySounds{"playsounds", SettingType::Boolean, "", 1};
// The hot-key page's switches.
inline constexpr Setting EnableHotKeys{"enable hotkeys", SettingType::Boolean, "", 1};
inline constexpr Setting EnableWinKeys{"enable winkeys", SettingType::Boolean, "", 1};
// The shell-wide main-menu file beside the editor; absent: none chosen.
inline constexpr Setting MainMenu{"mmenu", SettingType::Text, "", 0};
// The editor's own: its window layout ("big" or "small"; absent: as the
// start mode says) and whether the Button page's coordinates strip is open.
inline constexpr Setting EditorSize{"kaesize", SettingType::Text, "", 0};
inline constexpr Setting CoordinatesShown{"xy_show", SettingType::Boolean, "", 0};
// Whether the desktop canvas stands beside the notebook.
inline constexpr Setting CanvasShown{"canvas_show", SettingType::Boolean, "", 0};
}  // namespace setting

inline constexpr std::string_view kHotKeysSubkey = "HotKeys";

// Every value above, in the order they are listed.
std::span<const Setting> registrySettings();

// Reads a value with the default of its row; a value stored under another
// type is converted as the registry store converts it.
std::string readSettingText(const ini::Registry& registry, const Setting& setting);
int readSettingInteger(const ini::Registry& registry, const Setting& setting);
bool readSettingBool(const ini::Registry& registry, const Setting& setting);
// The value as text whatever its type: an integer or boolean as its decimal.
std::string readSettingAsText(const ini::Registry& registry, const Setting& setting);

// Writes a value with the type of its row: `text` goes in as it is for a
// text, and must be a decimal integer for the others (UserError otherwise).
void writeSetting(ini::Registry& registry, const Setting& setting, std::string_view text);
void writeSettingInteger(ini::Registry& registry, const Setting& setting, long long value);
void writeSettingBool(ini::Registry& registry, const Setting& setting, bool value);

// One value read from the registry file of the settings (ini::defaultRegistryPath);
// absent, it takes its default. Throws as ini::Registry does for a damaged file.
std::string storedSettingText(const Setting& setting);
int storedSettingInteger(const Setting& setting);
bool storedSettingBool(const Setting& setting);
// One value written into that file at once, atomically.
void storeSetting(const Setting& setting, std::string_view text);
void storeSettingBool(const Setting& setting, bool value);

}  // namespace kae::theme
