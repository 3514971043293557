/*
 * Reads the INI files of a theme folder, and dayscripts.txt, into an index of sections, keys and
 * the files their values name. Each file keeps its text and a folded copy of equal length, and
 * everything else is offsets that hold in both: the folded copy serves comparison, the text gives
 * the spelling. Data runs from readIndexedFile or indexFileBytes into indexText, which lets
 * scanText find the raw offsets, then settles the kind of each section and the file reference of
 * each key. refreshThemeIndex keeps entries whose file looks unchanged on disk and reads the
 * others again.
 */
#include "core/theme/theme_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <map>
#include <optional>

#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/ini/ini_file.h"
#include "core/theme/page_values.h"
#include "core/ini/ini_syntax.h"
#include "core/ini/key_scan.h"
#include "core/theme/command_line.h"
#include "core/theme/icon_reference.h"
#include "core/theme/kind_keys.h"
#include "core/files/theme_folder.h"

namespace kae::theme {

namespace {

// desktopN.ini and formN.ini as the tree takes them (the middle part a
// number), and themebrowser.ini.
bool isObjectFileName(std::string_view name) {
    auto numbered = [&](std::string_view prefix) {
        constexpr std::string_view suffix = ".ini";
        // The middle part needs at least one character: "desktop12.ini" leaves "12", while
        // "desktop.ini" is no longer than prefix and suffix together and is refused.
        if (name.size() <= prefix.size() + suffix.size() || !startsWithIgnoringCase(name, prefix) ||
            !endsWithIgnoringCase(name, suffix))
            return false;
        std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // Blanks and '+' are refused on top of the number test, so "desktop+1.ini" is no object
        // file.
        return parseFieldInteger(middle) && middle.find_first_of(" \t+") == std::string_view::npos;
    };
    return numbered("desktop") || numbered("form") || equalsIgnoringCase(name, "themebrowser.ini");
}

// Plugin never comes from here, since no name tells it; indexText finds it by content among the
// files classed as Other.
IndexedFileClass classOfName(std::string_view name) {
    if (isObjectFileName(name)) return IndexedFileClass::Objects;
    if (equalsIgnoringCase(name, "timers.ini")) return IndexedFileClass::Timers;
    if (equalsIgnoringCase(name, "dayscripts.txt")) return IndexedFileClass::DayScripts;
    return IndexedFileClass::Other;
}

// The kind of an object file's section by its type code; the theme-wide
// elements and analog clocks are read from desktop0.ini only.
NodeKind kindOfType(int code, bool desktop0) {
    switch (code) {
    case 0: return NodeKind::Desktop;
    case 10: return NodeKind::Form;
    case 1: return NodeKind::Button;
    case 2: return NodeKind::TextButton;
    case 3: return NodeKind::Picture;
    case 16: return NodeKind::Shape;
    case 18: return NodeKind::TextBlock;
    case 17: return NodeKind::HtmlView;
    case 28: return NodeKind::FlashView;
    case 19: return NodeKind::InputBox;
    case 24: return NodeKind::ThemeList;
    case 26: return NodeKind::List;
    case 30: return NodeKind::Calendar;
    default: break;
    }
    // The codes below count in desktop0.ini only: type 11 is the taskbar there and no kind at all
    // in desktop1.ini or form1.ini.
    if (!desktop0) return NodeKind::None;
    switch (code) {
    case 27: return NodeKind::AnalogClock;
    case 11: return NodeKind::Taskbar;
    case 12: return NodeKind::Tray;
    case 13: return NodeKind::Clock;
    case 15: return NodeKind::Panel;
    case 9999:
    case 23: return NodeKind::MainMenu;
    default: return NodeKind::None;
    }
}

// Folds ASCII letters only and leaves other bytes alone. One byte always becomes one byte, which
// keeps offsets equal in the text and its folded copy: "Icons\Go.PNG" becomes "icons/go.png".
char foldByte(char c) {
    if (c >= 'A' && c <= 'Z') return char(c - 'A' + 'a');
    return c == '\\' ? '/' : c;
}

std::string fold(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = foldByte(c);
    return out;
}

// The part of a folded stored name that names the file: without "./" in
// front, without the theme folder in front of a full path below it.
std::string_view referencePart(std::string_view name, std::string_view foldedTheme) {
    while (name.starts_with("./")) name.remove_prefix(2);
    // `foldedTheme` must be folded like the name and end in '/': "/t/blue/a.png" under "/t/blue/"
    // gives "a.png". A name equal to the theme folder is left whole instead of becoming empty.
    if (!foldedTheme.empty() && name.size() > foldedTheme.size() && name.starts_with(foldedTheme))
        name.remove_prefix(foldedTheme.size());
    return name;
}

// Where in a folded value the file it names stands, by what the key holds.
std::optional<std::string_view> referenceOf(std::string_view value, KeyFile file, std::string_view foldedTheme) {
    if (value.empty()) return std::nullopt;
    // A menu key's value counts as a file only when ".mnu" occurs in it; the value is folded, so
    // ".MNU" has become ".mnu" already.
    if (file == KeyFile::Menu && value.find(".mnu") == std::string_view::npos) return std::nullopt;
    if (file == KeyFile::Icon) {
        // A module and an icon number name the module.
        try {
            // Only the length of the parsed path is used, to cut `value` itself and stay within
            // the same buffer.
            value = value.substr(0, parseIconReference(value).path.size());
        } catch (const UserError&) {
            // A value that does not parse is cut at its first comma, or kept whole when it has
            // none.
            value = value.substr(0, value.find(','));
        }
    }
    std::string_view part = referencePart(ini::trimBlanks(value), foldedTheme);
    if (part.empty()) return std::nullopt;
    return part;
}

// Offsets instead of views, since scanText may replace the text they were found in. The fields are
// size_t until indexText has checked that the text fits the index's smaller types.
struct RawKey {
    size_t nameAt, nameSize, valueAt, valueSize;
};
// nameAt is an offset into the text, but firstKey is a position in the list of keys.
struct RawSection {
    size_t nameAt, nameSize, firstKey, keyCount;
};

// The sections and keys of the file's text, as offsets into it. A file with
// a byte-order mark is decoded by the document and its text rebuilt of the
// decoded names and values.
void scanText(IndexedFile& file, std::vector<RawSection>& sections, std::vector<RawKey>& keys) {
    std::string_view bytes = file.text;
    if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE")) {
        ini::IniFile document = ini::IniFile::fromBytes("", bytes);
        std::string text;
        for (const std::string& section : document.sections()) {
            // Names and values are joined without separators, so only the offsets tell them apart.
            // Section "Taskbar" with type=11 gives "Taskbartype11": the section at 0 with size 7,
            // the key at 7 with size 4, the value at 11 with size 2.
            sections.push_back({text.size(), section.size(), keys.size(), 0});
            text += section;
            for (const std::string& key : document.keys(section)) {
                std::string value = document.value(section, key).value_or("");
                keys.push_back({text.size(), key.size(), text.size() + key.size(), value.size()});
                text += key;
                text += value;
                ++sections.back().keyCount;
            }
        }
        // `bytes` looks into the old text, so it must not be used after this line.
        file.text = std::move(text);
        file.utf8 = true;
        return;
    }
    std::vector<ini::ScannedKey> scratch;
    const char* base = bytes.data();
    // The scanned names and values are views into `bytes`; their distance from `base` is the
    // offset to store.
    ini::scanSections(bytes, scratch, [&](const ini::ScannedSection& s, std::span<const ini::ScannedKey> found) {
        sections.push_back({size_t(s.name.data() - base), s.name.size(), keys.size(), found.size()});
        for (const ini::ScannedKey& k : found)
            keys.push_back({size_t(k.name.data() - base), k.name.size(), size_t(k.value.data() - base), k.value.size()});
    });
}

bool indexText(IndexedFile& file, std::string_view foldedTheme);

// Reads and indexes one file; false when it cannot be read or is too large
// for the index's offsets.
bool readIndexedFile(IndexedFile& file, const std::string& themePath, std::string_view foldedTheme) {
    const std::string path = themePath + file.name;
    struct stat info {};
    // Anything but a regular file is turned away before it is opened, so a FIFO named like an INI
    // file cannot hold up the reading.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    try {
        std::optional<std::string> bytes = ini::readFileIfExists(path);
        if (!bytes) return false;
        file.text = std::move(*bytes);
    } catch (const std::exception&) {
        return false;  // the theme check names a file that does not read
    }
    // These values were taken before the bytes were read. If the file changes in between, newer
    // text stands under the older stamp, and the next refresh sees the difference and reads it
    // again.
    file.size = uint64_t(info.st_size);
    file.inode = uint64_t(info.st_ino);
    file.modified = info.st_mtim;
    try {
        return indexText(file, foldedTheme);
    } catch (const std::exception&) {
        return false;
    }
}

// Indexes the file's text (its name says what it holds).
bool indexText(IndexedFile& file, std::string_view foldedTheme) {
    file.utf8 = false;
    file.sections.clear();
    file.keys.clear();
    // Offsets are stored in 32 bits, so a text of 2147483647 bytes or more is not indexed.
    if (file.text.size() >= std::numeric_limits<uint32_t>::max() / 2) return false;
    std::vector<RawSection> sections;
    std::vector<RawKey> keys;
    scanText(file, sections, keys);
    // Asked again because scanText may have rebuilt the text, and decoding can make it longer than
    // the file's bytes.
    if (file.text.size() >= std::numeric_limits<uint32_t>::max() / 2) return false;
    // Must follow scanText, or the folded copy would belong to the bytes before decoding.
    file.folded = fold(file.text);
    const std::string_view text = file.text;
    // Gives the key's position within its section, the first one when the name is repeated, or -1.
    // The search stops at the int16_t limit because the result is stored in typeKey.
    auto firstKeyNamed = [&](const RawSection& s, std::string_view name) -> int {
        for (size_t k = 0; k < s.keyCount && k < size_t(std::numeric_limits<int16_t>::max()); ++k)
            if (ini::equalsNoCase(text.substr(keys[s.firstKey + k].nameAt, keys[s.firstKey + k].nameSize), name))
                return int(k);
        return -1;
    };

    file.fileClass = classOfName(file.name);
    if (file.fileClass == IndexedFileClass::Other)
        for (const RawSection& s : sections) {
            if (!ini::equalsNoCase(text.substr(s.nameAt, s.nameSize), "plugin")) continue;
            int type = firstKeyNamed(s, "type");
            const RawKey* k = type >= 0 ? &keys[s.firstKey + size_t(type)] : nullptr;
            // A missing type, or one that is no integer, does not equal 25 and leaves the file as
            // Other.
            if (k && ini::parseStoredInteger(text.substr(k->valueAt, k->valueSize)) == 25)
                file.fileClass = IndexedFileClass::Plugin;
            break;  // a read reaches the first section of the name
        }
    const bool desktop0 = equalsIgnoringCase(file.name, "desktop0.ini");

    file.sections.reserve(sections.size());
    file.keys.reserve(keys.size());
    for (const RawSection& raw : sections) {
        IndexedSection& section = file.sections.emplace_back();
        section.nameAt = uint32_t(raw.nameAt);
        // A longer name is cut to 65535 bytes in the index, as the size would otherwise wrap round
        // to a small number.
        section.nameSize = uint16_t(std::min<size_t>(raw.nameSize, UINT16_MAX));
        section.firstKey = uint32_t(file.keys.size());
        section.keyCount = uint32_t(raw.keyCount);
        const KindKeys* kindKeys = nullptr;
        switch (file.fileClass) {
        case IndexedFileClass::Objects: {
            // A missing or unreadable type is a button to the shell.
            section.typeKey = int16_t(firstKeyNamed(raw, "type"));
            int code = 1;
            if (section.typeKey >= 0) {
                const RawKey& k = keys[raw.firstKey + size_t(section.typeKey)];
                code = ini::parseStoredInteger(text.substr(k.valueAt, k.valueSize)).value_or(1);
            }
            section.kind = kindOfType(code, desktop0);
            // Without a kind, kindKeys stays null, and further down any value of the section may
            // then be taken for a file name.
            if (section.kind != NodeKind::None) kindKeys = kindKeysOfType(code);
            break;
        }
        // Here the file decides the kind: every section of timers.ini is a timer, whatever its
        // type key says.
        case IndexedFileClass::Timers:
            section.kind = NodeKind::Timer;
            kindKeys = &timerKeys();
            break;
        case IndexedFileClass::DayScripts:
            section.kind = NodeKind::DayScript;
            kindKeys = &dayScriptKeys();
            break;
        // Applies to all sections of the file, not just the one named "plugin" that gave it its
        // class.
        case IndexedFileClass::Plugin:
            section.kind = NodeKind::Plugin;
            section.typeKey = int16_t(firstKeyNamed(raw, "type"));
            kindKeys = kindKeysOfType(25);
            break;
        case IndexedFileClass::Other: break;
        }
        for (size_t i = 0; i < raw.keyCount; ++i) {
            const RawKey& rawKey = keys[raw.firstKey + i];
            IndexedKey& key = file.keys.emplace_back();
            key.nameAt = uint32_t(rawKey.nameAt);
            key.nameSize = uint16_t(std::min<size_t>(rawKey.nameSize, UINT16_MAX));
            key.valueAt = uint32_t(rawKey.valueAt);
            key.valueSize = uint32_t(rawKey.valueSize);
            const KeyInfo* known = kindKeys ? findKey(*kindKeys, file.keyName(key)) : nullptr;
            if (known && known->value == KeyValue::Command) {
                key.flags |= kKeyCommand;
                // Only the folded copy is changed, and the text keeps its '%'. This has to come
                // before foldedValue is read below, so that the reference is found in the replaced
                // form.
                std::replace(file.folded.begin() + key.valueAt, file.folded.begin() + key.valueAt + key.valueSize,
                             '%', '"');
            }
            // Known keys name files by what the catalogue says of them; in
            // sections whose keys are not all known (plug-ins, other
            // programs' files) any other value may be a file name.
            std::optional<std::string_view> ref;
            if (known && known->file != KeyFile::None) {
                key.flags |= kKeyNamesFile;
                ref = referenceOf(file.foldedValue(key), known->file, foldedTheme);
            }
            else if (!known && (!kindKeys || kindKeys->openKeySet))
                ref = referenceOf(file.foldedValue(key), KeyFile::Picture, foldedTheme);
            // A reference too long for the 16-bit fields, or starting too far into the value, is
            // not recorded; the key then counts as naming no file.
            if (ref && ref->size() <= UINT16_MAX) {
                // Works because `ref` points into file.folded. The value " ./Img\A.png" folds to "
                // ./img/a.png"; its reference "img/a.png" has skip 3 and size 9.
                size_t skip = size_t(ref->data() - (file.folded.data() + key.valueAt));
                if (skip <= UINT16_MAX) {
                    key.refSkip = uint16_t(skip);
                    key.refSize = uint16_t(ref->size());
                }
            }
        }
    }
    return true;
}

}  // namespace

bool isIndexedFile(std::string_view name) {
    return endsWithIgnoringCase(name, ".ini") || equalsIgnoringCase(name, "dayscripts.txt");
}

// Does not touch the disk, so size, inode and time are not filled in. Text that cannot be indexed
// gives an entry with its name and nothing else, not an exception.
IndexedFile indexFileBytes(std::string name, std::string bytes, std::string_view themePath) {
    IndexedFile file;
    file.name = std::move(name);
    file.text = std::move(bytes);
    bool indexed = false;
    try {
        indexed = indexText(file, fold(themePath));
    } catch (const std::exception&) {
    }
    // indexText may have stopped halfway, so every part is emptied together; offsets must not
    // remain without their text.
    if (!indexed) {
        file.text.clear();
        file.folded.clear();
        file.sections.clear();
        file.keys.clear();
    }
    return file;
}

// Brings a name into the form of the index's references, so that the two can be compared directly:
// with the theme "/t/Blue/", "/T/blue/Img\A.png" becomes "img/a.png".
std::string foldedReference(std::string_view name, std::string_view themePath) {
    std::string folded = fold(ini::trimBlanks(name));
    return std::string(referencePart(folded, fold(themePath)));
}

// Reads the file afresh, without a ThemeIndex. An empty `keyName` takes in all keys of the
// section; a file that does not read gives an empty list.
std::vector<std::string> filesNamedBySection(const std::string& themePath, const std::string& fileName,
                                             std::string_view section, std::string_view keyName) {
    IndexedFile file;
    file.name = fileName;
    std::vector<std::string> names, folded;
    if (!readIndexedFile(file, themePath, fold(themePath))) return names;
    for (const IndexedSection& s : file.sections) {
        if (!ini::equalsNoCase(file.sectionName(s), section)) continue;
        for (uint32_t k = s.firstKey; k < s.firstKey + s.keyCount; ++k) {
            const IndexedKey& key = file.keys[k];
            if (key.refSize == 0 || (!keyName.empty() && !ini::equalsNoCase(file.keyName(key), keyName))) continue;
            // The offset found in the folded copy is applied to the text, which returns the name
            // with its own case and separators.
            std::string name = file.text.substr(key.valueAt + key.refSkip, key.refSize);
            std::string ref(file.reference(key));
            // Duplicates are judged by the folded form: of "A.png" and "a.PNG" only the first is
            // returned, in its own spelling.
            if (std::find(folded.begin(), folded.end(), ref) != folded.end()) continue;
            std::optional<std::string> found = resolveFile(themePath, name);
            // A key known to name a file counts even when that file is missing; any other value
            // was only a guess and counts when the file exists.
            if (!(key.flags & kKeyNamesFile) && !(found && fileExists(*found))) continue;
            folded.push_back(std::move(ref));
            names.push_back(std::move(name));
        }
        break;  // a read reaches the first section of the name
    }
    return names;
}

// The index starts without files, so the refresh finds nothing to keep and reads them all.
ThemeIndex indexTheme(const std::string& themePath) {
    ThemeIndex index;
    index.themePath = themePath;
    refreshThemeIndex(index);
    return index;
}

bool refreshThemeIndex(ThemeIndex& index) {
    const std::string foldedTheme = fold(index.themePath);
    // The pointers lead into index.files, which must therefore keep its elements in place until
    // the new list takes over at the end.
    std::map<std::string, IndexedFile*> before;
    for (IndexedFile& f : index.files) before.emplace(f.name, &f);
    std::vector<IndexedFile> files;
    bool changed = false;
    for (const std::string& name : listFiles(index.themePath)) {
        if (!isIndexedFile(name)) continue;
        auto old = before.find(name);
        if (old != before.end()) {
            IndexedFile& f = *old->second;
            struct stat info {};
            const std::string path = index.themePath + name;
            // Size, inode and time to the nanosecond must all agree; the inode helps to notice a
            // file replaced by another of equal size and time.
            if (::stat(path.c_str(), &info) == 0 && uint64_t(info.st_size) == f.size &&
                uint64_t(info.st_ino) == f.inode && info.st_mtim.tv_sec == f.modified.tv_sec &&
                info.st_mtim.tv_nsec == f.modified.tv_nsec) {
                files.push_back(std::move(f));
                continue;
            }
        }
        IndexedFile f;
        f.name = name;
        // Set before the reading, so a file that fails to read counts as a change as well. It is
        // not kept, so the next refresh tries it again.
        changed = true;
        if (readIndexedFile(f, index.themePath, foldedTheme)) files.push_back(std::move(f));
    }
    // Catches files that have gone: with nothing read anew, only the shorter list shows it.
    if (files.size() != index.files.size()) changed = true;
    index.files = std::move(files);
    return changed;
}

}  // namespace kae::theme
