/*
 * Finds the best image for a wanted size in an .ico file or a module and composites it onto a
 * canvas. Menu references are resolved first and then go through the same path as other icons:
 * drawIcon splits by extension, and either branch chooses a directory entry, decodes it and only
 * then draws. The branches differ in how they fail: damage in an .ico file is thrown to the
 * caller, while a FormatError in a module becomes the reason of an undrawn result.
 */
#include "core/graphics/icon_draw.h"

#include <algorithm>

#include "core/error.h"
#include "core/files/file_io.h"
#include "core/graphics/icon_image.h"
#include "core/files/theme_folder.h"

namespace kae::graphics {

using formats::IconDirEntry;

namespace {

// Searches the wanted size, then each next smaller size down to 16, with
// `pick`; the first entry when none fits.
template <class Pick>
std::optional<size_t> chooseStepping(const std::vector<IconDirEntry>& entries, int size, Pick pick) {
    if (entries.empty()) return std::nullopt;
    // For size 48 and entries 16 and 64 this tries 48, 32, 24 and 16 and takes the 16; larger
    // entries are not looked for. A size outside the list, such as 20, is tried once, then the
    // step gives 0 and the loop ends.
    for (int wanted = size; wanted > 0; wanted = nextSmallerIconSize(wanted)) {
        if (std::optional<size_t> found = pick(wanted)) return found;
        // Keeps a search that began higher from going on to 8; a request for 8 itself still gets
        // its one try.
        if (wanted <= 16) break;
    }
    // The first entry may have any width; drawIconBitmap stretches it to the wanted size.
    return 0;
}

IconDrawResult nothing(std::string reason) { return {false, std::nullopt, std::move(reason)}; }

}  // namespace

int nextSmallerIconSize(int size) {
    static const int kSizes[] = {8, 16, 24, 32, 48, 64, 72, 96, 128};
    // Starts at 1 because 8 has no predecessor; it falls through to the 0 that ends the stepping.
    for (size_t i = 1; i < std::size(kSizes); ++i)
        if (kSizes[i] == size) return kSizes[i - 1];
    return 0;
}

std::optional<size_t> chooseIcoEntry(const std::vector<IconDirEntry>& entries, int size) {
    return chooseStepping(entries, size, [&](int wanted) {
        // The strict comparison keeps the earlier of equals: matches of 744, 1128 and 1128 bytes
        // give the second.
        std::optional<size_t> best;
        for (size_t i = 0; i < entries.size(); ++i)
            if (formats::entryWidth(entries[i]) == wanted && (!best || entries[i].byteSize > entries[*best].byteSize))
                best = i;
        return best;
    });
}

std::optional<size_t> chooseGroupEntry(const std::vector<IconDirEntry>& entries, int size) {
    return chooseStepping(entries, size, [&](int wanted) {
        // Later matches overwrite earlier ones whatever their byte size: 1128, 744 and 0 bytes
        // give the second, as the empty one is skipped.
        std::optional<size_t> last;
        for (size_t i = 0; i < entries.size(); ++i)
            if (formats::entryWidth(entries[i]) == wanted && entries[i].byteSize > 0) last = i;
        return last;
    });
}

IconDrawResult drawIcoIcon(std::span<const uint8_t> file, const std::string& name, int size, Image& canvas,
                           int left, int top) {
    std::vector<IconDirEntry> entries = formats::parseIcoDirectory(file, name);
    std::optional<size_t> chosen = chooseIcoEntry(entries, size);
    if (!chosen) return nothing(name + ": the icon file holds no images");
    // Decoding finishes before the canvas is touched, so a damaged image throws with the canvas
    // unchanged.
    IconBitmap icon = decodeIconImage(formats::icoImageBytes(file, entries[*chosen], name), name);
    drawIconBitmap(icon, size, canvas, left, top);
    return {true, chosen, {}};
}

IconDrawResult drawModuleIcon(std::span<const uint8_t> file, const std::string& name, uint16_t number, int size,
                              Image& canvas, int left, int top) {
    try {
        formats::ModuleIcons icons = formats::readModuleIcons(file, name);
        // Numbers count from 0, so a module with 3 groups accepts 0 to 2.
        if (number >= icons.groups.size())
            return nothing(name + ": the module has " + std::to_string(icons.groups.size()) +
                           " group icons; there is no number " + std::to_string(number));
        const formats::ModuleIcons::Group& group = icons.groups[number];
        std::string groupName = name + " (group icon " + group.name.display() + ")";
        if (group.languages.empty()) return nothing(groupName + ": its data lies outside the file");
        // Only the first language of the group is used, and the image is then looked up with that
        // same language.
        const formats::ResourceSpan& span = group.languages.front();
        std::vector<IconDirEntry> entries =
            formats::parseIconGroup(file.subspan(size_t(span.offset), size_t(span.size)), groupName);
        std::optional<size_t> chosen = chooseGroupEntry(entries, size);
        if (!chosen) return nothing(groupName + ": the group holds no icons");
        // In a module's group imageRef is the number of a separate icon resource, not a place in
        // the file, hence the lookup that follows.
        uint16_t iconNumber = uint16_t(entries[*chosen].imageRef);
        std::optional<formats::ResourceSpan> image = icons.findIcon(iconNumber, span.language);
        if (!image) return nothing(groupName + ": icon #" + std::to_string(iconNumber) + " does not exist");
        IconBitmap icon = decodeIconImage(file.subspan(size_t(image->offset), size_t(image->size)),
                                          name + " (icon #" + std::to_string(iconNumber) + ")");
        drawIconBitmap(icon, size, canvas, left, top);
        return {true, chosen, {}};
    } catch (const FormatError& e) {
        return nothing(e.what());
    }
}

IconDrawResult drawIcon(const std::string& fullPath, uint16_t number, int size, Image& canvas, int left, int top) {
    // Comes before the extension test, so that a folder named like an .ico file is reported rather
    // than read.
    if (theme::namesFolder(fullPath)) return nothing(fullPath + ": a folder, not an icon file");
    if (theme::endsWithIgnoringCase(fullPath, ".ico")) {
        std::vector<uint8_t> bytes = formats::readFile(fullPath);
        return drawIcoIcon(bytes, fullPath, size, canvas, left, top);
    }
    std::vector<uint8_t> bytes;
    // Covers the reading alone; drawModuleIcon turns a FormatError into a reason itself.
    try {
        bytes = formats::readFile(fullPath);
    } catch (const FileError& e) {
        return nothing(e.what());
    }
    return drawModuleIcon(bytes, fullPath, number, size, canvas, left, top);
}

std::vector<std::string> listIconSizes(const std::string& fullPath) {
    if (!theme::endsWithIgnoringCase(fullPath, ".ico")) return {"16", "32"};
    std::vector<uint8_t> bytes = formats::readFile(fullPath);
    std::vector<std::string> texts = {"16", "32"};
    for (const IconDirEntry& e : formats::parseIcoDirectory(bytes, fullPath)) {
        std::string width = std::to_string(e.width);  // the stored byte: 256 is "0"
        if (std::find(texts.begin(), texts.end(), width) == texts.end()) texts.push_back(width);
    }
    std::sort(texts.begin(), texts.end());  // as texts: "128" < "16" < "24" < "8"
    // Widths 8, 48, 128 and 0 join 16 and 32 and sort as 0, 128, 16, 32, 48, 8; what is offered is
    // 16, 32, 48, 8, 128.
    std::vector<std::string> offered;
    for (const std::string& t : texts)
        if (t != "128" && t != "0") offered.push_back(t);
    if (std::find(texts.begin(), texts.end(), "128") != texts.end()) offered.push_back("128");
    return offered;
}

IconDrawResult drawMenuIcon(Image& canvas, std::string_view reference, int explicitNumber, int left, int top,
                            const theme::IconSearchFolders& folders) {
    theme::IconReference ref = theme::parseIconReference(reference);
    std::string path = theme::resolveIconPath(ref.path, folders, false);
    if (theme::endsWithIgnoringCase(path, ".ico")) return drawIcon(path, 0, 16, canvas, left, top);
    if (theme::endsWithIgnoringCase(path, ".icl")) {
        // The cast keeps the low 16 bits of an explicit number, so 65537 selects group 1.
        uint16_t number = explicitNumber == -1 ? ref.number : uint16_t(uint32_t(explicitNumber));
        return drawIcon(path, number, 16, canvas, left, top);
    }
    return nothing(path + ": menus draw icons only from .ico files and .icl libraries");
}

}  // namespace kae::graphics
