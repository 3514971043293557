#pragma once
// The three state pictures of a button and the file its `picture` key names:
// a button file (.vbtn), a button strip (.btn3, or a plain .bmp read as a
// strip), or any other name, which the editor keeps but neither reads nor writes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/formats/vbtn.h"
#include "core/image/image.h"

namespace kae::graphics {

using StatePictures = std::array<Image, 3>;

// Reads the state pictures from the file the picture name means in the theme
// folder (found whatever the case of its letters). Each state is the empty
// picture in the preview colour unless the file gives it: a missing file or
// another extension gives three empty pictures. A .vbtn file's header is
// given in `header` when asked for (else nullopt). Throws FormatError or
// FileError for a damaged or unreadable file.
StatePictures loadButtonPictures(const std::string& themeFolder, const std::string& pictureName,
                                 uint32_t previewColorRef,
                                 std::optional<formats::ButtonFileHeader>* header = nullptr);

// The name the editor gives a button's own picture file: "desktop0_button_3.vbtn".
std::string generatedPictureName(const std::string& ownerFile, const std::string& section);

struct ButtonPictureTarget {
    std::string themeFolder;  // ends in '/'
    std::string pictureName;  // the picture key as the page holds it
    std::string ownerFile;    // base name of the INI file holding the button
    std::string section;      // the button's section
};

// Writes the state pictures on apply and returns the picture name to store
// (changed only when it was empty). Nothing is written while state 1 is
// empty. A .btn3 name gets the composed strip (24 bits); an empty name becomes
// ownerFile_section.vbtn; a .vbtn name gets a button file with the page's
// fields in its header; any other extension writes no file. Files are
// replaced atomically; a button file that already holds the same header and
// the same pictures is left as it is. Throws UserError for a name that leads outside the
// theme folder, FileError when the file cannot be written.
std::string writeButtonPictures(const ButtonPictureTarget& target, const StatePictures& states,
                                const formats::ButtonPageFields& fields);

}  // namespace kae::graphics
