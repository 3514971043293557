/*
 * Switches wallpaper effect bits so that opposite mirrors exclude each other, and finds the file
 * behind a stored picture name.
 */
#include "core/theme/wallpaper.h"

#include <filesystem>
#include <system_error>

#include "core/files/theme_folder.h"

namespace kae::theme {

int toggleEffect(int bits, int bit) {
    int partner = 0;
    switch (bit) {
    case kEffectMirrorLeft: partner = kEffectMirrorRight; break;
    case kEffectMirrorRight: partner = kEffectMirrorLeft; break;
    case kEffectMirrorTop: partner = kEffectMirrorBottom; break;
    case kEffectMirrorBottom: partner = kEffectMirrorTop; break;
    default: break;
    }
    // With right set, toggling left leaves left alone; toggling left again clears both.
    return (bits ^ bit) & ~partner;
}

std::optional<std::string> pictureFilePath(std::string_view themePath, std::string_view storedName) {
    if (storedName.empty()) return std::nullopt;
    std::optional<std::string> found = resolveFile(themePath, storedName, true);
    if (!found) return std::nullopt;
    // With an error code the check does not throw on a file system error; the picture then counts
    // as not found.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*found, ec)) return std::nullopt;  // a folder shows nothing
    return found;
}

}  // namespace kae::theme
