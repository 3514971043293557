/*
 * Reads and writes the settings of the table in the header, converting between text and each row's
 * type. The functions taking a Registry work on one the caller holds and leave flushing to the
 * caller. The stored... and store... functions open the default registry file anew on each call,
 * and the storing ones flush before they return. A caller with several values to change can
 * therefore use one Registry and flush once.
 */
#include "core/theme/program_settings.h"

#include "core/error.h"
#include "core/ini/registry.h"
#include "core/theme/command_line.h"
#include "core/theme/page_values.h"

namespace kae::theme {

namespace {

using namespace setting;

// A setting declared in the header is missing from registrySettings until it is listed here too.
// The array has static storage, so the span handed out stays valid.
constexpr Setting kSettings[] = {
    DefaultPath,     Dragging,     DragAndDrop,    MousePointer,  Language,      ControlResolution,
    CopyNewFiles,    ShowCreator,  PreviewColour,  TrayIcon,      LanguageIcon,  ConnectionIcon,
    NewThemeVersion, RunAutostart, ClickDelay,     RecentFiles,   PlaySounds,    EnableHotKeys,
    EnableWinKeys,   MainMenu,     EditorSize,     CoordinatesShown,
    CanvasShown,
};

std::string defaultText(const Setting& s) {
    return s.type == SettingType::Text ? std::string(s.text) : std::to_string(s.number);
}

}  // namespace

std::span<const Setting> registrySettings() { return kSettings; }

std::string readSettingText(const ini::Registry& registry, const Setting& s) {
    return registry.readString(s.name, defaultText(s));
}

int readSettingInteger(const ini::Registry& registry, const Setting& s) {
    // A text row read as an integer takes its default from the text: "English" is no number and
    // gives 0.
    int fallback = s.type == SettingType::Text ? parseFieldInteger(s.text).value_or(0) : s.number;
    return registry.readInteger(s.name, fallback);
}

bool readSettingBool(const ini::Registry& registry, const Setting& s) { return readSettingInteger(registry, s) != 0; }

std::string readSettingAsText(const ini::Registry& registry, const Setting& s) {
    switch (s.type) {
    case SettingType::Text: return readSettingText(registry, s);
    case SettingType::Integer: return std::to_string(readSettingInteger(registry, s));
    case SettingType::Boolean: return readSettingBool(registry, s) ? "1" : "0";
    }
    // Reached only if the type holds a value outside the enumeration.
    return {};
}

void writeSetting(ini::Registry& registry, const Setting& s, std::string_view text) {
    if (s.type == SettingType::Text) {
        registry.writeString(s.name, text);
        return;
    }
    // Parsing comes before any write, so a bad text throws with the registry untouched. For a
    // boolean, "5" is a valid number and is stored as true, which readSettingAsText later returns
    // as "1".
    std::optional<int> number = parseFieldInteger(text);
    if (!number) throw UserError(notAnIntegerMessage(text));
    if (s.type == SettingType::Boolean) registry.writeBool(s.name, *number != 0);
    else registry.writeInteger(s.name, *number);
}

void writeSettingInteger(ini::Registry& registry, const Setting& s, long long value) {
    // The number is stored in the row's type, not as the caller's: 7 becomes the text "7" in a
    // text row and true in a boolean one.
    if (s.type == SettingType::Text) registry.writeString(s.name, std::to_string(value));
    else if (s.type == SettingType::Boolean) registry.writeBool(s.name, value != 0);
    else registry.writeInteger(s.name, value);
}

void writeSettingBool(ini::Registry& registry, const Setting& s, bool value) { writeSettingInteger(registry, s, value); }

std::string storedSettingText(const Setting& s) { return readSettingText(ini::Registry(ini::defaultRegistryPath()), s); }

int storedSettingInteger(const Setting& s) { return readSettingInteger(ini::Registry(ini::defaultRegistryPath()), s); }

bool storedSettingBool(const Setting& s) { return readSettingBool(ini::Registry(ini::defaultRegistryPath()), s); }

void storeSetting(const Setting& s, std::string_view text) {
    ini::Registry registry(ini::defaultRegistryPath());
    // A text that is refused throws here, before the flush.
    writeSetting(registry, s, text);
    registry.flush();
}

void storeSettingBool(const Setting& s, bool value) {
    ini::Registry registry(ini::defaultRegistryPath());
    writeSettingBool(registry, s, value);
    registry.flush();
}

}  // namespace kae::theme
