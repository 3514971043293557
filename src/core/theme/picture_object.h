#pragma once
// Rules of the picture object ("picture_N", type 3) that its page follows.

#include <string_view>

namespace kae::theme {

// The name the preview looks up for the file field's text: a name typed in
// double quotes loses its first and last character.
std::string_view unquotedPictureName(std::string_view shown);

// "opacity" as the track bar shows it: 0..100.
int shownOpacity(int stored);

}  // namespace kae::theme
