#pragma once
// The five element pictures of the taskbar and the system tray: Normal,
// Highlight and Click kept side by side in a button strip, First and Last in
// bitmaps of their own. All are plain opaque bitmaps; the files are plain
// Windows bitmaps whatever their extension.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image/image.h"

namespace kae::graphics {

enum ElementPicture { Normal = 0, Highlight = 1, Click = 2, First = 3, Last = 4 };
using ElementPictures = std::array<Image, 5>;

// The three files in the theme folder: the strip, First, Last.
struct ElementPictureFiles {
    std::string strip;
    std::string first;
    std::string last;
};
enum ElementFile { StripFile = 0, FirstFile = 1, LastFile = 2 };
// The file that holds a picture.
ElementFile fileOfPicture(int picture);

struct ElementPicturesRead {
    ElementPictures pictures;
    // Files that exist but could not be read or decoded: their pictures are
    // empty, and writing them back would replace what the theme holds with
    // nothing, so the writer leaves them alone until one of their pictures is
    // set anew.
    std::array<bool, 3> unreadable{};
    std::vector<std::string> problems;  // one message a file: which file and why
};

// Reads the pictures from the theme folder (file names found whatever the
// case of their letters). A missing file leaves its pictures empty (the empty
// picture in the preview colour), and so does an unreadable one, which is
// also reported. Pictures of 1 pixel width or less come back as the empty
// picture; all come back opaque.
ElementPicturesRead readElementPictures(const std::string& themeFolder, const ElementPictureFiles& files,
                                        uint32_t previewColorRef);

// Writes the strip (composed from Normal, Highlight and Click on magenta, w
// and h of Normal, 24 bits) and First and Last as 24-bit bitmaps; an empty
// First or Last is stored as one magenta pixel, which reads back as empty.
// Files marked in `leave` are not written. Each file is replaced atomically;
// throws FileError when one cannot be written (the files before it stay written).
void writeElementPictures(const std::string& themeFolder, const ElementPictureFiles& files,
                          const ElementPictures& pictures, const std::array<bool, 3>& leave = {});

// The bytes of each file as the writer stores them.
std::vector<uint8_t> encodeElementStrip(const ElementPictures& pictures);
std::vector<uint8_t> encodeElementBitmap(const Image& picture);

}  // namespace kae::graphics
