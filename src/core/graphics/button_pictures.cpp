#include "core/graphics/button_pictures.h"

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/formats/file_io.h"
#include "core/graphics/empty_picture.h"
#include "core/theme/theme_folder.h"

namespace kae::graphics {

namespace {

bool hasExtension(const std::string& name, const char* extension) {
    return theme::endsWithIgnoringCase(name, extension);
}

// A stored name must stay inside the theme folder when the editor writes to
// it: a theme's INI file must not make the editor replace files elsewhere.
void checkInsideThemeFolder(const std::string& name) {
    bool absolute = !name.empty() && (name.front() == '/' || name.front() == '\\' ||
                                      (name.size() > 1 && name[1] == ':'));
    bool climbs = false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) climbs = true;
        start = end + 1;
    }
    if (absolute || climbs)
        throw UserError("The picture file \"" + name + "\" lies outside the theme folder; it is not written.");
}

}  // namespace

StatePictures loadButtonPictures(const std::string& themeFolder, const std::string& pictureName,
                                 uint32_t previewColorRef) {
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
    return file.states;
}

std::string generatedPictureName(const std::string& ownerFile, const std::string& section) {
    return ownerFile + "_" + section + ".vbtn";
}

std::string writeButtonPictures(const ButtonPictureTarget& target, const StatePictures& states,
                                const formats::ButtonPageFields& fields) {
    std::string name = target.pictureName;
    if (isEmptyPicture(states[0])) return name;
    bool strip = hasExtension(name, ".btn3");
    if (!strip && !name.empty() && !hasExtension(name, ".vbtn")) return name;  // kept, never written
    if (name.empty()) name = generatedPictureName(target.ownerFile, target.section);
    checkInsideThemeFolder(name);

    std::string path = theme::themeFilePath(target.themeFolder, name);
    if (strip) {
        formats::writeFileAtomically(path, formats::encodeButtonStripFile(states));
    } else {
        formats::ButtonFile file;
        file.header = formats::buttonFileHeaderFromPage(fields);
        file.states = states;
        formats::writeButtonFile(path, file);
    }
    return name;
}

}  // namespace kae::graphics
