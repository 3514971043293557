/*
 * Loads the three state pictures of a button from a theme file and writes them back, letting the
 * extension of the stored name choose between a strip bitmap and a button file with a header.
 * Loading starts from placeholder pictures and returns them when there is no usable name or file.
 * Writing settles the name first, checks it against the theme folder, and returns it for the
 * caller to store. A button file is compared with what is on disk before it is replaced.
 */
#include "core/graphics/button_pictures.h"

#include <algorithm>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/files/file_io.h"
#include "core/formats/png.h"
#include "core/image/empty_picture.h"
#include "core/files/theme_folder.h"

namespace kae::graphics {

namespace {

bool hasExtension(const std::string& name, const char* extension) {
    return theme::endsWithIgnoringCase(name, extension);
}

// A stored name must stay inside the theme folder when the editor writes to
// it: a theme's INI file must not make the editor replace files elsewhere.
void checkInsideThemeFolder(const std::string& name) {
    // Covers a leading slash of either kind and a drive letter such as "C:", even without a slash
    // after it.
    bool absolute = !name.empty() && (name.front() == '/' || name.front() == '\\' ||
                                      (name.size() > 1 && name[1] == ':'));
    bool climbs = false;
    size_t start = 0;
    // Splits at both kinds of slash: "a/../b" gives "a", ".." and "b" and climbs, while "a..b" is
    // one harmless part. The last part ends at name.size(), which puts start past it and ends the
    // loop.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) climbs = true;
        start = end + 1;
    }
    if (absolute || climbs)
        throw UserError("The picture file \"" + name + "\" lies outside the theme folder; it is not written.");
}

// True when the button file at `path` already holds exactly `file`: the same
// header bytes, then three pictures of the same pixels and nothing after them.
// Applying a page whose pictures did not change then leaves the file alone
// instead of compressing all three again, which costs several times the load.
bool buttonFileHolds(const std::string& path, const formats::ButtonFile& file) {
    if (!theme::fileExists(path)) return false;
    std::vector<uint8_t> bytes;
    try {
        bytes = formats::readFile(path);
    } catch (const FileError&) {
        // An unreadable file counts as different, so the caller goes on to write it and any error
        // surfaces there.
        return false;
    }
    std::array<uint8_t, formats::kButtonFileHeaderSize> header = formats::encodeButtonFileHeader(file.header);
    if (bytes.size() < header.size() || !std::equal(header.begin(), header.end(), bytes.begin())) return false;
    size_t position = header.size();
    for (const Image& state : file.states) {
        if (position >= bytes.size()) return false;
        size_t used = 0;
        try {
            // The pictures have no length fields; `used` tells where the next one starts.
            Image stored = formats::decodePng(bytes.data() + position, bytes.size() - position, path, &used);
            if (stored.width != state.width || stored.height != state.height || stored.pixels != state.pixels)
                return false;
        } catch (const FormatError&) {
            return false;
        }
        position += used;
    }
    return position == bytes.size();
}

}  // namespace

// A missing file gives placeholders, but errors from reading or decoding an existing one pass to
// the caller. `header` may be null; it stays empty unless a button file was decoded.
StatePictures loadButtonPictures(const std::string& themeFolder, const std::string& pictureName,
                                 uint32_t previewColorRef, std::optional<formats::ButtonFileHeader>* header) {
    if (header) header->reset();
    StatePictures states = {emptyPicture(previewColorRef), emptyPicture(previewColorRef),
                            emptyPicture(previewColorRef)};
    if (pictureName.empty()) return states;
    bool strip = hasExtension(pictureName, ".btn3") || hasExtension(pictureName, ".bmp");
    bool buttonFile = hasExtension(pictureName, ".vbtn");
    if (!strip && !buttonFile) return states;
    std::optional<std::string> path = theme::resolveFile(themeFolder, pictureName, true);
    if (!path || !theme::fileExists(*path)) return states;

    std::vector<uint8_t> bytes = formats::readFile(*path);
    if (strip) {
        Image bitmap = formats::decodeBmp(bytes.data(), bytes.size(), *path);
        return formats::splitButtonStrip(bitmap);
    }
    formats::ButtonFile file = formats::decodeButtonFile(bytes.data(), bytes.size(), *path);
    if (header) *header = file.header;
    return file.states;
}

// "main.ini" and "Button1" give "main.ini_Button1.vbtn".
std::string generatedPictureName(const std::string& ownerFile, const std::string& section) {
    return ownerFile + "_" + section + ".vbtn";
}

std::string writeButtonPictures(const ButtonPictureTarget& target, const StatePictures& states,
                                const formats::ButtonPageFields& fields) {
    std::string name = target.pictureName;
    // The first state alone decides: when it is a placeholder nothing is written and the name
    // comes back unchanged, even if empty.
    if (isEmptyPicture(states[0])) return name;
    // Narrower than in loading: a ".bmp" strip is read but never written, so it leaves at the next
    // check.
    bool strip = hasExtension(name, ".btn3");
    if (!strip && !name.empty() && !hasExtension(name, ".vbtn")) return name;  // kept, never written
    if (name.empty()) name = generatedPictureName(target.ownerFile, target.section);
    // Generated names are checked too, being built from the owner file and section. This has to
    // come before the path is made and written.
    checkInsideThemeFolder(name);

    std::string path = theme::themeFilePath(target.themeFolder, name);
    // A strip is encoded from the pictures alone, so `fields` reaches only the button file.
    if (strip) {
        formats::writeFileAtomically(path, formats::encodeButtonStripFile(states));
    } else {
        formats::ButtonFile file;
        file.header = formats::buttonFileHeaderFromPage(fields);
        file.states = states;
        if (!buttonFileHolds(path, file)) formats::writeButtonFile(path, file);
    }
    return name;
}

}  // namespace kae::graphics
