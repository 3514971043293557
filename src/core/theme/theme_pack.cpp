/*
 * Sorts the files of a theme folder into used and unused, packs the used ones into a zip archive,
 * and unpacks such an archive into a new folder. UseFinder lists the folder first, then follows
 * fixed names, INI keys, section names and menu icons to the files they reach, collecting them in
 * one set. Unpacking has two stages: readThemeArchive checks the names and sizes of the whole
 * archive and decodes it in memory, and unpackThemeArchive writes the result. The writing goes to
 * a scratch folder beside the target, which is renamed into place at the end, so a failure on the
 * way leaves no half-written theme under the final name.
 */
#include "core/theme/theme_pack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

#include "core/error.h"
#include "core/files/file_io.h"
#include "core/formats/zip_archive.h"
#include "core/files/atomic_file.h"
#include "core/ini/ini_syntax.h"
#include "core/ini/key_scan.h"
#include "core/theme/catalogue.h"
#include "core/theme/icon_reference.h"
#include "core/theme/kind_keys.h"
#include "core/theme/menu_file.h"
#include "core/theme/sounds.h"
#include "core/theme/taskbar.h"
#include "core/theme/text_block.h"
#include "core/files/theme_folder.h"
#include "core/files/theme_jail.h"

namespace fs = std::filesystem;

namespace kae::theme {

namespace {

// Files the theme holds under fixed names, used when they are there.
constexpr const char* kFixedFiles[] = {"readme.txt", "theme.bmp", "icons32.icl", "dayscripts.txt", "timers.ini",
                                       "t_clock1.bmp"};

// Finds which files of a theme folder its keys and fixed names reach.
class UseFinder {
public:
    // Lists the whole folder before anything is looked up, because addPath accepts a file only
    // when it is in `files_`. `themePath` must end in '/', since names are appended to it directly
    // and it is compared as a prefix.
    explicit UseFinder(const std::string& themePath) : theme_(themePath) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(themePath, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error)) {
            std::error_code statusError;
            // symlink_status does not follow links, so a link is not listed even when it points to
            // a regular file. It then shows up neither as used nor as unused.
            if (it->symlink_status(statusError).type() != fs::file_type::regular) continue;
            const std::string relative = it->path().lexically_relative(themePath).generic_string();
            files_.insert(relative);
            if (relative.find('/') == std::string::npos) topLevel_.push_back(relative);
        }
        // A failed construction or step of the iterator ends the loop as well, so the error is
        // looked at here. A partial listing would report too few files.
        if (error) throw FileError("cannot list the theme folder " + themePath + ": " + error.message());
        std::sort(topLevel_.begin(), topLevel_.end());
    }

    ThemeFileUse find() {
        // These names count only when the folder holds them: addName drops a name that does not
        // resolve to a listed file.
        for (const char* name : kFixedFiles) addName(name);
        for (const SoundSlot& slot : soundSlots()) addName(slot.file);
        for (const std::string& name : topLevel_) {
            if (endsWithIgnoringCase(name, ".ini")) {
                // An .ini file at the top level is used by being there; no key has to name it. One
                // in a subfolder counts only when something reaches it, and its keys are not
                // scanned.
                used_.insert(name);
                scanIni(name);
            } else if (endsWithIgnoringCase(name, ".mnu") || endsWithIgnoringCase(name, ".vscr")) {
                used_.insert(name);
                if (endsWithIgnoringCase(name, ".mnu")) scanMenu(name);
            } else if (equalsIgnoringCase(name, "dayscripts.txt")) {
                // Scanned without being marked here, as the fixed names above have already taken
                // care of that.
                scanIni(name);
            }
        }
        ThemeFileUse use;
        // `files_` is an ordered set, so both lists come out sorted, with paths relative to the
        // theme folder.
        for (const std::string& file : files_) (used_.count(file) ? use.used : use.unused).push_back(file);
        return use;
    }

private:
    // A stored name of a file below the theme folder, found as the shell finds it.
    void addName(std::string_view name) {
        if (name.empty()) return;
        std::optional<std::string> path = resolveFile(theme_, name);
        if (path) addPath(*path);
    }
    void addPath(const std::string& path) {
        // Drops paths outside the theme. The closing '/' of `theme_` matters here: with
        // "/t/Blue/", the path "/t/Blue/img/a.bmp" becomes "img/a.bmp", while "/t/Blue2/a.bmp"
        // does not match.
        if (path.compare(0, theme_.size(), theme_) != 0) return;
        const std::string relative = path.substr(theme_.size());
        // The insertion succeeds once for each file, so a list file is scanned the first time it
        // is reached and not again. That also ends the recursion when list files name each other
        // through scanMenu and addIcon.
        if (files_.count(relative) && used_.insert(relative).second && endsWithIgnoringCase(relative, ".vlst"))
            scanMenu(relative);
    }

    void addIcon(std::string_view text) {
        try {
            IconReference ref = parseIconReference(text);
            if (!ref.path.empty() && !namesFolder(ref.path)) addName(ref.path);
        } catch (const UserError&) {
            // An icon text that is no reference names no file.
        }
    }

    // Follows one key value according to what the catalogue says the key holds. Callers have
    // already skipped empty values.
    void addKeyFile(const KeyInfo& info, std::string_view value) {
        switch (info.file) {
        case KeyFile::None: return;
        case KeyFile::Icon: addIcon(value); return;
        case KeyFile::Menu:
            // A value without ".mnu" in it is not looked up as a file.
            if (containsIgnoringCase(value, ".mnu")) addName(value);
            return;
        case KeyFile::Text:
            // textFileToRead already gives a path, so this goes to addPath and skips the lookup by
            // name.
            if (std::optional<std::string> path = textFileToRead(theme_, value)) addPath(*path);
            return;
        default: addName(value); return;
        }
    }

    // Chooses the key table for a section: by file name for timers and day scripts, then by the
    // `type` key, then by section name. Null means that the section's keys are not followed at
    // all.
    const KindKeys* kindOf(std::string_view file, const ini::ScannedSection& section,
                           std::span<const ini::ScannedKey> keys) const {
        if (equalsIgnoringCase(file, "timers.ini")) return &timerKeys();
        if (equalsIgnoringCase(file, "dayscripts.txt")) return &dayScriptKeys();
        for (const ini::ScannedKey& key : keys)
            if (ini::equalsNoCase(key.name, "type")) {
                // The first `type` key settles the matter. When its value is no integer the result
                // is null, and neither the section name nor the button default is tried.
                std::optional<int> code = ini::parseStoredInteger(key.value);
                return code ? kindKeysOfType(*code) : nullptr;
            }
        // A theme-wide section that lost its type is still that section.
        for (const ThemeWideElement& e : themeWideElements())
            if (e.typeCode && !e.section.empty() && equalsIgnoringCase(e.section, section.name))
                return kindKeysOfType(*e.typeCode);
        return kindKeysOfType(1);  // the shell takes a section without a type for a button
    }

    // The first key of that name wins, compared without regard to case. An absent key and an empty
    // value both give an empty view.
    static std::string_view valueOf(std::span<const ini::ScannedKey> keys, std::string_view name) {
        for (const ini::ScannedKey& key : keys)
            if (ini::equalsNoCase(key.name, name)) return key.value;
        return {};
    }

    void scanIni(const std::string& name) {
        std::optional<std::string> bytes = ini::readFileIfExists(theme_ + name);
        if (!bytes) return;
        // Drops a four-character extension, so "desktop1.ini" gives "desktop1". The callers pass
        // only names ending in ".ini" or "dayscripts.txt" itself, so the subtraction cannot wrap.
        const std::string owner = name.substr(0, name.size() - 4);
        std::set<std::string> seen;  // a repeated section is one section to every reader
        ini::scanSections(*bytes, scratch_, [&](const ini::ScannedSection& section,
                                               std::span<const ini::ScannedKey> keys) {
            // The first of several sections with one name is followed and later ones are skipped,
            // with "Clock" and "clock" counting as the same name.
            if (!seen.insert(toLowerAscii(section.name)).second) return;
            const KindKeys* kind = kindOf(name, section, keys);
            if (!kind) return;
            for (const ini::ScannedKey& key : keys)
                if (const KeyInfo* info = findKey(*kind, key.name); info && !key.value.empty())
                    addKeyFile(*info, key.value);
            // A kind without a type code is passed as -1, which matches no case in addOwnFiles.
            addOwnFiles(owner, section.name, keys, kind->typeCode.value_or(-1));
        });
    }

    // Files a section has by its name, not by a key.
    void addOwnFiles(const std::string& owner, std::string_view section, std::span<const ini::ScannedKey> keys,
                     int code) {
        const std::string name(section);
        switch (code) {
        case 17:
        case 28: {  // an HTML or Flash view may show a page of the theme
            std::string_view page = valueOf(keys, "filename");
            // A value with "://" in it is an address and not a file of the theme.
            if (!page.empty() && page.find("://") == std::string_view::npos) addName(page);
            break;
        }
        case 26: addName(listFileName(theme_, valueOf(keys, "listpath"), owner, name)); break;
        // The name joins file and section: section "cal" of desktop1.ini gives
        // "desktop1.cal.vcal".
        case 30: addName(owner + "." + name + ".vcal"); break;
        case 27:
            addName(name + ".vclock");
            // Section "big" leads to "big.vclock" and "big.bmp"; for "aclock" the picture has a
            // fixed name instead, though the .vclock file still follows the section.
            addName(equalsIgnoringCase(name, "aclock") ? "t_clock2.bmp" : name + ".bmp");
            break;
        case 11:
        case 12: {
            const TaskbarElement& element = taskbarElement(code == 12);
            for (const char* picture : {element.stripFile, element.firstFile, element.lastFile}) addName(picture);
            break;
        }
        default: break;
        }
    }

    // A menu or list file: the icons its items show.
    void scanMenu(const std::string& name) {
        std::optional<std::string> bytes = ini::readFileIfExists(theme_ + name);
        if (!bytes) return;
        MenuFile menu = parseMenuFile(*bytes);
        for (size_t i = 1; i < menu.lines.size(); ++i) {
            if (i >= menu.settingsBegin && i < menu.settingsEnd) continue;
            MenuItem item = parseMenuLine(menu.lines[i].text);
            if (!item.icon.empty()) addIcon(item.icon);
        }
    }

    std::string theme_;
    std::set<std::string> files_;  // every regular file, relative
    std::vector<std::string> topLevel_;
    // Stays a subset of `files_`: names come either from the listing itself or through the check
    // in addPath.
    std::set<std::string> used_;
    // Buffer lent to scanSections and reused from file to file. The callback in scanIni must not
    // start another scanIni, which would use the same buffer in the middle of a scan.
    std::vector<ini::ScannedKey> scratch_;
};

// The theme's folder name: the last part of its path.
std::string folderNameOf(const std::string& themePath) {
    // Counts on the closing '/': for "/themes/Blue/" the parent path is "/themes/Blue" and the
    // result "Blue". Without the slash it would be "themes". The root folder gives an empty name,
    // which packTheme refuses.
    return fs::path(themePath).parent_path().filename().string();
}

// The cast keeps bytes from 0x80 up out of the range below 0x20 where char is signed, so UTF-8
// names pass.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// The parts of an entry name below the archive, or a reason to refuse it.
// '\' separates folders too: archivers on Windows have written it.
std::vector<std::string> nameParts(std::string name, std::string& problem) {
    // Done before the checks, so that a leading '\' is refused as a full path just like a leading
    // '/'.
    std::replace(name.begin(), name.end(), '\\', '/');
    std::vector<std::string> parts;
    if (name.empty()) problem = "has no name";
    else if (name.front() == '/') problem = "is a full path";
    else if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        problem = "names a drive";
    else if (std::any_of(name.begin(), name.end(), isControl)) problem = "holds a control character";
    if (!problem.empty()) return {};
    // Empty parts are dropped, so "Blue//img\a.bmp" gives Blue, img and a.bmp, and the closing
    // slash of a folder entry adds nothing. A "." or ".." part refuses the name instead of being
    // resolved.
    for (size_t start = 0; start <= name.size();) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        std::string part = name.substr(start, slash - start);
        if (part == "." || part == "..") {
            problem = "has a '" + part + "' part";
            return {};
        }
        if (!part.empty()) parts.push_back(std::move(part));
        start = slash + 1;
    }
    if (parts.empty()) problem = "has no name";
    return parts;
}

// Joins the parts from index `from` on: {"Blue", "img", "a.bmp"} from 1 gives "img/a.bmp". Nothing
// is left, and the result is empty, when `from` equals the number of parts.
std::string joined(const std::vector<std::string>& parts, size_t from) {
    std::string out;
    for (size_t i = from; i < parts.size(); ++i) out += (i > from ? "/" : "") + parts[i];
    return out;
}

// A folder that removes itself unless kept.
struct ScratchFolder {
    std::string path;
    bool keep = false;
    ~ScratchFolder() {
        // An empty path means that no folder was created yet, so there is nothing to remove.
        if (keep || path.empty()) return;
        std::error_code ignored;
        // The overload with an error code is used because this also runs while an exception
        // unwinds, where a second one leaving the destructor would end the program.
        fs::remove_all(path, ignored);
    }
};

// Creates a file that must not exist yet, through the jail: the path lies
// beneath the root of the folder unpacked into, no link on the way.
void writeNewFile(const std::string& path, std::string_view bytes) {
    const ini::WritePlace place = ini::placeForWrite(path, ini::FinalLink::Keep);
    // O_EXCL makes the call fail when the name is taken, so an existing file is never opened and
    // overwritten.
    const int fd =
        ::openat(place.folder(), place.name().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError("cannot create " + path + ": " + std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from `done`. An interrupted
        // call is repeated; a result of 0 counts as a failure, which keeps the loop from spinning.
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // The text is fetched before close, which may change errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            throw FileError("cannot write " + path + ": " + why);
        }
        done += size_t(wrote);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) throw FileError("cannot write " + path + ": " + std::strerror(errno));
}

// Creates a folder that must not exist yet, through the jail.
void makeNewFolder(const std::string& path) {
    const ini::WritePlace place = ini::placeForWrite(path, ini::FinalLink::Keep);
    // Creates one level only: the parent must exist, which is why the caller passes folders in
    // sorted order.
    if (::mkdirat(place.folder(), place.name().c_str(), 0755) != 0)
        throw FileError("cannot create " + path + ": " + std::strerror(errno));
}

}  // namespace

ThemeFileUse themeFileUse(const std::string& themePath) { return UseFinder(themePath).find(); }

// Packs just `files.used`, each under the theme's folder name, so that unpacking finds one folder
// holding everything. Nothing is written to disk; the archive's bytes are returned.
std::string packTheme(const std::string& themePath, const ThemeFileUse& files) {
    const std::string folder = folderNameOf(themePath);
    if (folder.empty()) throw UserError("cannot pack " + themePath + ": the folder has no name to pack it under");
    std::vector<formats::ZipFile> entries;
    for (const std::string& name : files.used) {
        std::vector<uint8_t> bytes = formats::readFile(themePath + name);
        entries.push_back({folder + "/" + name, std::string(bytes.begin(), bytes.end())});
    }
    // Makes the order of entries depend on their names, not on the order of the list passed in.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return formats::encodeZip(entries);
}

// Works in memory and touches no folder. Limits and names are checked from the entry headers
// before any entry is decoded; any violation throws and refuses the whole archive.
UnpackedTheme readThemeArchive(const uint8_t* data, size_t size, const std::string& archiveName,
                               const ArchiveLimits& limits) {
    // Always throws, so the code after a call can rely on the condition having been met.
    auto refuse = [&](const std::string& what) -> void { throw FormatError(archiveName + ": " + what); };
    if (size > limits.maxArchiveBytes)
        refuse("the archive holds " + std::to_string(size) + " bytes, more than the " +
               std::to_string(limits.maxArchiveBytes) + " a theme archive may");
    formats::ZipReader reader(data, size, archiveName);
    const std::vector<formats::ZipEntry>& entries = reader.entries();
    if (entries.size() > limits.maxEntries)
        refuse("the archive holds " + std::to_string(entries.size()) + " entries, more than the " +
               std::to_string(limits.maxEntries) + " a theme archive may");

    // Every name first: a single bad one refuses the archive.
    std::vector<std::vector<std::string>> parts(entries.size());
    uint64_t total = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const formats::ZipEntry& entry = entries[i];
        const std::string named = "entry '" + entry.name + "' ";
        if (entry.link) refuse(named + "is a link");
        if (entry.special) refuse(named + "is no file nor folder");
        if (entry.encrypted) refuse(named + "is encrypted");
        std::string problem;
        parts[i] = nameParts(entry.name, problem);
        if (!problem.empty()) refuse(named + problem);
        if (!entry.directory) total += entry.size;
    }
    if (total > limits.maxUnpackedBytes)
        refuse("the archive unpacks to " + std::to_string(total) + " bytes, more than the " +
               std::to_string(limits.maxUnpackedBytes) + " a theme may hold");
    // Allows `ratioAllowance` bytes freely and limits the rest to about `maxRatio` times the
    // archive size. With an allowance of 1000, a ratio of 10 and 50 archive bytes, a total of 1509
    // passes (509 / 10 is 50), while 1510 gives 51 and is refused. The first test keeps the
    // unsigned subtraction from wrapping.
    if (total > limits.ratioAllowance && (total - limits.ratioAllowance) / limits.maxRatio > size)
        refuse("the archive unpacks to " + std::to_string(total) + " bytes from " + std::to_string(size) +
               ", more than " + std::to_string(limits.maxRatio) + " times its size (entries that share their data)");

    // One folder holding everything is the theme's; else the archive's name is.
    bool oneFolder = !entries.empty();
    // "Blue/a.ini" and "Blue/img/b.bmp" share one folder; a "readme.txt" beside them has a single
    // part and is no folder, so the archive's name is used instead. front() is valid because names
    // without parts were refused above.
    for (size_t i = 0; i < entries.size() && oneFolder; ++i)
        oneFolder = parts[i].front() == parts[0].front() && (parts[i].size() > 1 || entries[i].directory);
    UnpackedTheme theme;
    size_t from = oneFolder ? 1 : 0;
    if (oneFolder) {
        theme.folder = parts[0].front();
    } else {
        // Only the last extension goes: "Blue.v2.zip" gives "Blue.v2". Names like ".." are refused
        // below because the result becomes a folder name under the chosen parent.
        theme.folder = fs::path(archiveName).stem().string();
        if (theme.folder.empty() || theme.folder == "." || theme.folder == ".." ||
            std::any_of(theme.folder.begin(), theme.folder.end(), isControl))
            refuse("the archive holds no theme folder and its own name gives none");
    }

    // Names that differ only in letter case are one file on Windows and to
    // the shell's lookups; a file cannot also be a folder.
    std::map<std::string, std::string> fileNames, folderNames;  // lower case -> as stored
    // Records a path as a file or a folder and tells whether it is new. The same spelling again
    // returns false, which is normal for a folder shared by several files but an error for a file.
    // "Img" after "img" is refused.
    auto claim = [&](std::map<std::string, std::string>& names, const std::map<std::string, std::string>& other,
                     const std::string& path) {
        const std::string folded = toLowerAscii(path);
        if (other.count(folded)) refuse("'" + path + "' is both a file and a folder");
        auto [at, added] = names.emplace(folded, path);
        if (!added && at->second != path)
            refuse("entries '" + at->second + "' and '" + path + "' differ only in letter case");
        return added;
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        // Claims each folder above an entry, outermost first, so folders without an entry of their
        // own are found too. With `from` 1, the file "Blue/img/a.bmp" claims "img". A folder entry
        // counts its own last part as well: "Blue/img/" claims "img", and "Blue/" claims nothing.
        for (size_t depth = from + 1; depth < parts[i].size() + (entries[i].directory ? 1 : 0); ++depth) {
            std::vector<std::string> folder(parts[i].begin(), parts[i].begin() + std::ptrdiff_t(depth));
            if (claim(folderNames, fileNames, joined(folder, from))) theme.folders.push_back(joined(folder, from));
        }
        if (entries[i].directory) continue;
        const std::string path = joined(parts[i], from);
        if (path.empty()) refuse("entry '" + entries[i].name + "' is the theme folder itself, not a file");
        if (!claim(fileNames, folderNames, path)) refuse("entry '" + entries[i].name + "' is there twice");
        theme.files.push_back({path, {}});
    }
    if (theme.files.empty()) refuse("the archive holds no files");
    // Then the data, each entry verified against its header.
    size_t file = 0;
    // `theme.files` was filled in entry order without the folders, so the counter advances for
    // files only and stays in step.
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].directory) theme.files[file++].bytes = reader.read(i, entries[i].size);
    // A parent is a prefix of its subfolders and sorts before them, so creating the folders in
    // this order finds each parent in place.
    std::sort(theme.folders.begin(), theme.folders.end());
    return theme;
}

std::string unpackThemeArchive(const std::string& archivePath, const std::string& parentFolder,
                               const ArchiveLimits& limits) {
    std::error_code error;
    const fs::path parent = fs::canonical(parentFolder, error);
    if (error || !fs::is_directory(parent)) throw UserError("'" + parentFolder + "' is not a folder");
    // Looks at the size before the file is read into memory. On failure file_size returns the
    // largest possible value, hence the test of `error` after it; the read below then meets the
    // unreadable file.
    if (fs::file_size(archivePath, error) > limits.maxArchiveBytes && !error)
        throw FormatError(archivePath + ": the archive is larger than the " + std::to_string(limits.maxArchiveBytes) +
                          " bytes a theme archive may hold");
    const std::vector<uint8_t> bytes = formats::readFile(archivePath);
    const UnpackedTheme theme =
        readThemeArchive(bytes.data(), bytes.size(), fs::path(archivePath).filename().string(), limits);

    const fs::path target = parent / theme.folder;
    // Does not follow a link, so even a link that leads nowhere counts as something already there.
    if (fs::symlink_status(target, error).type() != fs::file_type::not_found)
        throw UserError("'" + target.string() + "' exists already: an archive is never unpacked over it");

    // Into a fresh folder beside the target, renamed into place when whole.
    ScratchFolder scratch;
    // Placed in the same parent so that the final step can be a plain rename within one folder.
    // mkdtemp replaces the X's in the string itself.
    std::string pattern = (parent / ("." + theme.folder + ".kae-unpack-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw FileError("cannot create a folder in " + parent.string() + ": " + std::strerror(errno));
    // Set only once the folder exists; from here on, leaving the function by an exception removes
    // it.
    scratch.path = pattern;
    ::chmod(scratch.path.c_str(), 0755);  // made private, to become an ordinary folder
    const fs::path root(scratch.path);
    {
        // Every file and folder is made beneath the new folder, as the jail judges it.
        const ini::WriteRoot inside(scratch.path, "the folder unpacked into");
        // Folders come first because writeNewFile does not create the ones its path needs.
        for (const std::string& folder : theme.folders) makeNewFolder((root / folder).string());
        for (const UnpackedFile& file : theme.files) writeNewFile((root / file.path).string(), file.bytes);
    }
    // Renamed into place in the folder the user chose, never over anything there.
    const ini::WriteRoot chosen(parent.string(), "the chosen folder");
    // The new folder lies beside the target, in the folder the place opens.
    const ini::WritePlace to = ini::placeForWrite(target.string(), ini::FinalLink::Keep);
    const std::string scratchName = fs::path(scratch.path).filename().string();
    int renamed = ::renameat2(to.folder(), scratchName.c_str(), to.folder(), to.name().c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && errno == EINVAL) {  // a file system that cannot refuse to replace: look first
        // Set beforehand so that, if the look finds something at the target and no rename is
        // tried, the code below reports it as existing already.
        errno = EEXIST;
        if (fs::symlink_status(target, error).type() == fs::file_type::not_found)
            renamed = ::renameat(to.folder(), scratchName.c_str(), to.folder(), to.name().c_str());
    }
    if (renamed != 0) {
        if (errno == EEXIST || errno == ENOTEMPTY)
            throw UserError("'" + target.string() + "' exists already: an archive is never unpacked over it");
        throw FileError("cannot rename " + scratch.path + " to " + target.string() + ": " + std::strerror(errno));
    }
    // After the rename the scratch path is gone and its content is the theme, so there is nothing
    // left to clean up.
    scratch.keep = true;
    // Ends in '/', the form in which the functions here take a theme path.
    return target.string() + "/";
}

}  // namespace kae::theme
