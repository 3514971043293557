#include "core/theme/theme_files.h"

#include <filesystem>
#include <system_error>

#include "core/error.h"
#include "core/ini/ini_file.h"
#include "core/ini/registry.h"
#include "core/theme/catalogue.h"
#include "core/theme/theme_folder.h"

namespace kae::theme {

namespace {
std::string settingsFolder() {
    try {
        const std::string file = ini::defaultRegistryPath();
        const size_t slash = file.find_last_of('/');
        return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    } catch (const UserError&) {
        return {};  // no home folder: no settings are written either
    }
}
}  // namespace

EditorWriteRoots::EditorWriteRoots(const EditorState& state)
    : settings_(settingsFolder, "the settings folder"),
      program_([&state] { return state.programPath; }, "the editor's folder"),
      overlay_([&state] { return state.overlayPath; }, "the editor's folder"),
      theme_([&state] { return state.themePath; }, "the theme folder") {}

std::string objectFilePath(std::string_view themePath, std::string_view owner) {
    return themeFilePath(themePath, std::string(owner) + ".ini");
}

void checkSectionFileName(std::string_view section, std::string_view fileName) {
    if (section.find_first_of("/\\") == std::string_view::npos) return;
    throw UserError("The file \"" + std::string(fileName) + "\" of the section \"" + std::string(section) +
                    "\" would lie outside the theme folder; it is not read or written.");
}

std::string sectionFilePath(std::string_view themePath, std::string_view section, std::string_view fileName) {
    checkSectionFileName(section, fileName);
    return themeFilePath(themePath, fileName);
}

void eraseObjectSection(std::string_view themePath, std::string_view owner, std::string_view section) {
    ini::update(objectFilePath(themePath, owner), [&](ini::IniFile& file) { file.eraseSection(section); });
}

void stampThemeVersion(std::string_view themePath) {
    ini::update(objectFilePath(themePath, "desktop0"),
                [](ini::IniFile& file) { file.writeInteger("taskbar", "tversion", kThemeVersion); });
}

void copyThemeFolder(std::string_view from, std::string_view to) {
    namespace fs = std::filesystem;
    const fs::path source{std::string(from)}, target{std::string(to)};
    std::error_code error;
    if (fs::exists(target, error) && !fs::is_empty(target, error))
        throw UserError("The folder " + target.string() + " is not empty. Choose an empty folder or a new one.");
    fs::create_directories(target, error);
    if (error) throw FileError("cannot create " + target.string() + ": " + error.message());
    for (fs::recursive_directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        const fs::path relative = fs::relative(it->path(), source);
        const fs::path copy = target / relative;
        std::error_code step;
        if (it->is_directory(step)) {
            fs::create_directories(copy, step);
        } else if (it->is_regular_file(step)) {
            fs::copy_file(it->path(), copy, fs::copy_options::overwrite_existing, step);
            if (!step) fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, step);
        } else {
            continue;  // links, sockets and the like are not part of a theme
        }
        if (step) throw FileError("cannot write " + copy.string() + ": " + step.message());
    }
    if (error) throw FileError("cannot read " + source.string() + ": " + error.message());
}

}  // namespace kae::theme
