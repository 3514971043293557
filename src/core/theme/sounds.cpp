/*
 * Turns the text of a sound field into a path to play, delete or copy to. Nothing here plays or
 * changes a file: callers get a path or nullopt and act on it themselves. Bare names go through
 * one shared lookup in the theme folder, while a slash or backslash marks a path chosen elsewhere.
 */
#include "core/theme/sounds.h"

#include <filesystem>

#include "core/files/theme_folder.h"

namespace kae::theme {

namespace {

// The numbers skip 5 but the label keys do not: es6 pairs with sound5, so neither can be computed
// from the other.
constexpr SoundSlot kSlots[] = {
    {"es1", "1", "start.wav", "sound1", "Start:"},
    {"es2", "2", "click.wav", "sound2", "Mouse click:"},
    {"es3", "3", "over.wav", "sound3", "Mouse over:"},
    {"es4", "4", "form.wav", "sound4", "Go to form :"},
    {"es6", "6", "menu.wav", "sound5", "Menu:"},
};

bool isRegularFile(const std::string& path) {
    // With the error_code overload a failed check counts as "no file" instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The existing regular file a bare name means in the theme folder.
std::optional<std::string> bareThemeFile(std::string_view themePath, std::string_view name) {
    if (name.empty() || hasFolderPart(name)) return std::nullopt;
    std::optional<std::string> path = resolveFile(themePath, name);
    if (!path || !isRegularFile(*path)) return std::nullopt;
    return path;
}

}  // namespace

std::span<const SoundSlot> soundSlots() { return kSlots; }

bool hasFolderPart(std::string_view name) { return name.find_first_of("/\\") != std::string_view::npos; }

std::optional<std::string> themeSoundName(std::string_view themePath, const SoundSlot& slot) {
    std::optional<std::string> path = bareThemeFile(themePath, slot.file);
    if (!path) return std::nullopt;
    return std::filesystem::path(*path).filename().string();
}

std::optional<std::string> soundFileToPlay(std::string_view themePath, std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (!hasFolderPart(name)) return bareThemeFile(themePath, name);
    std::string path(name);
    // The path is tested as it stands, without the theme folder in front.
    if (!isRegularFile(path)) return std::nullopt;
    return path;
}

std::optional<std::string> soundFileToDelete(std::string_view themePath, std::string_view name) {
    return bareThemeFile(themePath, name);
}

std::optional<std::string> soundCopyTarget(std::string_view themePath, const SoundSlot& slot, std::string_view name) {
    // The chosen name only decides whether to copy; the slot names the target, so
    // "/music/ding.wav" in es2 goes to click.wav.
    if (!hasFolderPart(name)) return std::nullopt;
    return themeFilePath(themePath, slot.file);
}

}  // namespace kae::theme
