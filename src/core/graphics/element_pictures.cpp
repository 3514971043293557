/*
 * Moves five pictures between memory and three bitmap files. Reading starts with all five empty
 * and takes each file on its own, so a bad file costs only its own pictures and leaves a flag and
 * a message. The flags share their index order with `leave`, so a caller can hand them to the
 * writer to spare those files.
 */
#include "core/graphics/element_pictures.h"

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/files/file_io.h"
#include "core/image/empty_picture.h"
#include "core/files/theme_folder.h"

namespace kae::graphics {

namespace {

// The pictures are held as plain bitmaps: opaque, and empty when a pixel wide.
Image held(Image picture, uint32_t previewColorRef) {
    // Tested before the alpha is forced, and the picture is replaced as a whole: whatever colour
    // the narrow bitmap had gives way to the preview colour.
    if (isEmptyPicture(picture)) return emptyPicture(previewColorRef);
    for (Rgba& p : picture.pixels) p.a = 255;
    return picture;
}

}  // namespace

// Any number other than First and Last, even one out of range, counts as part of the strip.
ElementFile fileOfPicture(int picture) {
    if (picture == First) return FirstFile;
    if (picture == Last) return LastFile;
    return StripFile;
}

ElementPicturesRead readElementPictures(const std::string& themeFolder, const ElementPictureFiles& files,
                                        uint32_t previewColorRef) {
    ElementPicturesRead read;
    for (Image& p : read.pictures) p = emptyPicture(previewColorRef);
    // Must stay in the order of ElementFile, since `f` indexes the names and the unreadable flags
    // alike.
    const std::string* names[3] = {&files.strip, &files.first, &files.last};
    for (int f = 0; f < 3; ++f) {
        std::optional<std::string> path = theme::resolveFile(themeFolder, *names[f]);
        if (!path || !theme::fileExists(*path)) continue;
        // Only a UserError becomes a report; an exception of another type ends the whole read.
        try {
            std::vector<uint8_t> bytes = formats::readFile(*path);
            Image bitmap = formats::decodeBmp(bytes.data(), bytes.size(), *path);
            if (f == StripFile) {
                // The split is complete before a picture is assigned, so a strip that fails here
                // leaves all three empty. Thirds 0, 1 and 2 land on Normal, Highlight and Click.
                std::array<Image, 3> thirds = formats::splitButtonStrip(bitmap);
                for (int i = 0; i < 3; ++i) read.pictures[size_t(i)] = held(thirds[size_t(i)], previewColorRef);
            } else {
                read.pictures[f == FirstFile ? First : Last] = held(bitmap, previewColorRef);
            }
        } catch (const UserError& e) {
            read.unreadable[size_t(f)] = true;
            read.problems.push_back(std::string(e.what()) + " (the file is kept as it is until its pictures are set anew)");
        }
    }
    return read;
}

std::vector<uint8_t> encodeElementStrip(const ElementPictures& pictures) {
    return formats::encodeButtonStripFile({pictures[Normal], pictures[Highlight], pictures[Click]});
}

std::vector<uint8_t> encodeElementBitmap(const Image& picture) {
    // One pixel is narrow enough for held() to take it as empty when the file is read again.
    if (isEmptyPicture(picture)) return formats::encodeBmp(Image(1, 1, rgbaFromColorRef(kKeyColorRef)));
    return formats::encodeBmp(picture, formats::BmpDepth::Bits24);
}

void writeElementPictures(const std::string& themeFolder, const ElementPictureFiles& files,
                          const ElementPictures& pictures, const std::array<bool, 3>& leave) {
    // The bytes are made before the write begins, so a failure to encode leaves that file as it
    // was.
    if (!leave[StripFile])
        formats::writeFileAtomically(theme::themeFilePath(themeFolder, files.strip), encodeElementStrip(pictures));
    if (!leave[FirstFile])
        formats::writeFileAtomically(theme::themeFilePath(themeFolder, files.first),
                                     encodeElementBitmap(pictures[First]));
    if (!leave[LastFile])
        formats::writeFileAtomically(theme::themeFilePath(themeFolder, files.last), encodeElementBitmap(pictures[Last]));
}

}  // namespace kae::graphics
