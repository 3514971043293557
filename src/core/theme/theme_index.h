#pragma once
// The INI files of a theme held in memory for finding things in them: every
// section of every file with every key line, in file order, and what the
// catalogue says of each (the section's kind, the keys that hold commands and
// those that name files). The search (theme_query) runs over this, not over
// the files, so that a query typed into the editor's filter answers at once.
//
// Building it reads each file once; `refreshThemeIndex` reads again only the
// files whose size, time or inode changed, and drops those that went.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace kae::theme {

// The kinds a query names ("kind:button"): the objects of the catalogue, the
// theme-wide elements and the day scripts. None for a section of no kind (a
// file of another program, an unknown type).
enum class NodeKind : uint8_t {
    None,
    Desktop,
    Form,
    Button,
    TextButton,
    Picture,
    Shape,
    TextBlock,
    HtmlView,
    FlashView,
    InputBox,
    ThemeList,
    List,
    Calendar,
    AnalogClock,
    Timer,
    MenuFile,
    Script,
    Plugin,
    Taskbar,
    Tray,
    Clock,
    Panel,
    MainMenu,
    Program,
    Sounds,
    HotKeys,
    About,
    DayScript,
};

// Which files a theme's sections live in, by their name.
enum class IndexedFileClass : uint8_t {
    Objects,     // desktopN.ini, formN.ini, themebrowser.ini
    Timers,      // timers.ini
    DayScripts,  // dayscripts.txt
    Plugin,      // an .ini file whose section "plugin" has type 25
    Other,       // any other .ini file
};

struct IndexedKey {
    // Offsets into the file's `text` (and `folded`, which has the same length).
    uint32_t nameAt = 0;
    uint32_t valueAt = 0;
    uint32_t valueSize = 0;
    uint16_t nameSize = 0;
    // The file name the value holds, as part of the folded value (a bare
    // name, a path below the theme, the file of an icon reference); refSize 0
    // when the key names no file.
    uint16_t refSkip = 0;
    uint16_t refSize = 0;
    uint8_t flags = 0;
};
inline constexpr uint8_t kKeyCommand = 1;   // stored with '%' for '"'; folded with '"'
inline constexpr uint8_t kKeyNamesFile = 2; // the catalogue says the key names a file

struct IndexedSection {
    uint32_t nameAt = 0;
    uint32_t firstKey = 0;  // into the file's keys
    uint32_t keyCount = 0;
    uint16_t nameSize = 0;
    NodeKind kind = NodeKind::None;
    int16_t typeKey = -1;  // the key that gives the kind (`type`), within the section; -1 none
};

struct IndexedFile {
    std::string name;  // as the folder lists it
    IndexedFileClass fileClass = IndexedFileClass::Other;
    // The bytes as stored; for a file with a byte-order mark, its sections
    // and keys as the document decodes them (UTF-8), and `utf8` is set.
    std::string text;
    // `text` with ASCII letters in lower case, '\' as '/', and '%' as '"' in
    // the values of commands: what a search compares with.
    std::string folded;
    bool utf8 = false;
    std::vector<IndexedSection> sections;  // file order, duplicates included
    std::vector<IndexedKey> keys;          // by section, each in file order
    // What tells a changed file.
    uint64_t size = 0;
    uint64_t inode = 0;
    timespec modified{};

    std::string_view sectionName(const IndexedSection& s) const { return {text.data() + s.nameAt, s.nameSize}; }
    std::string_view keyName(const IndexedKey& k) const { return {text.data() + k.nameAt, k.nameSize}; }
    std::string_view value(const IndexedKey& k) const { return {text.data() + k.valueAt, k.valueSize}; }
    std::string_view foldedSectionName(const IndexedSection& s) const { return {folded.data() + s.nameAt, s.nameSize}; }
    std::string_view foldedKeyName(const IndexedKey& k) const { return {folded.data() + k.nameAt, k.nameSize}; }
    std::string_view foldedValue(const IndexedKey& k) const { return {folded.data() + k.valueAt, k.valueSize}; }
    std::string_view reference(const IndexedKey& k) const {
        return {folded.data() + k.valueAt + k.refSkip, k.refSize};
    }
};

struct ThemeIndex {
    std::string themePath;  // ending in '/'
    std::vector<IndexedFile> files;  // in folder order (listFiles)
};

// Whether a file of the folder is indexed: every .ini file and dayscripts.txt.
bool isIndexedFile(std::string_view name);

// Reads every indexed file of the theme folder (ending in '/'). A file that
// cannot be read is left out (the theme check names it).
ThemeIndex indexTheme(const std::string& themePath);
// Reads again the files that changed since, takes in new ones and drops
// those that went. True when anything changed.
bool refreshThemeIndex(ThemeIndex& index);

// Indexes the bytes of a file named `name` (which tells what it holds) as
// if the theme folder `themePath` held it; too large a file holds nothing.
IndexedFile indexFileBytes(std::string name, std::string bytes, std::string_view themePath);

// The files the first section named `section` of the theme's file
// `fileName` names, as stored (the part that names the file), each once:
// those of the keys that name files, and in sections of other programs the
// values that name a file the theme folder holds. Only the key `key` when one is given.
std::vector<std::string> filesNamedBySection(const std::string& themePath, const std::string& fileName,
                                             std::string_view section, std::string_view key = {});

// The file name a query or a field means, folded as the index folds
// references: lower case, '/' between folders, without "./" in front and
// without the theme folder in front of a full path below it.
std::string foldedReference(std::string_view name, std::string_view themePath);

}  // namespace kae::theme
