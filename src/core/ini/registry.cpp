#include "core/ini/registry.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>

#include "core/error.h"
#include "core/text/charset.h"
#include "core/text/codepage.h"
#include "core/files/atomic_file.h"
#include "core/ini/ini_syntax.h"
#include "core/text/utf16.h"

namespace kae::ini {

namespace {

constexpr std::string_view kRegedit4 = "REGEDIT4";
constexpr std::string_view kVersion5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr size_t kNone = size_t(-1);

// How the file stores its text.
enum class Encoding { CodePage, Utf8, Utf16le };

// The code page of a line of a UTF-16 file, whose text is converted as a whole.
constexpr int kUtf16Line = 0;
// A line read from a code-page file and not decoded yet.
constexpr int kUndecoded = -1;

struct Line {
    std::string text;   // the line as UTF-8, without its end
    std::string bytes;  // the line as stored, in codePage (empty in a UTF-16 file)
    std::string end;    // the carriage returns and line feed that end it; empty at the end of the file
    int codePage = kUndecoded;
};

// A key header and the lines after it up to the next one.
struct Block {
    size_t header = 0;
    size_t last = 0;    // the last value or comment line of the block (the header when it has none)
    size_t end = 0;     // one past its last line
    bool deletion = false;  // [-KEY]
    bool legacy = false;    // written without a hive
    bool own = false;       // the editor's key or one of its subkeys
    std::string name;       // with its hive in full, spelled as written
    std::string folded;     // name without case
};

struct Value {
    enum class Kind { Text, Dword, Other, Deleted };
    Kind kind = Kind::Text;
    size_t first = 0, last = 0;  // its lines
    size_t block = 0;
    std::string name;  // "" for the default value, written "@"
    std::string text;  // Text: the value
    uint32_t dword = 0;
};

// What an import leaves in one key: for each value name, the last line that
// set or deleted it, in the order the values were created.
struct KeyState {
    struct Event {
        size_t value;
        size_t created;  // the line that created the value: its spelling of the name is what the registry keeps
        bool moved = false;  // the value was created anew: a later event stands for it
    };
    std::vector<size_t> blocks;  // the blocks of the key after its last deletion
    std::vector<Event> events;   // in creation order, moved ones included
    std::unordered_map<std::string, size_t> eventOf;  // folded value name -> its event
};

struct Hive {
    std::string_view name, shortName;
};
constexpr Hive kHives[] = {{"HKEY_CLASSES_ROOT", "HKCR"},
                           {"HKEY_CURRENT_USER", "HKCU"},
                           {"HKEY_LOCAL_MACHINE", "HKLM"},
                           {"HKEY_USERS", "HKU"},
                           {"HKEY_CURRENT_CONFIG", "HKCC"}};

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A key path with its hive in full: short hive names are spelled out, and a
// path without a hive is one of the current user.
struct KeyName {
    std::string full;
    bool legacy = false;
};
KeyName keyName(std::string_view path) {
    const size_t slash = path.find('\\');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    for (const Hive& hive : kHives)
        if (equalsNoCase(first, hive.name) || equalsNoCase(first, hive.shortName))
            return {std::string(hive.name) + std::string(rest), false};
    if (startsWithNoCase(first, "HKEY_")) return {std::string(path), false};
    return {std::string(Registry::kHive) + (path.empty() ? "" : "\\") + std::string(path), true};
}

const std::string& ownKeyFolded() {
    static const std::string key = foldCase(std::string(Registry::kHive) + "\\" + std::string(Registry::kKey));
    return key;
}

bool isOwnKey(std::string_view folded) {
    const std::string& own = ownKeyFolded();
    return folded.substr(0, own.size()) == own && (folded.size() == own.size() || folded[own.size()] == '\\');
}

std::string ownKeyName(std::string_view subkey) {
    std::string name = std::string(Registry::kHive) + "\\" + std::string(Registry::kKey);
    if (!subkey.empty()) name += "\\" + std::string(subkey);
    return name;
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A quoted text starting at pos: advances pos past the closing quote.
bool parseQuoted(std::string_view line, size_t& pos, std::string& out) {
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos == line.size() || (line[pos] != '\\' && line[pos] != '"')) return false;
            c = line[pos];
        }
        out += c;
    }
    return false;
}

std::optional<uint32_t> parseDword(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        int digit = (c >= '0' && c <= '9') ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + uint32_t(digit);
    }
    return value;
}

// A line without its surrounding blanks and without carriage returns at its
// end: kept there, a return would become the end of the line when the text
// is written back, and the file would read differently the next time.
std::string_view visibleText(std::string_view line) {
    line = trimBlanks(line);
    while (!line.empty() && line.back() == '\r') line = trimBlanks(line.substr(0, line.size() - 1));
    return line;
}

// The interface language: the value whose code page a code-page file is in.
bool namesLanguage(std::string_view name, std::string_view subkey) {
    return subkey.empty() && equalsNoCase(name, "language");
}

std::string valueLine(std::string_view name, Value::Kind kind, std::string_view text, uint32_t dword) {
    std::string line = name.empty() ? "@=" : quote(name) + "=";
    if (kind == Value::Kind::Text) return line + quote(text);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", unsigned(dword));
    return line + "dword:" + digits;
}

}  // namespace

std::string defaultRegistryPath() {
    if (const char* set = std::getenv("VARNISK_REGISTRY"); set && *set) return set;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return std::string(config) + "/varnisk/registry.reg";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || !*home) throw UserError("cannot find the registry file: no home folder is known (set VARNISK_REGISTRY)");
    return std::string(home) + "/.config/varnisk/registry.reg";
}

struct Registry::Impl {
    std::string path;
    Encoding encoding = Encoding::CodePage;
    std::string mark;             // the byte-order mark the file starts with
    std::optional<char> oddByte;  // the odd last byte of a UTF-16 file
    int codePage = 1252;          // of a code-page file: the interface language's
    std::string lineEnd = "\r\n";
    std::vector<Line> lines;
    bool modified = false;

    // The index of the lines, made again by reindex() after every change.
    size_t signature = kNone;
    std::vector<Block> blocks;
    std::vector<Value> values;
    std::map<std::string, KeyState> keys;  // the editor's keys by folded name

    [[noreturn]] void damaged(size_t line, const std::string& what) const {
        throw FormatError(path + ", line " + std::to_string(line) + ": " + what);
    }

    // ---- reading ------------------------------------------------------------

    void load(std::string_view bytes) {
        if (bytes.substr(0, kUtf16Mark.size()) == kUtf16Mark) {
            encoding = Encoding::Utf16le;
            mark = kUtf16Mark;
            splitLines(utf16leToUtf8(bytes.substr(kUtf16Mark.size()), oddByte), kUtf16Line);
        } else {
            if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
                encoding = Encoding::Utf8;
                mark = kUtf8Mark;
                bytes.remove_prefix(kUtf8Mark.size());
            }
            splitLines(bytes, kUndecoded);
            if (encoding == Encoding::CodePage) return readInItsLanguage();
        }
        reindex(true);
    }

    // A code-page file is read in the code page of the language value it
    // holds, which can only be read once the file is decoded. The language
    // line read as plain bytes gives the first code page; when the file read
    // in it names a language of another code page, the file is read again in
    // that one. Only multi-byte characters that swallow a quote or backslash
    // can make the readings disagree: a reading that fails falls back to the
    // code page of a file without a language, and a file that names another
    // code page in every reading is damaged.
    void readInItsLanguage() {
        constexpr int kWithoutLanguage = 1252;
        std::vector<int> tried;
        std::optional<FormatError> firstFailure;
        int next = i18n::codePageForLanguage(languageInBytes());
        while (std::find(tried.begin(), tried.end(), next) == tried.end()) {
            tried.push_back(next);
            codePage = next;
            try {
                reindex(true);
            } catch (const FormatError& e) {
                if (!firstFailure) firstFailure = e;
                next = kWithoutLanguage;
                continue;
            }
            next = i18n::codePageForLanguage(languageValue());
            if (next == codePage) return;
        }
        if (firstFailure) throw *firstFailure;
        const Value* language = findValue("language", {});
        damaged(language ? language->first + 1 : 0,
                "the language value names code page " + std::to_string(next) +
                    ", in which the file names a language of another code page");
    }

    void splitLines(std::string_view content, int lineCodePage) {
        for (size_t start = 0; start < content.size();) {
            size_t feed = content.find('\n', start);
            size_t next = feed == std::string_view::npos ? content.size() : feed + 1;
            size_t textEnd = feed == std::string_view::npos ? content.size() : feed;
            while (textEnd > start && content[textEnd - 1] == '\r') --textEnd;
            Line line;
            (lineCodePage == kUtf16Line ? line.text : line.bytes) = content.substr(start, textEnd - start);
            line.end = content.substr(textEnd, next - textEnd);
            line.codePage = lineCodePage;
            if (lines.empty() && (line.end == "\n" || line.end == "\r\n")) lineEnd = line.end;
            lines.push_back(std::move(line));
            start = next;
        }
    }

    // The interface language the file names, read before the file is decoded,
    // as it decides the code page the file is read in. Language names are
    // ASCII, and so is everything this looks at, so it reads the bytes as
    // they are.
    std::string languageInBytes() const {
        std::string language;
        bool inOwnKey = false;
        bool continued = false;  // the line continues a value whose line ends in '\'
        for (const Line& line : lines) {
            std::string_view text = visibleText(line.bytes);
            const bool continuation = continued;
            continued = !text.empty() && text.back() == '\\' && (continuation || text.front() == '"' || text.front() == '@');
            if (continuation) continue;
            if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
                std::string_view inner = text.substr(1, text.size() - 2);
                const bool deletion = !inner.empty() && inner.front() == '-';
                if (deletion) inner.remove_prefix(1);
                const std::string key = foldCase(keyName(inner).full);
                if (deletion && (key == ownKeyFolded() || ownKeyFolded().rfind(key + "\\", 0) == 0)) language.clear();
                inOwnKey = !deletion && key == ownKeyFolded();
            } else if (inOwnKey && startsWithNoCase(text, "\"language\"")) {
                std::string_view data = trimBlanks(text.substr(10));
                if (data.empty() || data.front() != '=') continue;
                data = trimBlanks(data.substr(1));
                const size_t close = data.find('"', 1);
                language.clear();
                if (data.size() > 1 && data.front() == '"' && close != std::string_view::npos)
                    language = data.substr(1, close - 1);
            }
        }
        return language;
    }

    // The code page of the lines outside the editor's hive-less keys.
    int fileCodePage() const {
        switch (encoding) {
        case Encoding::Utf16le: return kUtf16Line;
        case Encoding::Utf8: return i18n::kUtf8CodePage;
        case Encoding::CodePage: break;
        }
        return codePage;
    }

    // The visible text of line i; while loading, the line is first decoded
    // in the given code page (again, if it was decoded in another one).
    std::string_view textOf(size_t i, int lineCodePage, bool loading) {
        Line& line = lines[i];
        if (loading && encoding != Encoding::Utf16le && line.codePage != lineCodePage) {
            line.text = isAscii(line.bytes) ? line.bytes : i18n::decodeCodePage(line.bytes, lineCodePage);
            line.codePage = lineCodePage;
        }
        return visibleText(line.text);
    }

    Block headerBlock(size_t lineIndex, std::string_view text) const {
        if (text.back() != ']') damaged(lineIndex + 1, "a key name without its closing ']'");
        std::string_view inner = text.substr(1, text.size() - 2);
        Block block;
        block.header = block.last = lineIndex;
        block.deletion = !inner.empty() && inner.front() == '-';
        if (block.deletion) inner.remove_prefix(1);
        KeyName name = keyName(inner);
        block.legacy = name.legacy;
        block.name = std::move(name.full);
        block.folded = foldCase(block.name);
        block.own = isOwnKey(block.folded);
        return block;
    }

    // Parses the lines into blocks and values and replays them as an import
    // would. While loading, each line is decoded on the way: the editor's
    // hive-less keys were written in UTF-8, everything else is in the file's
    // code page. Throws FormatError for a damaged file.
    void reindex(bool loading = false) {
        signature = kNone;
        blocks.clear();
        values.clear();
        keys.clear();
        const int outside = fileCodePage();
        int current = outside;
        size_t i = 0;
        while (i < lines.size() && textOf(i, outside, loading).empty()) ++i;
        if (i == lines.size()) return;  // an empty file is an empty registry
        std::string_view first = textOf(i, outside, loading);
        if (first != kRegedit4 && first != kVersion5)
            damaged(i + 1, "the file does not start with REGEDIT4 or Windows Registry Editor Version 5.00");
        signature = i;
        for (++i; i < lines.size(); ++i) {
            std::string_view text = textOf(i, current, loading);
            if (text.empty()) continue;
            if (text.front() == ';') {
                if (!blocks.empty()) blocks.back().last = i;
            } else if (text.front() == '[') {
                Block block = headerBlock(i, text);
                const int own = block.legacy && block.own && encoding == Encoding::CodePage ? i18n::kUtf8CodePage : outside;
                if (own != current) {
                    current = own;
                    text = textOf(i, current, loading);
                    if (text.empty() || text.front() != '[') damaged(i + 1, "a key name that does not read as one");
                    block = headerBlock(i, text);
                }
                openBlock(std::move(block));
            } else if (text.front() == '"' || text.front() == '@') {
                if (blocks.empty()) damaged(i + 1, "a value before the first key");
                Value value = parseValue(i, current, loading);
                value.block = blocks.size() - 1;
                blocks.back().last = i;
                values.push_back(std::move(value));
                replay(values.size() - 1);
            } else {
                damaged(i + 1, "neither a key, a value nor a comment");
            }
        }
        for (size_t b = 0; b < blocks.size(); ++b) blocks[b].end = b + 1 < blocks.size() ? blocks[b + 1].header : lines.size();
    }

    void openBlock(Block block) {
        if (block.deletion) {
            for (auto it = keys.begin(); it != keys.end();) {
                const std::string& key = it->first;
                bool below = key == block.folded || key.rfind(block.folded + "\\", 0) == 0;
                it = below ? keys.erase(it) : std::next(it);
            }
        } else if (block.own) {
            keys[block.folded].blocks.push_back(blocks.size());
        }
        blocks.push_back(std::move(block));
    }

    // One value; data of other types may run on over lines ending in '\'.
    // Advances index to its last line.
    Value parseValue(size_t& index, int lineCodePage, bool loading) {
        const size_t lineNumber = index + 1;
        std::string_view line = textOf(index, lineCodePage, loading);
        Value value;
        value.first = index;
        size_t pos = 0;
        if (line.front() == '@') {
            pos = 1;
        } else if (!parseQuoted(line, pos, value.name)) {
            damaged(lineNumber, "a value name without its closing quote");
        }
        std::string_view rest = trimBlanks(line.substr(pos));
        if (rest.empty() || rest.front() != '=') damaged(lineNumber, "a value name not followed by '='");
        std::string_view data = trimBlanks(rest.substr(1));
        if (!data.empty() && data.front() == '"') {
            size_t dataPos = 0;
            if (!parseQuoted(data, dataPos, value.text) || !trimBlanks(data.substr(dataPos)).empty())
                damaged(lineNumber, "a text that is not one quoted string");
            value.kind = Value::Kind::Text;
        } else if (startsWithNoCase(data, "dword:")) {
            std::optional<uint32_t> dword = parseDword(data.substr(6));
            if (!dword) damaged(lineNumber, "a dword that is not 1 to 8 hexadecimal digits");
            value.kind = Value::Kind::Dword;
            value.dword = *dword;
        } else if (data == "-") {
            value.kind = Value::Kind::Deleted;
        } else if (startsWithNoCase(data, "hex:") || startsWithNoCase(data, "hex(")) {
            value.kind = Value::Kind::Other;
            // Continuation lines are kept with their indentation.
            while (line.back() == '\\') {
                if (index + 1 == lines.size()) damaged(lineNumber, "a value continued past the end of the file");
                line = textOf(++index, lineCodePage, loading);
                if (line.empty()) break;
            }
        } else {
            damaged(lineNumber, "a value of unknown type");
        }
        value.last = index;
        return value;
    }

    void replay(size_t index) {
        const Value& value = values[index];
        const Block& block = blocks[value.block];
        if (block.deletion || !block.own) return;  // a deleted key holds no values
        KeyState& key = keys[block.folded];
        auto [it, added] = key.eventOf.try_emplace(foldCase(value.name), key.events.size());
        if (added) {
            key.events.push_back({index, index});
            return;
        }
        KeyState::Event& event = key.events[it->second];
        if (value.kind == Value::Kind::Deleted || values[event.value].kind != Value::Kind::Deleted) {
            event.value = index;
        } else {  // created anew: it comes last
            event.moved = true;
            it->second = key.events.size();
            key.events.push_back({index, index});
        }
    }

    // Looked up through a reused buffer: the readers ask for every value.
    const KeyState* keyState(std::string_view subkey) const {
        if (subkey.empty()) {
            auto it = keys.find(ownKeyFolded());
            return it == keys.end() ? nullptr : &it->second;
        }
        thread_local std::string name;
        name.assign(ownKeyFolded()).append("\\").append(subkey);
        for (size_t i = ownKeyFolded().size() + 1; i < name.size(); ++i)
            if (name[i] >= 'A' && name[i] <= 'Z') name[i] = char(name[i] - 'A' + 'a');
        auto it = keys.find(name);
        return it == keys.end() ? nullptr : &it->second;
    }

    // The last line that set or deleted the value, or null.
    const Value* lastEvent(std::string_view name, std::string_view subkey) const {
        const KeyState* key = keyState(subkey);
        if (!key) return nullptr;
        auto it = key->eventOf.find(foldCase(name));
        return it == key->eventOf.end() ? nullptr : &values[key->events[it->second].value];
    }

    const Value* findValue(std::string_view name, std::string_view subkey) const {
        const Value* value = lastEvent(name, subkey);
        return value && value->kind != Value::Kind::Deleted ? value : nullptr;
    }

    std::string languageValue() const {
        const Value* value = findValue("language", {});
        if (!value) return {};
        if (value->kind == Value::Kind::Text) return value->text;
        if (value->kind == Value::Kind::Dword) return std::to_string(int32_t(value->dword));
        return {};
    }

    // ---- changing -----------------------------------------------------------

    // A new line in the file's code page; throws UserError when it cannot hold the text.
    Line makeLine(std::string text, std::string end) const {
        Line line;
        line.codePage = fileCodePage();
        if (line.codePage == kUtf16Line) {
            if (!utf8ToUtf16le(text)) throw UserError("The text is not valid UTF-8.");
        } else {
            line.bytes = isAscii(text) ? text : i18n::encodeCodePage(text, line.codePage);
        }
        line.text = std::move(text);
        line.end = std::move(end);
        return line;
    }

    // Stores every line of a code-page file in the code page given.
    void transcode(int target) {
        if (encoding == Encoding::Utf16le) return;
        for (size_t i = 0; i < lines.size(); ++i) {
            Line& line = lines[i];
            if (line.codePage == target) continue;
            try {
                line.bytes = isAscii(line.text) ? line.text : i18n::encodeCodePage(line.text, target);
            } catch (const UserError& e) {
                throw UserError("line " + std::to_string(i + 1) + " cannot move to code page " + std::to_string(target) +
                                ": " + e.what());
            }
            line.codePage = target;
        }
    }

    // A file without a signature gets one; keys without a hive get theirs, and
    // the editor's texts in them move from UTF-8 into the file's code page.
    void giveKeysTheirHive() {
        const bool legacy = std::any_of(blocks.begin(), blocks.end(), [](const Block& b) { return b.legacy; });
        if (signature != kNone && !legacy) return;  // nothing to give
        if (signature == kNone) {
            lines.clear();
            lines.push_back(makeLine(std::string(encoding == Encoding::Utf16le ? kVersion5 : kRegedit4), lineEnd));
            lines.push_back(makeLine({}, lineEnd));
        }
        for (const Block& block : blocks)
            if (block.legacy)
                lines[block.header] = makeLine("[" + std::string(block.deletion ? "-" : "") + block.name + "]",
                                               lines[block.header].end);
        transcode(fileCodePage());
        reindex();
    }

    // A change of the interface language to one of another code page takes
    // the file's texts into that code page.
    void followLanguage() {
        if (encoding != Encoding::CodePage) return;
        const int wanted = i18n::codePageForLanguage(languageValue());
        if (wanted == codePage) return;
        transcode(wanted);
        codePage = wanted;
    }

    // Applies one edit of the lines; when any part of it cannot be stored,
    // the file stays as it was and the caller gets a UserError that starts
    // with `why`. The edit returns whether it kept the index up to date
    // itself; otherwise the lines are indexed anew.
    // Edits make their new lines before they change any: only a new
    // signature, keys given their hive and texts taken into the code page of
    // a new language (`touchesLanguage`) can fail after lines changed, so
    // only then are the lines kept to be put back.
    template <class Edit>
    void change(const std::string& why, bool touchesLanguage, Edit edit) {
        std::optional<std::vector<Line>> saved;
        if (touchesLanguage || signature == kNone ||
            std::any_of(blocks.begin(), blocks.end(), [](const Block& b) { return b.legacy; }))
            saved = lines;
        const int savedCodePage = codePage;
        try {
            giveKeysTheirHive();
            if (!edit()) reindex();
            followLanguage();
        } catch (const UserError& e) {
            if (saved) lines = std::move(*saved);
            codePage = savedCodePage;
            reindex();
            throw UserError(why + ": " + e.what());
        }
        modified = true;
    }

    // Before lines are added at the end: a carriage return alone ends no
    // line, so the last line gets a whole line end after what it has.
    void endLastLine() {
        if (!lines.empty() && !lines.back().end.ends_with('\n')) lines.back().end += lineEnd;
    }

    void insertLines(size_t at, const std::vector<std::string>& texts) {
        std::vector<Line> added;
        for (const std::string& text : texts) added.push_back(makeLine(text, lineEnd));
        if (at == lines.size()) endLastLine();
        lines.insert(lines.begin() + std::ptrdiff_t(at), added.begin(), added.end());
    }

    void eraseLines(std::vector<std::pair<size_t, size_t>> ranges) {  // [first, last], not overlapping
        std::sort(ranges.rbegin(), ranges.rend());
        for (auto [first, last] : ranges)
            lines.erase(lines.begin() + std::ptrdiff_t(first), lines.begin() + std::ptrdiff_t(last) + 1);
    }

    void checkText(std::string_view what, std::string_view text) const {
        if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
            throw UserError("cannot write " + std::string(what) + " into " + path +
                            ": it holds a line break or a NUL character");
    }

    // Writes the value so that an import of the file gives it: over the line
    // that last set or deleted it, else at the end of the key's last block
    // after its last deletion, else in a new block at the end of the file.
    void write(std::string_view name, std::string_view subkey, Value::Kind kind, std::string_view text, uint32_t dword) {
        checkText("the value name", name);
        checkText("the key name", subkey);
        if (const Value* old = findValue(name, subkey); old && old->kind == kind &&
                                                        (kind == Value::Kind::Text ? old->text == text : old->dword == dword))
            return;
        change("cannot write the value '" + std::string(name) + "' into " + path, namesLanguage(name, subkey), [&] {
            if (const Value* old = lastEvent(name, subkey)) {
                const size_t first = old->first, last = old->last;
                Line line = makeLine(valueLine(old->name, kind, text, dword), lines[last].end);  // the stored spelling stays
                if (first == last && old->kind != Value::Kind::Deleted) {
                    // One line over one line of a present value: nothing moves.
                    lines[first] = std::move(line);
                    Value& value = values[size_t(old - values.data())];
                    value.kind = kind;
                    value.text = text;
                    value.dword = dword;
                    return true;
                }
                lines.erase(lines.begin() + std::ptrdiff_t(first), lines.begin() + std::ptrdiff_t(last) + 1);
                lines.insert(lines.begin() + std::ptrdiff_t(first), std::move(line));
            } else if (const KeyState* key = keyState(subkey); key && !key->blocks.empty()) {
                const size_t block = key->blocks.back();
                insertLines(blocks[block].last + 1, {valueLine(name, kind, text, dword)});
                indexAddedValue(block, parseValueAt(blocks[block].last + 1));
                return true;
            } else {
                std::vector<std::string> block;
                if (!lines.empty() && !visibleText(lines.back().text).empty()) block.emplace_back();
                block.push_back("[" + ownKeyName(subkey) + "]");
                block.push_back(valueLine(name, kind, text, dword));
                block.emplace_back();
                insertLines(lines.size(), block);
            }
            return false;
        });
    }

    Value parseValueAt(size_t index) {
        size_t last = index;
        return parseValue(last, fileCodePage(), false);
    }

    // The index after a new value's line went in right after the last line of
    // `block`, the last block of the value's key: the lines after it move
    // down by one, and the value, new to its key, is its last event.
    void indexAddedValue(size_t block, Value value) {
        const size_t at = value.first;
        for (size_t b = block + 1; b < blocks.size(); ++b) ++blocks[b].header, ++blocks[b].last, ++blocks[b].end;
        blocks[block].last = at;
        ++blocks[block].end;
        size_t position = 0;
        while (position < values.size() && values[position].first < at) ++position;
        for (size_t v = position; v < values.size(); ++v) ++values[v].first, ++values[v].last;
        for (auto& [folded, key] : keys)
            for (KeyState::Event& event : key.events) {
                if (event.value >= position) ++event.value;
                if (event.created >= position) ++event.created;
            }
        value.block = block;
        values.insert(values.begin() + std::ptrdiff_t(position), std::move(value));
        replay(position);
    }

    // ---- writing the file -----------------------------------------------------

    std::string serialize() const {
        std::string out = mark;
        if (encoding == Encoding::Utf16le) {
            std::string text;
            for (const Line& line : lines) text += line.text + line.end;
            out += utf8ToUtf16le(text).value();  // every line is checked when it is made
            if (oddByte) out += *oddByte;
        } else {
            for (const Line& line : lines) out += line.bytes + line.end;
        }
        return out;
    }
};

Registry::Registry(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Registry::Registry(std::string path) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    impl_->load(readFileIfExists(impl_->path).value_or(std::string()));
}

Registry Registry::fromBytes(std::string path, std::string_view bytes) {
    auto impl = std::make_unique<Impl>();
    impl->path = std::move(path);
    impl->load(bytes);
    return Registry(std::move(impl));
}

Registry::~Registry() = default;
Registry::Registry(Registry&&) noexcept = default;
Registry& Registry::operator=(Registry&&) noexcept = default;

const std::string& Registry::path() const { return impl_->path; }

std::string Registry::readString(std::string_view name, std::string_view fallback, std::string_view subkey) const {
    const Value* value = impl_->findValue(name, subkey);
    if (!value) return std::string(fallback);
    if (value->kind == Value::Kind::Text) return value->text;
    if (value->kind == Value::Kind::Dword) return std::to_string(int32_t(value->dword));
    return std::string(fallback);
}

int Registry::readInteger(std::string_view name, int fallback, std::string_view subkey) const {
    const Value* value = impl_->findValue(name, subkey);
    if (!value) return fallback;
    if (value->kind == Value::Kind::Dword) return int32_t(value->dword);
    if (value->kind == Value::Kind::Text) return parseStoredInteger(unquote(trimBlanks(value->text))).value_or(fallback);
    return fallback;
}

bool Registry::readBool(std::string_view name, bool fallback, std::string_view subkey) const {
    return readInteger(name, fallback ? 1 : 0, subkey) != 0;
}

bool Registry::hasValue(std::string_view name, std::string_view subkey) const {
    return impl_->findValue(name, subkey) != nullptr;
}

std::vector<std::string> Registry::valueNames(std::string_view subkey) const {
    std::vector<std::string> names;
    if (const KeyState* key = impl_->keyState(subkey))
        for (const KeyState::Event& event : key->events) {
            const Value& value = impl_->values[event.value];
            const std::string& name = impl_->values[event.created].name;
            if (!event.moved && value.kind != Value::Kind::Deleted && !name.empty()) names.push_back(name);
        }
    return names;
}

void Registry::writeString(std::string_view name, std::string_view value, std::string_view subkey) {
    impl_->checkText("the value '" + std::string(name) + "'", value);
    impl_->write(name, subkey, Value::Kind::Text, value, 0);
}

void Registry::writeInteger(std::string_view name, long long value, std::string_view subkey) {
    if (value < INT32_MIN || value > UINT32_MAX)
        throw UserError("cannot write the value '" + std::string(name) + "' into " + impl_->path + ": " +
                        std::to_string(value) + " does not fit in a dword");
    impl_->write(name, subkey, Value::Kind::Dword, {}, uint32_t(value));
}

void Registry::writeBool(std::string_view name, bool value, std::string_view subkey) {
    writeInteger(name, value ? 1 : 0, subkey);
}

void Registry::deleteValue(std::string_view name, std::string_view subkey) {
    if (!impl_->findValue(name, subkey)) return;
    // Every line that sets it after the key's last deletion goes, so that no
    // earlier one comes back.
    impl_->change("cannot delete the value '" + std::string(name) + "' from " + impl_->path,
                  namesLanguage(name, subkey), [&] {
        const KeyState* key = impl_->keyState(subkey);
        const std::string folded = foldCase(name);
        std::vector<std::pair<size_t, size_t>> ranges;
        for (const Value& value : impl_->values)
            if (value.kind != Value::Kind::Deleted && foldCase(value.name) == folded &&
                std::count(key->blocks.begin(), key->blocks.end(), value.block))
                ranges.emplace_back(value.first, value.last);
        impl_->eraseLines(std::move(ranges));
        return false;
    });
}

void Registry::clearSubkey(std::string_view subkey) {
    if (subkey.empty()) throw UserError("cannot clear " + impl_->path + ": no subkey named");
    // The contents of the subkey's blocks after its last deletion, and every
    // block of its own subkeys (their deletions stay: they delete).
    auto linesToErase = [&] {
        std::vector<std::pair<size_t, size_t>> ranges;
        const std::string folded = foldCase(ownKeyName(subkey));
        const KeyState* key = impl_->keyState(subkey);
        for (size_t b = 0; b < impl_->blocks.size(); ++b) {
            const Block& block = impl_->blocks[b];
            if (key && block.last > block.header && std::count(key->blocks.begin(), key->blocks.end(), b))
                ranges.emplace_back(block.header + 1, block.last);
            else if (!block.deletion && block.folded.rfind(folded + "\\", 0) == 0)
                ranges.emplace_back(block.header, block.end - 1);
        }
        return ranges;
    };
    if (linesToErase().empty()) return;
    impl_->change("cannot clear " + std::string(subkey) + " in " + impl_->path, false,
                  [&] {
                      impl_->eraseLines(linesToErase());
                      return false;
                  });
}

bool Registry::isModified() const { return impl_->modified; }

void Registry::flush() {
    if (!impl_->modified) return;
    std::filesystem::path folder = std::filesystem::path(impl_->path).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) throw FileError("cannot create the folder " + folder.string() + ": " + error.message());
    replaceFileAtomically(impl_->path, bytes());
    impl_->modified = false;
}

std::string Registry::bytes() const { return impl_->serialize(); }

}  // namespace kae::ini
