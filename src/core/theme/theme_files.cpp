#include "core/theme/theme_files.h"

#include <filesystem>
#include <system_error>

#include "core/error.h"
#include "core/ini/ini_file.h"
#include "core/theme/catalogue.h"
#include "core/theme/theme_folder.h"

namespace kae::theme {

std::string objectFilePath(std::string_view themePath, std::string_view owner) {
    return themeFilePath(themePath, std::string(owner) + ".ini");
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
