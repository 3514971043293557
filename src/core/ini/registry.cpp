#include "core/ini/registry.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/error.h"
#include "core/ini/atomic_file.h"
#include "core/ini/ini_syntax.h"

namespace kae::ini {

namespace {

constexpr std::string_view kSignature = "REGEDIT4";

struct Entry {
    enum class Kind { Text, Dword, Other, Comment };
    Kind kind = Kind::Text;
    bool isDefault = false;  // the unnamed value, written "@"
    std::string name;        // decoded value name
    std::string text;        // Text: the value; Other and Comment: the lines as written, joined by '\n'
    uint32_t dword = 0;

    bool named() const { return kind != Kind::Comment && !isDefault; }
};

struct Key {
    std::string path;  // as written between the brackets
    std::vector<Entry> entries;
};

std::string fullPath(std::string_view subkey) {
    std::string path(Registry::kKey);
    if (!subkey.empty()) path += "\\" + std::string(subkey);
    return path;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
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
    std::string lineEnd = "\n";
    std::vector<std::string> leadingComments;  // between the signature and the first key
    std::vector<Key> keys;
    bool modified = false;

    [[noreturn]] void damaged(size_t line, const std::string& what) const {
        throw FormatError(path + ", line " + std::to_string(line) + ": " + what);
    }

    void parse(std::string_view bytes) {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        std::vector<std::string_view> lines;
        for (size_t start = 0; start < bytes.size();) {
            size_t end = bytes.find('\n', start);
            std::string_view line = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            if (!line.empty() && line.back() == '\r' && lines.empty()) lineEnd = "\r\n";
            while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines.push_back(line);
            start = end == std::string_view::npos ? bytes.size() : end + 1;
        }
        size_t index = 0;
        while (index < lines.size() && trimBlanks(lines[index]).empty()) ++index;
        if (index == lines.size()) {
            keys.push_back(Key{std::string(kKey), {}});
            return;  // an empty file is an empty registry
        }
        if (trimBlanks(lines[index]) != kSignature) damaged(index + 1, "the file does not start with REGEDIT4");
        for (++index; index < lines.size(); ++index) {
            std::string_view line = visibleText(lines[index]);
            if (line.empty()) continue;
            if (line.front() == ';') {
                Entry comment{Entry::Kind::Comment, false, {}, std::string(line), 0};
                if (keys.empty()) leadingComments.push_back(comment.text);
                else keys.back().entries.push_back(comment);
            } else if (line.front() == '[') {
                if (line.back() != ']') damaged(index + 1, "a key name without its closing ']'");
                keys.push_back(Key{std::string(line.substr(1, line.size() - 2)), {}});
            } else if (line.front() == '"' || line.front() == '@') {
                if (keys.empty()) damaged(index + 1, "a value before the first key");
                keys.back().entries.push_back(parseValue(lines, index));
            } else {
                damaged(index + 1, "neither a key, a value nor a comment");
            }
        }
        if (!findKey({})) keys.insert(keys.begin(), Key{std::string(kKey), {}});
    }

    // One value; data of other types may run on over lines ending in '\'.
    Entry parseValue(const std::vector<std::string_view>& lines, size_t& index) const {
        const size_t lineNumber = index + 1;
        std::string_view line = visibleText(lines[index]);
        Entry entry;
        size_t pos = 0;
        if (line.front() == '@') {
            entry.isDefault = true;
            pos = 1;
        } else if (!parseQuoted(line, pos, entry.name)) {
            damaged(lineNumber, "a value name without its closing quote");
        }
        std::string_view rest = trimBlanks(line.substr(pos));
        if (rest.empty() || rest.front() != '=') damaged(lineNumber, "a value name not followed by '='");
        std::string_view data = trimBlanks(rest.substr(1));
        if (!data.empty() && data.front() == '"') {
            size_t dataPos = 0;
            if (!parseQuoted(data, dataPos, entry.text) || !trimBlanks(data.substr(dataPos)).empty())
                damaged(lineNumber, "a text that is not one quoted string");
            entry.kind = Entry::Kind::Text;
        } else if (startsWithNoCase(data, "dword:")) {
            std::optional<uint32_t> value = parseDword(data.substr(6));
            if (!value) damaged(lineNumber, "a dword that is not 1 to 8 hexadecimal digits");
            entry.kind = Entry::Kind::Dword;
            entry.dword = *value;
        } else if (startsWithNoCase(data, "hex:") || startsWithNoCase(data, "hex(") || data == "-") {
            entry.kind = Entry::Kind::Other;
            entry.text = std::string(line);
            // Continuation lines are kept with their indentation.
            while (line.back() == '\\') {
                if (index + 1 == lines.size()) damaged(lineNumber, "a value continued past the end of the file");
                entry.text += "\n" + std::string(lines[++index]);
                line = trimBlanks(lines[index]);
                if (line.empty()) break;
            }
        } else {
            damaged(lineNumber, "a value of unknown type");
        }
        return entry;
    }

    Key* findKey(std::string_view subkey) {
        const std::string wanted = fullPath(subkey);
        for (Key& key : keys)
            if (equalsNoCase(key.path, wanted)) return &key;
        return nullptr;
    }
    const Key* findKey(std::string_view subkey) const { return const_cast<Impl*>(this)->findKey(subkey); }

    Key& keyForWriting(std::string_view subkey) {
        if (Key* key = findKey(subkey)) return *key;
        keys.push_back(Key{fullPath(subkey), {}});
        return keys.back();
    }

    const Entry* findValue(std::string_view name, std::string_view subkey) const {
        const Key* key = findKey(subkey);
        if (!key) return nullptr;
        for (const Entry& entry : key->entries)
            if (entry.named() && equalsNoCase(entry.name, name)) return &entry;
        return nullptr;
    }

    void checkText(std::string_view what, std::string_view text) const {
        if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
            throw UserError("cannot write " + std::string(what) + " into " + path +
                            ": it holds a line break or a NUL character");
    }

    void write(std::string_view name, std::string_view subkey, const Entry& typed) {
        checkText("the value name", name);
        Key& key = keyForWriting(subkey);
        for (Entry& entry : key.entries) {
            if (!entry.named() || !equalsNoCase(entry.name, name)) continue;
            if (entry.kind == typed.kind && entry.text == typed.text && entry.dword == typed.dword) return;
            std::string spelling = std::move(entry.name);  // the stored spelling of the name stays
            entry = typed;
            entry.name = std::move(spelling);
            modified = true;
            return;
        }
        key.entries.push_back(typed);
        key.entries.back().name = std::string(name);
        modified = true;
    }

    std::string serialize() const {
        std::string out = std::string(kSignature) + lineEnd + lineEnd;
        auto appendLines = [&](std::string_view text) {
            for (size_t start = 0;;) {
                size_t end = text.find('\n', start);
                out += text.substr(start, end - start);
                out += lineEnd;
                if (end == std::string_view::npos) break;
                start = end + 1;
            }
        };
        for (const std::string& comment : leadingComments) appendLines(comment);
        if (!leadingComments.empty()) out += lineEnd;
        for (const Key& key : keys) {
            out += "[" + key.path + "]" + lineEnd;
            for (const Entry& entry : key.entries) {
                std::string head = entry.isDefault ? "@=" : quote(entry.name) + "=";
                char dword[16];
                switch (entry.kind) {
                    case Entry::Kind::Text: out += head + quote(entry.text) + lineEnd; break;
                    case Entry::Kind::Dword:
                        std::snprintf(dword, sizeof dword, "%08x", unsigned(entry.dword));
                        out += head + "dword:" + dword + lineEnd;
                        break;
                    case Entry::Kind::Other:
                    case Entry::Kind::Comment: appendLines(entry.text); break;
                }
            }
            out += lineEnd;
        }
        return out;
    }
};

Registry::Registry(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Registry::Registry(std::string path) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    impl_->parse(readFileIfExists(impl_->path).value_or(std::string()));
}

Registry Registry::fromBytes(std::string path, std::string_view bytes) {
    auto impl = std::make_unique<Impl>();
    impl->path = std::move(path);
    impl->parse(bytes);
    return Registry(std::move(impl));
}

Registry::~Registry() = default;
Registry::Registry(Registry&&) noexcept = default;
Registry& Registry::operator=(Registry&&) noexcept = default;

const std::string& Registry::path() const { return impl_->path; }

std::string Registry::readString(std::string_view name, std::string_view fallback, std::string_view subkey) const {
    const Entry* entry = impl_->findValue(name, subkey);
    if (!entry) return std::string(fallback);
    if (entry->kind == Entry::Kind::Text) return entry->text;
    if (entry->kind == Entry::Kind::Dword) return std::to_string(int32_t(entry->dword));
    return std::string(fallback);
}

int Registry::readInteger(std::string_view name, int fallback, std::string_view subkey) const {
    const Entry* entry = impl_->findValue(name, subkey);
    if (!entry) return fallback;
    if (entry->kind == Entry::Kind::Dword) return int32_t(entry->dword);
    if (entry->kind == Entry::Kind::Text) return parseInteger(unquote(trimBlanks(entry->text))).value_or(fallback);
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
    if (const Key* key = impl_->findKey(subkey))
        for (const Entry& entry : key->entries)
            if (entry.named()) names.push_back(entry.name);
    return names;
}

void Registry::writeString(std::string_view name, std::string_view value, std::string_view subkey) {
    impl_->checkText("the value '" + std::string(name) + "'", value);
    Entry typed;
    typed.kind = Entry::Kind::Text;
    typed.text = std::string(value);
    impl_->write(name, subkey, typed);
}

void Registry::writeInteger(std::string_view name, long long value, std::string_view subkey) {
    if (value < INT32_MIN || value > UINT32_MAX)
        throw UserError("cannot write the value '" + std::string(name) + "' into " + impl_->path + ": " +
                        std::to_string(value) + " does not fit in a dword");
    Entry typed;
    typed.kind = Entry::Kind::Dword;
    typed.dword = uint32_t(value);
    impl_->write(name, subkey, typed);
}

void Registry::writeBool(std::string_view name, bool value, std::string_view subkey) {
    writeInteger(name, value ? 1 : 0, subkey);
}

void Registry::deleteValue(std::string_view name, std::string_view subkey) {
    Key* key = impl_->findKey(subkey);
    if (!key) return;
    for (auto it = key->entries.begin(); it != key->entries.end(); ++it) {
        if (it->named() && equalsNoCase(it->name, name)) {
            key->entries.erase(it);
            impl_->modified = true;
            return;
        }
    }
}

void Registry::clearSubkey(std::string_view subkey) {
    if (subkey.empty()) throw UserError("cannot clear " + impl_->path + ": no subkey named");
    const std::string path = fullPath(subkey);
    auto& keys = impl_->keys;
    for (auto it = keys.begin(); it != keys.end();) {
        if (equalsNoCase(it->path, path)) {
            if (!it->entries.empty()) impl_->modified = true;
            it->entries.clear();
            ++it;
        } else if (startsWithNoCase(it->path, path + "\\")) {
            it = keys.erase(it);
            impl_->modified = true;
        } else {
            ++it;
        }
    }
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
