// kae-theme icons FILE [--json]: the group icons and entries of a module, or
// the images of an .ico file, as stored.
// kae-theme icon REFERENCE SIZE OUT.png [--theme DIR] [--background 0xRRGGBB]:
// the icon drawn as the editor draws it onto its preview colour.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "commands.h"
#include "output.h"
#include "core/error.h"
#include "core/formats/file_io.h"
#include "core/formats/ico.h"
#include "core/formats/png.h"
#include "core/graphics/icon_draw.h"
#include "core/theme/command_line.h"
#include "core/theme/icon_reference.h"
#include "core/theme/program_folder.h"
#include "core/theme/theme_folder.h"
#include "core/theme/page_values.h"

namespace kae::tool {

namespace {

void printEntry(const formats::IconDirEntry& e, uint32_t iconId) {
    std::printf("  %u %u %u %u %u %u\n", unsigned(e.width), unsigned(e.height), unsigned(e.colorCount),
                unsigned(e.bitCount), unsigned(e.byteSize), unsigned(iconId));
}

// "0xRRGGBB" (or "#RRGGBB") as a pixel.
Rgba parseBackground(const std::string& text) {
    std::string digits = text;
    if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) digits = digits.substr(2);
    else if (!digits.empty() && digits[0] == '#') digits = digits.substr(1);
    if (digits.size() != 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw UserError("'" + text + "' is not a colour of the form 0xRRGGBB");
    unsigned long value = std::stoul(digits, nullptr, 16);
    return Rgba{uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value), 255};
}

}  // namespace

std::string jsonEntry(const formats::IconDirEntry& e, uint32_t iconId) {
    return "{\"width\": " + std::to_string(e.width) + ", \"height\": " + std::to_string(e.height) +
           ", \"colors\": " + std::to_string(e.colorCount) + ", \"bits\": " + std::to_string(e.bitCount) +
           ", \"bytes\": " + std::to_string(e.byteSize) + ", \"id\": " + std::to_string(iconId) + "}";
}

int runIcons(const Args& given) {
    Args args = given;
    const bool json = takeJsonFlag(args);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: kae-theme icons FILE [--json]\n");
        return 2;
    }
    const std::string& path = args[0];
    std::vector<uint8_t> bytes = formats::readFile(path);
    if (theme::endsWithIgnoringCase(path, ".ico")) {
        std::vector<formats::IconDirEntry> entries = formats::parseIcoDirectory(bytes, path);
        if (json) {
            std::string list;
            for (size_t i = 0; i < entries.size(); ++i) list += (i ? ", " : "") + jsonEntry(entries[i], uint32_t(i));
            std::printf("{\"kind\": \"ico\", \"entries\": [%s]}\n", list.c_str());
            return 0;
        }
        std::printf("ico %zu\n", entries.size());
        for (size_t i = 0; i < entries.size(); ++i) printEntry(entries[i], uint32_t(i));
        return 0;
    }
    formats::ModuleIcons icons = formats::readModuleIcons(bytes, path);
    std::string groups;
    for (size_t i = 0; i < icons.groups.size(); ++i) {
        const formats::ModuleIcons::Group& group = icons.groups[i];
        std::string name = path + " (group icon " + group.name.display() + ")";
        if (group.languages.empty()) throw FormatError(name + ": its data lies outside the file");
        const formats::ResourceSpan& span = group.languages.front();
        std::vector<formats::IconDirEntry> entries =
            formats::parseIconGroup(std::span<const uint8_t>(bytes).subspan(size_t(span.offset), size_t(span.size)), name);
        if (json) {
            std::string list;
            for (size_t k = 0; k < entries.size(); ++k) list += (k ? ", " : "") + jsonEntry(entries[k], entries[k].imageRef);
            groups += std::string(i ? ",\n    " : "\n    ") + "{\"index\": " + std::to_string(i) +
                      ", \"name\": " + jsonString(group.name.display()) + ", \"entries\": [" + list + "]}";
            continue;
        }
        std::printf("group %zu %s %zu\n", i, group.name.display().c_str(), entries.size());
        for (const formats::IconDirEntry& e : entries) printEntry(e, e.imageRef);
    }
    if (json) std::printf("{\"kind\": \"module\", \"groups\": [%s%s]}\n", groups.c_str(), groups.empty() ? "" : "\n  ");
    return 0;
}

int runIcon(const Args& args) {
    std::vector<std::string> positional;
    std::optional<std::string> themeDir;
    Rgba background{0, 0, 0, 255};
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--theme" || args[i] == "--background") && i + 1 < args.size()) {
            if (args[i] == "--theme") themeDir = args[++i];
            else background = parseBackground(args[++i]);
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 3) {
        std::fprintf(stderr, "usage: kae-theme icon REFERENCE SIZE OUT.png [--theme DIR] [--background 0xRRGGBB]\n");
        return 2;
    }
    std::optional<int> size = theme::parseFieldInteger(positional[1]);
    if (!size) throw UserError(theme::notAnIntegerMessage(positional[1]));
    if (*size < 1 || *size > 256) throw UserError("the icon size " + positional[1] + " is not between 1 and 256");

    std::string cwd = std::filesystem::current_path().string();
    std::string exeDir = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    theme::ProgramFolders program = theme::findProgramFolders(exeDir);
    theme::WindowsFolders windows = theme::findWindowsFolders();
    theme::IconSearchFolders folders;
    if (themeDir) folders.themePath = theme::normaliseFolderPath(*themeDir, cwd);
    folders.programPath = program.installed;
    folders.overlayPath = program.overlay;
    folders.windowsDir = windows.windowsDir;
    folders.systemDir = windows.systemDir;

    theme::IconReference ref = theme::parseIconReference(positional[0]);
    std::string path = theme::resolveIconPath(ref.path, folders);
    Image canvas(*size, *size, background);
    graphics::IconDrawResult result = graphics::drawIcon(path, ref.number, *size, canvas, 0, 0);
    formats::writeFileAtomically(positional[2], formats::encodePng(canvas, formats::PngChannels::Rgb));
    std::printf("%s %u\n", path.c_str(), unsigned(ref.number));
    if (!result.drawn) std::fprintf(stderr, "kae-theme icon: nothing drawn: %s\n", result.reason.c_str());
    return 0;
}

}  // namespace kae::tool
