#pragma once
// The wallpaper of a desktop or form: its placing style, its effect bits
// (shared with the picture object's "pic eff"), and where a stored picture
// name is found.

#include <optional>
#include <string>
#include <string_view>

namespace kae::theme {

// "wallpaper style": 0 Centered, 1 Tiled, 2 Stretched, 3..5 fit by width
// (top, centre, bottom), 6..8 fit by height (left, centre, right).
inline constexpr int kWallpaperStyleCount = 9;
inline bool isWallpaperStyle(int value) { return value >= 0 && value < kWallpaperStyleCount; }

// "wallpaper eff" and "pic eff": 1 flip horizontally, 2 flip vertically,
// 4 mirror left, 8 mirror right, 16 mirror top, 32 mirror bottom.
inline constexpr int kEffectFlipHorizontal = 1, kEffectFlipVertical = 2, kEffectMirrorLeft = 4,
                     kEffectMirrorRight = 8, kEffectMirrorTop = 16, kEffectMirrorBottom = 32;
inline constexpr int kEffectBits = 63;

// The bits after the user clicks the effect `bit`: it toggles; a mirror
// also clears the mirror it pairs with (left with right, top with bottom).
int toggleEffect(int bits, int bit);

// The file a stored picture name means: a bare name or a relative one lies
// in the theme folder (matched without regard to case), a full path is taken
// as it stands. nullopt when no such file exists.
std::optional<std::string> pictureFilePath(std::string_view themePath, std::string_view storedName);

}  // namespace kae::theme
