#include "core/theme/theme_check.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/formats/file_io.h"
#include "core/formats/ico.h"
#include "core/formats/jpeg.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/formats/vcal.h"
#include "core/formats/vshape.h"
#include "core/ini/ini_syntax.h"
#include "core/ini/key_scan.h"
#include "core/theme/catalogue.h"
#include "core/theme/command_line.h"
#include "core/theme/kind_keys.h"
#include "core/theme/main_menu.h"
#include "core/theme/menu_file.h"
#include "core/theme/taskbar.h"
#include "core/theme/theme_folder.h"

namespace kae::theme {

namespace {

// What a finding points at.
struct Place {
    const std::string& file;
    std::string_view section;
    std::string_view key;
    int line;
};

// How a file is read to tell whether it reads.
enum class ReadAs { Picture, ButtonPicture, Shape, IconFile, Calendar, Bitmap };

struct ReadResult {
    std::optional<std::string> problem;  // the reader's message
    size_t iconGroups = 0;               // of an icon library or program module
    bool singleIcon = false;             // an .ico file: any number draws it
};

std::string inQuotes(std::string_view text) { return "'" + std::string(text) + "'"; }

bool hasSeparator(std::string_view name) { return name.find_first_of("\\/") != std::string_view::npos; }

// A stored name that does not stay below the theme folder: a full path, a
// drive, or a ".." part.
bool leavesFolder(std::string_view name) {
    if (name.empty()) return false;
    if (name.front() == '/' || name.front() == '\\') return true;
    if (name.size() >= 2 && name[1] == ':') return true;
    size_t begin = 0;
    while (begin <= name.size()) {
        size_t end = name.find_first_of("\\/", begin);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(begin, end - begin) == "..") return true;
        begin = end + 1;
    }
    return false;
}

bool extensionIs(std::string_view name, std::string_view extension) { return endsWithIgnoringCase(name, extension); }

bool isPictureName(std::string_view name) {
    return extensionIs(name, ".bmp") || extensionIs(name, ".png") || extensionIs(name, ".jpg") ||
           extensionIs(name, ".jpeg");
}

void decodePicture(const std::vector<uint8_t>& bytes, const std::string& name) {
    if (extensionIs(name, ".bmp")) formats::decodeBmp(bytes.data(), bytes.size(), name);
    else if (extensionIs(name, ".png")) formats::decodePng(bytes.data(), bytes.size(), name);
    else if (extensionIs(name, ".jpg") || extensionIs(name, ".jpeg")) formats::decodeJpeg(bytes.data(), bytes.size(), name);
}

ReadResult readAs(const std::string& path, const std::string& name, ReadAs as) {
    ReadResult result;
    try {
        std::vector<uint8_t> bytes = formats::readFile(path);
        switch (as) {
        case ReadAs::Picture: decodePicture(bytes, name); break;
        case ReadAs::Bitmap: formats::decodeBmp(bytes.data(), bytes.size(), name); break;
        case ReadAs::ButtonPicture:
            if (extensionIs(name, ".vbtn")) formats::decodeButtonFile(bytes.data(), bytes.size(), name);
            else if (extensionIs(name, ".btn3") || extensionIs(name, ".bmp"))
                formats::splitButtonStrip(formats::decodeBmp(bytes.data(), bytes.size(), name));
            else decodePicture(bytes, name);
            break;
        case ReadAs::Shape:
            if (extensionIs(name, ".vshape")) formats::decodeShapeSkin(bytes.data(), bytes.size(), name);
            else decodePicture(bytes, name);
            break;
        case ReadAs::Calendar: formats::decodeCalendarFile(bytes.data(), bytes.size(), name); break;
        case ReadAs::IconFile:
            if (extensionIs(name, ".ico")) {
                formats::parseIcoDirectory(bytes, name);
                result.singleIcon = true;
            } else {
                result.iconGroups = formats::readModuleIcons(bytes, name).groups.size();
            }
            break;
        }
    } catch (const std::exception& e) {
        result.problem = e.what();
    }
    return result;
}

std::string baseName(std::string_view fileName) {
    size_t dot = fileName.rfind('.');
    return std::string(fileName.substr(0, dot));
}

// desktopN.ini and formN.ini, as the tree takes them: the middle part a number.
bool isNumberedFile(std::string_view name, std::string_view prefix, std::string_view suffix) {
    if (name.size() <= prefix.size() + suffix.size() || !startsWithIgnoringCase(name, prefix) ||
        !endsWithIgnoringCase(name, suffix))
        return false;
    std::string_view middle(name.data() + prefix.size(), name.size() - prefix.size() - suffix.size());
    return parseInteger(middle) && middle.find_first_of(" \t+") == std::string_view::npos;
}

class Checker {
public:
    Checker(const std::string& themePath, const IconSearchFolders& icons) : theme_(themePath), icons_(icons) {}

    std::vector<Finding> run() {
        const std::vector<std::string> folder = listFiles(theme_);
        for (const std::string& name : folder) {
            bool desktop = isNumberedFile(name, "desktop", ".ini");
            if (desktop || isNumberedFile(name, "form", ".ini") || equalsIgnoringCase(name, "themebrowser.ini"))
                checkObjectFile(name, equalsIgnoringCase(name, "desktop0.ini"));
            else if (equalsIgnoringCase(name, "timers.ini"))
                checkTimers(name);
        }
        for (const std::string& name : folder) {
            if (extensionIs(name, ".mnu") || extensionIs(name, ".vlst")) checkMenuFile(name);
            else if (equalsIgnoringCase(name, "icons32.icl")) checkThemeFile(name, ReadAs::IconFile);
            else if (equalsIgnoringCase(name, "theme.bmp")) checkThemeFile(name, ReadAs::Picture);
        }
        std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
            if (a.file != b.file) return a.file < b.file;
            return a.line < b.line;
        });
        return std::move(findings_);
    }

private:
    void add(Severity severity, const Place& at, std::string message) {
        findings_.push_back(
            {severity, at.file, std::string(at.section), std::string(at.key), std::move(message), at.line});
    }

    // An object file: the sections of desktops and forms and, in
    // desktop0.ini, the theme-wide elements and analog clocks.
    void checkObjectFile(const std::string& name, bool desktop0) {
        std::optional<ini::ScannedFile> scanned = scan(name);
        if (!scanned) return;
        std::unordered_map<std::string, int> seen;  // folded section name -> its first line
        bool root = false;
        std::string owner = baseName(name);
        for (const ini::ScannedSection& section : scanned->sections) {
            Place at{name, section.name, {}, section.line};
            auto [first, isNew] = seen.emplace(toLowerAscii(section.name), section.line);
            if (!isNew) {
                add(Severity::Error, at,
                    "duplicate section: only the first [" + std::string(section.name) + "] (line " +
                        std::to_string(first->second) + ") is read");
                continue;
            }
            const ini::ScannedKey* type = firstKey(section, "type");
            const KindKeys* kind = nullptr;
            if (!type) {
                add(Severity::Error, at, "section without a type: the shell takes it for a button");
                kind = kindKeysOfType(1);
            } else {
                std::optional<int> code = ini::parseInteger(type->value);
                if (code) kind = kindKeysOfType(*code);
                if (!kind) {
                    add(Severity::Error, {name, section.name, "type", type->line},
                        "unknown type " + inQuotes(type->value) + ": the shell shows nothing for this section");
                    continue;
                }
                if (*code == 0 || *code == 10) root = true;
            }
            checkKeys(name, section, *kind);
            checkOwnFiles(name, owner, section, *kind, desktop0);
        }
        if (!root)
            add(Severity::Error, {name, {}, {}, 0},
                "no root section (type 0 or 10): the shell shows none of the file's objects");
    }

    void checkTimers(const std::string& name) {
        std::optional<ini::ScannedFile> scanned = scan(name);
        if (!scanned) return;
        std::unordered_map<std::string, int> seen;
        for (const ini::ScannedSection& section : scanned->sections) {
            auto [first, isNew] = seen.emplace(toLowerAscii(section.name), section.line);
            if (!isNew) {
                add(Severity::Error, {name, section.name, {}, section.line},
                    "duplicate section: only the first [" + std::string(section.name) + "] (line " +
                        std::to_string(first->second) + ") is read");
                continue;
            }
            checkKeys(name, section, timerKeys());
        }
    }

    std::optional<ini::ScannedFile> scan(const std::string& name) {
        try {
            std::vector<uint8_t> bytes = formats::readFile(theme_ + name);
            return ini::scanKeys(std::string(bytes.begin(), bytes.end()));
        } catch (const std::exception& e) {
            add(Severity::Error, {name, {}, {}, 0}, std::string("does not read: ") + e.what());
            return std::nullopt;
        }
    }

    static const ini::ScannedKey* firstKey(const ini::ScannedSection& section, std::string_view key) {
        for (const ini::ScannedKey& k : section.keys)
            if (ini::equalsNoCase(k.name, key)) return &k;
        return nullptr;
    }

    void checkKeys(const std::string& file, const ini::ScannedSection& section, const KindKeys& kind) {
        for (const ini::ScannedKey& key : section.keys) {
            Place at{file, section.name, key.name, key.line};
            const KeyInfo* info = findKey(kind, key.name);
            if (!info) {
                if (!kind.openKeySet)
                    add(Severity::Warning, at,
                        "unknown key of a " + std::string(kind.kind) + ": no page of the editor reads it");
                continue;
            }
            if (readsAsInteger(info->value) && !key.value.empty() && !ini::parseInteger(key.value)) {
                add(Severity::Error, at,
                    inQuotes(key.value) + " is not an integer: the shell reads another value in its place");
                continue;
            }
            if (info->file != KeyFile::None && !key.value.empty()) checkReference(at, key.value, info->file);
        }
    }

    // Files a section has by its name, not by a key.
    void checkOwnFiles(const std::string& file, const std::string& owner, const ini::ScannedSection& section,
                       const KindKeys& kind, bool desktop0) {
        Place at{file, section.name, {}, section.line};
        std::optional<int> code = kind.typeCode;
        if (code == 30) {
            // A calendar without its file is drawn with the default look.
            std::string name = owner + "." + std::string(section.name) + ".vcal";
            if (std::optional<std::string> path = resolveFile(theme_, name))
                reportIfUnreadable(at, *path, name, ReadAs::Calendar);
        } else if (code == 26) {
            const ini::ScannedKey* from = firstKey(section, "listfrom");
            if (from && ini::parseInteger(from->value) == 1) {
                const ini::ScannedKey* field = firstKey(section, "listpath");
                std::string list = listFileName(theme_, field ? field->value : std::string_view("desktop"), owner,
                                                section.name);
                if (!resolveFile(theme_, list))
                    add(Severity::Error, {file, section.name, "listpath", field ? field->line : section.line},
                        "list file " + inQuotes(list) + " not found");
            }
        } else if (desktop0 && (code == 11 || code == 12)) {
            const TaskbarElement& element = taskbarElement(code == 12);
            for (const char* picture : {element.stripFile, element.firstFile, element.lastFile})
                if (std::optional<std::string> path = resolveFile(theme_, picture))
                    reportIfUnreadable(at, *path, picture, ReadAs::Bitmap);
        } else if (desktop0 && code == 13) {
            if (std::optional<std::string> path = resolveFile(theme_, "t_clock1.bmp"))
                reportIfUnreadable(at, *path, "t_clock1.bmp", ReadAs::Bitmap);
        }
    }

    // A file the theme holds under a fixed name, read when it is there.
    void checkThemeFile(const std::string& name, ReadAs as) {
        reportIfUnreadable({name, {}, {}, 0}, theme_ + name, name, as);
    }

    void checkMenuFile(const std::string& name) {
        std::optional<std::string> bytes;
        try {
            std::vector<uint8_t> raw = formats::readFile(theme_ + name);
            bytes.emplace(raw.begin(), raw.end());
        } catch (const std::exception& e) {
            add(Severity::Error, {name, {}, {}, 0}, std::string("does not read: ") + e.what());
            return;
        }
        MenuFile menu = parseMenuFile(*bytes);
        for (size_t i = 1; i < menu.lines.size(); ++i) {
            if (i >= menu.settingsBegin && i < menu.settingsEnd) continue;
            MenuItem item = parseMenuLine(menu.lines[i].text);
            if (!item.icon.empty()) checkIcon({name, {}, "icon", int(i) + 1}, item.icon);
        }
    }

    // The file a stored name means below the theme folder, with what makes
    // finding it fragile.
    struct Resolved {
        std::optional<std::string> path;
        bool caseDiffers = false;
    };
    const Resolved& resolve(std::string_view name) {
        auto found = resolved_.find(std::string(name));
        if (found != resolved_.end()) return found->second;
        Resolved r;
        r.path = resolveFile(theme_, name);
        if (r.path && !fileExists(*r.path)) r.path.reset();  // a folder
        if (r.path) {
            std::string asWritten = theme_ + std::string(name);
            std::replace(asWritten.begin(), asWritten.end(), '\\', '/');
            r.caseDiffers = *r.path != asWritten && !std::filesystem::exists(asWritten);
        }
        return resolved_.emplace(std::string(name), std::move(r)).first->second;
    }

    // Warns of what a found name relies on; false when the name leaves the
    // theme folder (nothing more is judged of it).
    bool judgeName(const Place& at, std::string_view name, const Resolved* r) {
        if (leavesFolder(name)) {
            add(Severity::Warning, at, inQuotes(name) + " lies outside the theme folder: the theme does not carry it");
            return false;
        }
        if (!r || !r->path) return true;
        std::string fragile;
        if (r->caseDiffers) {
            std::string real = r->path->substr(theme_.size());
            fragile = "is found only as " + inQuotes(real) + ", with other letter case";
        }
        if (name.find('\\') != std::string_view::npos)
            fragile += std::string(fragile.empty() ? "" : ", and ") + "separates folders with '\\'";
        if (!fragile.empty())
            add(Severity::Warning, at, inQuotes(name) + " " + fragile + ": fine on Windows, fragile elsewhere");
        return true;
    }

    void checkReference(const Place& at, std::string_view name, KeyFile kind) {
        if (kind == KeyFile::Icon) {
            checkIcon(at, name);
            return;
        }
        if (kind == KeyFile::Menu) {
            // Only a name holding ".mnu" is a file of the theme; other texts
            // choose the shared menu or none.
            if (!containsIgnoringCase(name, ".mnu")) return;
        }
        if (leavesFolder(name)) {
            judgeName(at, name, nullptr);
            return;
        }
        const Resolved& r = resolve(name);
        if (!r.path) {
            add(Severity::Error, at, "file " + inQuotes(name) + " not found");
            return;
        }
        judgeName(at, name, &r);
        switch (kind) {
        case KeyFile::Picture:
        case KeyFile::Wallpaper: reportIfUnreadable(at, *r.path, std::string(name), ReadAs::Picture); break;
        case KeyFile::StatePicture:
            if (isPictureName(name) || extensionIs(name, ".vbtn") || extensionIs(name, ".btn3"))
                reportIfUnreadable(at, *r.path, std::string(name), ReadAs::ButtonPicture);
            break;
        case KeyFile::Shape: reportIfUnreadable(at, *r.path, std::string(name), ReadAs::Shape); break;
        default: break;
        }
    }

    void checkIcon(const Place& at, std::string_view text) {
        IconReference ref;
        try {
            ref = parseIconReference(text);
        } catch (const UserError& e) {
            add(Severity::Error, at, std::string("icon ") + inQuotes(text) + ": " + e.what());
            return;
        }
        if (ref.path.empty() || namesFolder(ref.path)) return;
        std::string path;
        if (hasSeparator(ref.path) || (ref.path.size() >= 2 && ref.path[1] == ':')) {
            if (leavesFolder(ref.path)) {
                judgeName(at, ref.path, nullptr);
                return;
            }
            const Resolved& r = resolve(ref.path);
            if (!r.path) {
                add(Severity::Error, at, "icon file " + inQuotes(ref.path) + " not found");
                return;
            }
            judgeName(at, ref.path, &r);
            path = *r.path;
        } else {
            path = resolveIconPath(ref.path, icons_, false);
            if (path == builtInIconModule(icons_) && !equalsIgnoringCase(ref.path, "varnisk.exe")) {
                // Modules of the system folders cannot be judged without them.
                bool module = extensionIs(ref.path, ".dll") || extensionIs(ref.path, ".exe");
                if (module && icons_.windowsDir.empty() && icons_.systemDir.empty()) return;
                add(Severity::Error, at,
                    "icon file " + inQuotes(ref.path) + " not found in the theme folder nor in the editor's icons");
                return;
            }
            if (!fileExists(path)) return;
            // A name the theme folder holds with other letter case still works there.
            if (startsWithIgnoringCase(path, theme_) && path.find('/', theme_.size()) == std::string::npos)
                judgeName(at, ref.path, &resolve(ref.path));
        }
        std::string shown = startsWithIgnoringCase(path, theme_) ? path.substr(theme_.size()) : path;
        const ReadResult& read = readOnce(path, shown, ReadAs::IconFile);
        if (read.problem) {
            reportProblemOnce(at, path, shown, *read.problem);
            return;
        }
        if (!read.singleIcon && ref.number >= read.iconGroups)
            add(Severity::Error, at,
                "icon " + inQuotes(text) + ": " + inQuotes(shown) + " holds " + std::to_string(read.iconGroups) +
                    " icons, numbered from 0");
    }

    const ReadResult& readOnce(const std::string& path, const std::string& name, ReadAs as) {
        auto found = reads_.find(path);
        if (found != reads_.end()) return found->second;
        return reads_.emplace(path, readAs(path, name, as)).first->second;
    }

    void reportIfUnreadable(const Place& at, const std::string& path, const std::string& name, ReadAs as) {
        const ReadResult& read = readOnce(path, name, as);
        if (read.problem) reportProblemOnce(at, path, name, *read.problem);
    }

    // A damaged file is told once, where it is first named.
    void reportProblemOnce(const Place& at, const std::string& path, const std::string& name,
                           const std::string& problem) {
        if (!reported_.insert(path).second) return;
        add(Severity::Error, at, inQuotes(name) + " does not read: " + problem);
    }

    std::string theme_;
    IconSearchFolders icons_;
    std::vector<Finding> findings_;
    std::unordered_map<std::string, Resolved> resolved_;
    std::unordered_map<std::string, ReadResult> reads_;
    std::unordered_set<std::string> reported_;
};

}  // namespace

std::string_view severityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

std::vector<Finding> checkTheme(const std::string& themePath, const IconSearchFolders& icons) {
    IconSearchFolders folders = icons;
    folders.themePath = themePath;
    return Checker(themePath, folders).run();
}

bool hasErrors(std::span<const Finding> findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

FindingNode nodeOfFinding(const Finding& finding) {
    FindingNode node;
    const std::string& file = finding.file;
    const std::string& section = finding.section;
    if (equalsIgnoringCase(file, "desktop0.ini")) {
        // The theme-wide sections, by their place in the theme-wide tree.
        struct Element {
            std::string_view section;
            int index;
        };
        static constexpr Element kElements[] = {{"theme", 1},         {"tray", 2}, {"taskbar", 3}, {"clock", 4},
                                                {"menu", 5}, {"menusettings", 5}};
        for (const Element& e : kElements)
            if (equalsIgnoringCase(section, e.section)) {
                node.themeWideIndex = e.index;
                return node;
            }
        // Analog clocks are root nodes of their own.
        if (startsWithIgnoringCase(section, "aclock")) {
            node.owner = node.section = section;
            return node;
        }
    }
    if (equalsIgnoringCase(file, "timers.ini")) {
        if (!section.empty()) node.owner = node.section = section;
        return node;
    }
    if (equalsIgnoringCase(file, "mainmenu.mnu")) {
        node.themeWideIndex = 5;
        return node;
    }
    if (extensionIs(file, ".mnu")) {
        node.owner = node.section = file;
        return node;
    }
    if (isNumberedFile(file, "desktop", ".ini") || isNumberedFile(file, "form", ".ini") ||
        equalsIgnoringCase(file, "themebrowser.ini")) {
        node.owner = baseName(file);
        node.section = section.empty() ? node.owner : section;
    }
    return node;
}

}  // namespace kae::theme
