// kae-theme icons FILE [--json]: the group icons and entries of a module, or
// the images of an .ico file, as stored.
// kae-theme icon REFERENCE SIZE OUT.png [--theme DIR] [--background COLOUR]:
// the icon drawn as the editor draws it onto its preview colour; an icon that
// cannot be drawn is an error and writes nothing.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "output.h"
#include "core/error.h"
#include "core/files/file_io.h"
#include "core/formats/ico.h"
#include "core/formats/png.h"
#include "core/graphics/icon_draw.h"
#include "core/theme/command_line.h"
#include "core/theme/icon_reference.h"
#include "core/theme/program_folder.h"
#include "core/files/theme_folder.h"
#include "core/theme/page_values.h"

namespace kae::tool {

namespace {

// One indented line of width, height, colour count, bits, byte size and id. The caller chooses the
// id: the position in an .ico file, or the stored imageRef for a group of a module.
std::string entryLine(const formats::IconDirEntry& e, uint32_t iconId) {
    return "  " + std::to_string(e.width) + " " + std::to_string(e.height) + " " + std::to_string(e.colorCount) + " " +
           std::to_string(e.bitCount) + " " + std::to_string(e.byteSize) + " " + std::to_string(iconId) + "\n";
}

}  // namespace

// Carries the same six values in the same order as entryLine. It stands outside the unnamed
// namespace, so other sources can link to it.
std::string jsonEntry(const formats::IconDirEntry& e, uint32_t iconId) {
    return "{\"width\": " + std::to_string(e.width) + ", \"height\": " + std::to_string(e.height) +
           ", \"colors\": " + std::to_string(e.colorCount) + ", \"bits\": " + std::to_string(e.bitCount) +
           ", \"bytes\": " + std::to_string(e.byteSize) + ", \"id\": " + std::to_string(iconId) + "}";
}

int runIcons(const Args& given) {
    const ParsedArgs parsed(given, {{"--json", false}});
    const Args& args = parsed.operands();
    const bool json = parsed.has("--json");
    if (args.size() != 1) throw UsageError("");
    const std::string& path = args[0];
    std::vector<uint8_t> bytes = formats::readFile(path);
    // The extension alone decides: a file not ending in .ico is read as a module, whatever its
    // first bytes are.
    if (theme::endsWithIgnoringCase(path, ".ico")) {
        std::vector<formats::IconDirEntry> entries = formats::parseIcoDirectory(bytes, path);
        if (json) {
            std::string list;
            // The separator goes before each entry but the first, so one entry gives no comma and
            // none gives an empty list.
            for (size_t i = 0; i < entries.size(); ++i) list += (i ? ", " : "") + jsonEntry(entries[i], uint32_t(i));
            std::printf("{\"kind\": \"ico\", \"entries\": [%s]}\n", list.c_str());
            return 0;
        }
        std::string out = "ico " + std::to_string(entries.size()) + "\n";
        for (size_t i = 0; i < entries.size(); ++i) out += entryLine(entries[i], uint32_t(i));
        std::fputs(out.c_str(), stdout);
        return 0;
    }
    formats::ModuleIcons icons = formats::readModuleIcons(bytes, path);
    // Printed whole once every group read: a damaged group prints nothing.
    std::string groups, lines;
    for (size_t i = 0; i < icons.groups.size(); ++i) {
        const formats::ModuleIcons::Group& group = icons.groups[i];
        std::string name = path + " (group icon " + group.name.display() + ")";
        // Must come before front() below, which is undefined on an empty vector.
        if (group.languages.empty()) throw FormatError(name + ": its data lies outside the file");
        // A group may be stored in several languages; the first one stands for the group, and the
        // others are not listed.
        const formats::ResourceSpan& span = group.languages.front();
        // subspan does no bounds check of its own, so offset and size have to lie within bytes.
        // The name is passed along to identify the group in an error.
        std::vector<formats::IconDirEntry> entries =
            formats::parseIconGroup(std::span<const uint8_t>(bytes).subspan(size_t(span.offset), size_t(span.size)), name);
        if (json) {
            std::string list;
            for (size_t k = 0; k < entries.size(); ++k) list += (k ? ", " : "") + jsonEntry(entries[k], entries[k].imageRef);
            groups += std::string(i ? ",\n    " : "\n    ") + "{\"index\": " + std::to_string(i) +
                      ", \"name\": " + jsonString(group.name.display()) + ", \"entries\": [" + list + "]}";
            continue;
        }
        lines += "group " + std::to_string(i) + " " + group.name.display() + " " + std::to_string(entries.size()) + "\n";
        for (const formats::IconDirEntry& e : entries) lines += entryLine(e, e.imageRef);
    }
    // With no groups the JSON list closes as [] on the same line. The text is written by length,
    // so a zero byte in a name would not cut it short.
    if (json) std::printf("{\"kind\": \"module\", \"groups\": [%s%s]}\n", groups.c_str(), groups.empty() ? "" : "\n  ");
    else std::fwrite(lines.data(), 1, lines.size(), stdout);
    return 0;
}

int runIcon(const Args& args) {
    const ParsedArgs parsed(args, {{"--theme", true}, {"--background", true}});
    const std::vector<std::string>& positional = parsed.operands();
    const std::optional<std::string> themeDir = parsed.value("--theme");
    const std::optional<std::string> backgroundText = parsed.value("--background");
    // Without --background the colour value is 0, which is black. colourArgument returns red in
    // the low byte, the order a COLORREF has.
    const Rgba background = rgbaFromColorRef(backgroundText ? colourArgument("--background", *backgroundText) : 0);
    if (positional.size() != 3) throw UsageError("");
    // Parsed here rather than with integerArgument so that the range can be checked at once: 0 and
    // 257 are refused, 1 and 256 pass.
    std::optional<int> size = theme::parseFieldInteger(positional[1]);
    if (!size) throw UserError(theme::notAnIntegerMessage(positional[1]));
    if (*size < 1 || *size > 256) throw UserError("the icon size " + positional[1] + " is not between 1 and 256");

    std::string cwd = std::filesystem::current_path().string();
    // This link leads to the running executable, so the program folders are found from where it is
    // installed and not from the working directory.
    std::string exeDir = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    theme::ProgramFolders program = theme::findProgramFolders(exeDir);
    theme::WindowsFolders windows = theme::findWindowsFolders();
    theme::IconSearchFolders folders;
    // Without --theme the theme path keeps its default, and the lookup has only the program and
    // Windows folders to go on.
    if (themeDir) folders.themePath = theme::normaliseFolderPath(*themeDir, cwd);
    folders.programPath = program.installed;
    folders.overlayPath = program.overlay;
    folders.windowsDir = windows.windowsDir;
    folders.systemDir = windows.systemDir;

    theme::IconReference ref = theme::parseIconReference(positional[0]);
    std::string path = theme::resolveIconPath(ref.path, folders);
    // The canvas is filled with the background first, and the icon is then drawn over it from the
    // top left corner.
    Image canvas(*size, *size, background);
    graphics::IconDrawResult result = graphics::drawIcon(path, ref.number, *size, canvas, 0, 0);
    // An icon the editor could not draw leaves its place empty: here that is
    // an error, not a picture of the background alone.
    if (!result.drawn) throw UserError("'" + positional[0] + "' not drawn: " + result.reason);
    // Reached only after a successful drawing, so a failure leaves an existing output file as it
    // was. The PNG gets colour channels only, since the background already fills the canvas.
    formats::writeChosenFile(positional[2], formats::encodePng(canvas, formats::PngChannels::Rgb));
    // Prints the resolved path and icon number, which tell the caller which file the search
    // settled on.
    std::printf("%s %u\n", path.c_str(), unsigned(ref.number));
    return 0;
}

}  // namespace kae::tool
