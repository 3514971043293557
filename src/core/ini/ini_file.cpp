// Opening a file only finds its section headers; a section stays a range of
// the text as read until it is first used, when it is split into lines. Each
// line points at its bytes (in the text as read, or in a string of its own
// once a write replaced it) and remembers its own line end, so that bytes()
// writes every untouched line back exactly, in blocks. Sections are found
// through a map of folded names, keys of a long section through an index
// built on first use: neither reading a large file nor a write session
// costs quadratic time.

#include "core/ini/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <deque>
#include <list>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/ini/ini_syntax.h"
#include "core/text/utf16.h"

namespace kae::ini {

namespace {

// A lone CR ends a line as LF and CR LF do (one more reason why CR is
// refused in written text).
enum class LineEnd : unsigned char { None, Lf, CrLf, Cr };

std::string_view lineEndText(LineEnd end) {
    switch (end) {
        case LineEnd::Lf: return "\n";
        case LineEnd::CrLf: return "\r\n";
        case LineEnd::Cr: return "\r";
        case LineEnd::None: break;
    }
    return {};
}

struct Line {
    const char* text;
    size_t size;
    LineKind kind;
    LineEnd end;
    bool endInText;  // its line end follows it in the file's text, as read

    std::string_view view() const { return {text, size}; }
    // A removed line keeps its place but holds no bytes at all; only the
    // last line of a file can otherwise lack a line end, and it is never empty.
    bool removed() const { return size == 0 && end == LineEnd::None; }
};

constexpr size_t kNone = size_t(-1);

// Sections up to this size are read without being split into lines until
// the first write to them.
constexpr size_t kRawScanBytes = 1024;

// Sections longer than this get a key index; shorter ones are scanned.
constexpr size_t kIndexedSectionLines = 16;

using KeyIndex = std::unordered_map<std::string, std::vector<size_t>>;

// Opening a file only finds its headers: a section is a range of the text
// as read until it is first used, when it is split into lines.
struct Section {
    std::string_view name;  // as spelled in the header, trimmed
    std::string_view bytes;  // its text as read, the header line first
    mutable std::unique_ptr<std::vector<Line>> lines;  // its lines, once split
    mutable std::unique_ptr<KeyIndex> keyIndex;
    size_t nextSameName = kNone;  // the next section of this name, in file order
    size_t firstOfName = kNone;   // the section of this name that reads and writes reach
    bool erased = false;
};

struct FoldedHash {
    size_t operator()(std::string_view name) const { return foldedHash(name); }
};
struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const { return equalsNoCase(a, b); }
};
struct NameChain {
    size_t first, last;  // sections of one name
};

// A name as a message shows it: control characters spelled out, so that a
// refused line break or NUL neither breaks nor ends the message.
std::string printable(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (static_cast<unsigned char>(c) < 0x20) out += std::string("\\x") + kHex[(c >> 4) & 0xF] + kHex[c & 0xF];
        else out += c;
    }
    return out;
}

// Which version of a file is on disk: a replace makes a new inode, a write in
// place moves the change times.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

std::atomic<size_t> parsedFiles{0};

// Files smaller than this are parsed at every open: it costs next to nothing.
constexpr off_t kSmallestKept = 64 * 1024;
// Parsed files kept for the next open.
constexpr size_t kMostKept = 4;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16leMark = "\xFF\xFE";

}  // namespace

struct IniFile::Impl {
    std::string path;
    // The version on disk this document equals while it is unmodified (after
    // the read or the last flush); none when it may not be kept for the next open.
    std::optional<FileIdentity> identity;
    TextEncoding encoding = TextEncoding::CodePage;
    std::string text;                 // the file as read, after its byte-order mark, as 8-bit text
    std::optional<char> oddByte;      // a stray last byte of a UTF-16 file, kept as it was
    LineEnd newLineEnd = LineEnd::CrLf;  // the file's first line end, for the lines we add
    std::deque<std::string> ownedText;   // text of written lines and names (a deque never moves them)
    std::vector<Section> sections;  // [0]: the lines before the first header; erased ones stay as gaps
    std::unordered_map<std::string_view, NameChain, FoldedHash, FoldedEqual> byName;
    bool modified = false;

    void load(std::string bytes);  // byte-order mark, decoding, parse
    class Kept;                    // documents closed unmodified, for the next open

    // Calls found(start, size, end) for every line of the text in [p, end).
    // The next LF is remembered, so that a file of lone CRs is not scanned
    // again for every line.
    template <typename Found>
    static void forEachLine(const char* p, const char* end, Found found) {
        const char* nextLf = nullptr;
        while (p < end) {
            if (nextLf < p) {
                nextLf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
                if (!nextLf) nextLf = end;
            }
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(nextLf - p)));
            const char* start = p;
            LineEnd ending;
            size_t size;
            if (cr && cr + 1 == nextLf && nextLf < end) {
                size = size_t(cr - start), ending = LineEnd::CrLf, p = nextLf + 1;
            } else if (cr) {
                size = size_t(cr - start), ending = LineEnd::Cr, p = cr + 1;
            } else if (nextLf < end) {
                size = size_t(nextLf - start), ending = LineEnd::Lf, p = nextLf + 1;
            } else {
                size = size_t(end - start), ending = LineEnd::None, p = end;
            }
            found(start, size, ending);
        }
    }

    // Only the headers are looked for: a header line starts with '[' (after
    // blanks), so the search jumps from one '[' to the next.
    void parse() {
        byName.reserve(text.size() / 128 + 16);
        sections.emplace_back();
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        const char* lf = static_cast<const char*>(std::memchr(begin, '\n', text.size()));
        const char* cr = static_cast<const char*>(std::memchr(begin, '\r', lf ? size_t(lf - begin) : text.size()));
        if (cr) newLineEnd = cr + 1 == lf ? LineEnd::CrLf : LineEnd::Cr;
        else if (lf) newLineEnd = LineEnd::Lf;

        const char* sectionStart = begin;
        for (const char* p = begin; p < end; ++p) {
            p = static_cast<const char*>(std::memchr(p, '[', size_t(end - p)));
            if (!p) break;
            const char* lineStart = p;
            while (lineStart > begin && isBlank(lineStart[-1])) --lineStart;
            if (lineStart > begin && lineStart[-1] != '\n' && lineStart[-1] != '\r') continue;
            const char* lineEnd = p;
            while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
            const std::string_view line(lineStart, size_t(lineEnd - lineStart));
            p = lineEnd - 1;  // no other '[' of this line starts one
            if (classifyLine(line) != LineKind::Header) continue;
            sections.back().bytes = std::string_view(sectionStart, size_t(lineStart - sectionStart));
            sectionStart = lineStart;
            sections.emplace_back().name = headerName(line);
            linkName(sections.size() - 1);
        }
        sections.back().bytes = std::string_view(sectionStart, size_t(end - sectionStart));
    }

    void linkName(size_t index) {
        auto [chain, added] = byName.try_emplace(sections[index].name, NameChain{index, index});
        sections[index].firstOfName = chain->second.first;
        if (!added) {
            sections[chain->second.last].nextSameName = index;
            chain->second.last = index;
        }
    }

    const std::vector<Line>& linesOf(const Section& section) const {
        if (!section.lines) {
            section.lines = std::make_unique<std::vector<Line>>();
            const char* begin = section.bytes.data();
            forEachLine(begin, begin + section.bytes.size(), [&](const char* start, size_t size, LineEnd ending) {
                const std::string_view line(start, size);
                section.lines->push_back(Line{start, size, classifyLine(line), ending, true});
            });
        }
        return *section.lines;
    }
    std::vector<Line>& editLines(Section& section) { return const_cast<std::vector<Line>&>(linesOf(section)); }

    Line ownLine(std::string lineText, LineKind kind) {
        ownedText.push_back(std::move(lineText));
        const std::string& stored = ownedText.back();
        return Line{stored.data(), stored.size(), kind, newLineEnd, false};
    }

    Section* findSection(std::string_view name) {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : &sections[it->second.first];
    }
    const Section* findSection(std::string_view name) const { return const_cast<Impl*>(this)->findSection(name); }

    std::optional<size_t> findKey(const Section& section, std::string_view key) const {
        const std::vector<Line>& lines = linesOf(section);
        if (lines.size() <= kIndexedSectionLines) {
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i].kind == LineKind::Key && equalsNoCase(splitKeyLine(lines[i].view()).name, key)) return i;
            return std::nullopt;
        }
        if (!section.keyIndex) {
            section.keyIndex = std::make_unique<KeyIndex>();
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i].kind == LineKind::Key)
                    (*section.keyIndex)[foldCase(splitKeyLine(lines[i].view()).name)].push_back(i);
        }
        auto it = section.keyIndex->find(foldCase(key));
        if (it == section.keyIndex->end()) return std::nullopt;
        return it->second.front();
    }

    // The text of a key's line, for reading. A short section nobody has
    // written to is read as it stands, without splitting it into lines: the
    // tree reads one key of every section of every file.
    std::optional<std::string_view> keyLineText(std::string_view sectionName, std::string_view key) const {
        const Section* found = findSection(trimBlanks(sectionName));
        if (!found) return std::nullopt;
        return keyLineIn(*found, trimBlanks(key));
    }

    std::optional<std::string_view> keyLineIn(const Section& section, std::string_view key) const {
        if (!section.lines && section.bytes.size() <= kRawScanBytes) {
            // Lines end at LF, CR LF or a lone CR, as when a section is split;
            // the next LF is remembered, as in forEachLine. A line whose first
            // visible character is not the key's first is no line of the key.
            const char* p = section.bytes.data();
            const char* const end = p + section.bytes.size();
            const char* nextLf = nullptr;
            auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
            while (p < end) {
                if (nextLf < p) {
                    nextLf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
                    if (!nextLf) nextLf = end;
                }
                const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(nextLf - p)));
                const char* lineEnd = cr ? cr : nextLf;
                const char* first = p;
                while (first < lineEnd && isBlank(*first)) ++first;
                const std::string_view line(p, size_t(lineEnd - p));
                if ((key.empty() || (first < lineEnd && lower(*first) == lower(key.front()))) &&
                    line.find('=') != std::string_view::npos && classifyLine(line) == LineKind::Key &&
                    equalsNoCase(splitKeyLine(line).name, key))
                    return line;
                p = lineEnd;
                if (p < end && *p == '\r') ++p;
                if (p < end && *p == '\n') ++p;  // LF alone, or the LF of CR LF
                if (p == lineEnd) break;
            }
            return std::nullopt;
        }
        auto index = findKey(section, key);
        if (!index) return std::nullopt;
        return linesOf(section)[*index].view();
    }

    const Line* findKeyLine(std::string_view section, std::string_view key) const {
        const Section* found = findSection(trimBlanks(section));
        if (!found) return nullptr;
        auto index = findKey(*found, trimBlanks(key));
        return index ? &linesOf(*found)[*index] : nullptr;
    }

    // The file's last line that holds bytes gets a line end when it has none.
    void endLastLine() {
        for (size_t s = sections.size(); s-- > 0;) {
            if (sections[s].erased) continue;
            const std::vector<Line>& lines = linesOf(sections[s]);
            for (size_t i = lines.size(); i-- > 0;) {
                if (lines[i].removed()) continue;
                if (lines[i].end == LineEnd::None) {
                    Line& last = editLines(sections[s])[i];
                    last.end = newLineEnd;
                    last.endInText = false;
                }
                return;
            }
        }
    }

    void appendSection(std::string_view name, std::string_view key, std::string_view value) {
        endLastLine();
        Section& section = sections.emplace_back();
        section.lines = std::make_unique<std::vector<Line>>();
        section.lines->push_back(ownLine("[" + std::string(name) + "]", LineKind::Header));
        section.lines->push_back(ownLine(std::string(key) + "=" + std::string(value), LineKind::Key));
        const std::string_view header = section.lines->front().view();
        section.name = header.substr(1, header.size() - 2);
        linkName(sections.size() - 1);
    }

    // A new key goes after the last non-blank line of its section (comments
    // included), before the blank lines that lead to the next header.
    void insertKey(Section& section, std::string_view key, std::string_view value) {
        std::vector<Line>& lines = editLines(section);
        size_t position = lines.size();
        while (position > 1 && lines[position - 1].kind == LineKind::Blank) --position;
        Line& previous = lines[position - 1];
        if (previous.end == LineEnd::None) previous.end = newLineEnd, previous.endInText = false;
        lines.insert(lines.begin() + long(position), ownLine(std::string(key) + "=" + std::string(value), LineKind::Key));
        // Only blank or removed lines follow the new one, so no indexed position moves.
        if (section.keyIndex) (*section.keyIndex)[foldCase(key)].push_back(position);
    }

    [[noreturn]] void refuse(std::string_view section, std::string_view key, const std::string& problem) const {
        std::string what = key.empty() ? "section [" + printable(section) + "]"
                                       : "key '" + printable(key) + "' of section [" + printable(section) + "]";
        throw UserError("cannot write " + what + " in " + path + ": " + problem);
    }

    void checkWritable(std::string_view section, std::string_view key, std::string_view value) const {
        if (std::string problem = sectionNameProblem(section); !problem.empty()) refuse(section, {}, problem);
        if (std::string problem = keyNameProblem(key); !problem.empty()) refuse(section, key, problem);
        if (std::string problem = valueProblem(value); !problem.empty()) refuse(section, key, problem);
        if (encoding == TextEncoding::Utf16le) {
            for (std::string_view part : {section, key, value})
                if (!utf8ToUtf16le(part)) refuse(section, key, "the text is not UTF-8, which a UTF-16 file needs");
        }
    }

    // Untouched lines and sections lie one after another in the text as
    // read: runs of them are copied as one block.
    std::string body() const {
        std::string out;
        out.reserve(text.size() + 64 * ownedText.size());
        const char* runStart = nullptr;
        const char* runEnd = nullptr;
        auto copy = [&](const char* start, size_t size) {
            if (runStart && start == runEnd) {
                runEnd += size;
                return;
            }
            if (runStart) out.append(runStart, runEnd);
            runStart = start, runEnd = start + size;
        };
        for (const Section& section : sections) {
            if (section.erased) continue;
            if (!section.lines) {
                copy(section.bytes.data(), section.bytes.size());
                continue;
            }
            for (const Line& line : *section.lines) {
                std::string_view ending = lineEndText(line.end);
                if (line.endInText) {
                    copy(line.text, line.size + ending.size());
                    continue;
                }
                if (runStart) out.append(runStart, runEnd);
                runStart = runEnd = nullptr;
                out.append(line.text, line.size);
                out.append(ending);
            }
        }
        if (runStart) out.append(runStart, runEnd);
        return out;
    }
};

// A write session parses its file once: the stamp, the page's write, the
// look-ups of the code page and the next load each open the file anew. So a
// document closed unmodified is kept, and an open of the same path finds it
// while the file on disk is still the version it equals (checked by inode,
// size and change times). A file read within the last two seconds is not
// kept: a write in place within the same tick of the file system's clock
// would not show in its times. Files this process replaced are kept, as
// their inode is new.
class IniFile::Impl::Kept {
public:
    static Kept& instance() {
        static Kept kept;
        return kept;
    }
    std::unique_ptr<Impl> take(const std::string& path, const FileIdentity& identity) {
        std::lock_guard lock(mutex_);
        for (auto it = files_.begin(); it != files_.end(); ++it)
            if ((*it)->path == path) {
                std::unique_ptr<Impl> found = std::move(*it);
                files_.erase(it);
                if (found->identity == identity) return found;
                return nullptr;
            }
        return nullptr;
    }
    void give(std::unique_ptr<Impl> impl) {
        std::lock_guard lock(mutex_);
        for (auto it = files_.begin(); it != files_.end(); ++it)
            if ((*it)->path == impl->path) {
                files_.erase(it);
                break;
            }
        files_.push_front(std::move(impl));
        if (files_.size() > kMostKept) files_.pop_back();
    }

private:
    std::mutex mutex_;
    std::list<std::unique_ptr<Impl>> files_;  // the most recently closed first
};

void IniFile::Impl::load(std::string bytes) {
    if (std::string_view(bytes).substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        encoding = TextEncoding::Utf8;
        bytes.erase(0, kUtf8Mark.size());
        text = std::move(bytes);
    } else if (std::string_view(bytes).substr(0, kUtf16leMark.size()) == kUtf16leMark) {
        encoding = TextEncoding::Utf16le;
        text = utf16leToUtf8(std::string_view(bytes).substr(kUtf16leMark.size()), oddByte);
    } else {
        text = std::move(bytes);
    }
    parse();
}

IniFile::IniFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

IniFile::IniFile(std::string path) {
    const std::optional<FileIdentity> identity = identityOf(path);
    if (identity && identity->size >= kSmallestKept) {
        impl_ = Impl::Kept::instance().take(path, *identity);
        if (impl_) return;
    }
    impl_ = std::make_unique<Impl>();
    impl_->path = std::move(path);
    impl_->load(readFileIfExists(impl_->path).value_or(std::string()));
    ++parsedFiles;
    // Read before the bytes, the identity is never newer than they are.
    if (identity && identity->size >= kSmallestKept && std::time(nullptr) - identity->modified.tv_sec > 2)
        impl_->identity = identity;
}

IniFile IniFile::fromBytes(std::string path, std::string_view bytes) {
    auto impl = std::make_unique<Impl>();
    impl->path = std::move(path);
    impl->load(std::string(bytes));
    return IniFile(std::move(impl));
}

IniFile::~IniFile() {
    if (!impl_ || impl_->modified || !impl_->identity) return;
    try {
        Impl::Kept::instance().give(std::move(impl_));
    } catch (...) {
        // Not kept: the next open parses the file.
    }
}
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

const std::string& IniFile::path() const { return impl_->path; }
TextEncoding IniFile::encoding() const { return impl_->encoding; }

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    std::optional<std::string_view> line = impl_->keyLineText(section, key);
    if (!line) return std::nullopt;
    return std::string(storedValue(splitKeyLine(*line).rawValue));
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const {
    std::optional<std::string> found = value(section, key);
    return found ? *found : std::string(defaultText(fallback));
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
    std::optional<std::string> found = value(section, key);
    if (!found) return fallback;
    return parseStoredInteger(*found).value_or(fallback);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::hasSection(std::string_view section) const {
    return impl_->findSection(trimBlanks(section)) != nullptr;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
    return impl_->findKeyLine(section, key) != nullptr;
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> names;
    names.reserve(impl_->sections.size());
    for (size_t i = 1; i < impl_->sections.size(); ++i)
        if (!impl_->sections[i].erased) names.emplace_back(impl_->sections[i].name);
    return names;
}

std::vector<IniFile::SectionValue> IniFile::sectionsWithValue(std::string_view key) const {
    std::vector<SectionValue> out;
    out.reserve(impl_->sections.size());
    key = trimBlanks(key);
    for (size_t i = 1; i < impl_->sections.size(); ++i) {
        const Section& section = impl_->sections[i];
        if (section.erased) continue;
        const Section& reached = section.firstOfName < impl_->sections.size() ? impl_->sections[section.firstOfName] : section;
        std::optional<std::string_view> line = impl_->keyLineIn(reached, key);
        out.push_back({std::string(section.name),
                       line ? std::optional<std::string>(storedValue(splitKeyLine(*line).rawValue)) : std::nullopt});
    }
    return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* found = impl_->findSection(trimBlanks(section)))
        for (const Line& line : impl_->linesOf(*found))
            if (line.kind == LineKind::Key) names.emplace_back(splitKeyLine(line.view()).name);
    return names;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    value = trimBlanks(value);
    impl_->checkWritable(section, key, value);
    Section* found = impl_->findSection(section);
    if (!found) {
        impl_->appendSection(section, key, value);
        impl_->modified = true;
        return;
    }
    std::optional<size_t> index = impl_->findKey(*found, key);
    if (!index) {
        impl_->insertKey(*found, key, value);
        impl_->modified = true;
        return;
    }
    const KeyParts parts = splitKeyLine(impl_->linesOf(*found)[*index].view());
    // Stored as given or read back as given: rewriting could only lose bytes.
    if (parts.rawValue == value || storedValue(parts.rawValue) == value) return;
    Line& line = impl_->editLines(*found)[*index];
    const LineEnd end = line.end;
    line = impl_->ownLine(std::string(parts.name) + "=" + std::string(value), LineKind::Key);
    line.end = end;
    impl_->modified = true;
}

void IniFile::writeInteger(std::string_view section, std::string_view key, long long value) {
    if (std::optional<std::string> stored = this->value(section, key)) {
        std::optional<int> read = parseStoredInteger(*stored);
        if (read && uint32_t(*read) == uint32_t(uint64_t(value))) return;
    }
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

void IniFile::deleteKey(std::string_view section, std::string_view key) {
    key = trimBlanks(key);
    Section* found = impl_->findSection(trimBlanks(section));
    if (!found) return;
    std::optional<size_t> index = impl_->findKey(*found, key);
    if (!index) return;
    impl_->editLines(*found)[*index] = Line{"", 0, LineKind::Blank, LineEnd::None, false};
    if (found->keyIndex) {
        auto entry = found->keyIndex->find(foldCase(key));
        entry->second.erase(entry->second.begin());
        if (entry->second.empty()) found->keyIndex->erase(entry);
    }
    impl_->modified = true;
}

// The header and every line up to the next header go, so comments just above
// the next header go too (they belong to this section); comments above this
// header stay with the section before.
void IniFile::eraseSection(std::string_view section) {
    auto chain = impl_->byName.find(trimBlanks(section));
    if (chain == impl_->byName.end()) return;
    Section& doomed = impl_->sections[chain->second.first];
    doomed.erased = true;
    if (doomed.nextSameName == kNone) {
        impl_->byName.erase(chain);
    } else {
        chain->second.first = doomed.nextSameName;
        for (size_t i = doomed.nextSameName; i != kNone; i = impl_->sections[i].nextSameName)
            impl_->sections[i].firstOfName = doomed.nextSameName;
    }
    impl_->modified = true;
}

bool IniFile::isModified() const { return impl_->modified; }

void IniFile::flush() {
    if (!impl_->modified) return;
    impl_->identity.reset();
    replaceFileAtomically(impl_->path, bytes());
    impl_->modified = false;
    if (std::optional<FileIdentity> identity = identityOf(impl_->path); identity && identity->size >= kSmallestKept)
        impl_->identity = identity;
}

std::string IniFile::bytes() const {
    std::string body = impl_->body();
    switch (impl_->encoding) {
        case TextEncoding::CodePage: return body;
        case TextEncoding::Utf8: return std::string(kUtf8Mark) + body;
        case TextEncoding::Utf16le: {
            // Every line is valid by construction: decoded from the file or checked when written.
            std::optional<std::string> units = utf8ToUtf16le(body);
            if (!units) throw std::logic_error("UTF-16 text of " + impl_->path + " does not convert back");
            std::string out = std::string(kUtf16leMark) + *units;
            if (impl_->oddByte) out += *impl_->oddByte;
            return out;
        }
    }
    return body;
}

size_t parsedFileCount() { return parsedFiles; }

TextEncoding encodingOfFile(const std::string& path) {
    char start[3] = {};
    ssize_t got = -1;
    if (int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd >= 0) {
        got = ::read(fd, start, sizeof start);
        ::close(fd);
    }
    const std::string_view bytes(start, got > 0 ? size_t(got) : 0);
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) return TextEncoding::Utf8;
    if (bytes.substr(0, kUtf16leMark.size()) == kUtf16leMark) return TextEncoding::Utf16le;
    return TextEncoding::CodePage;
}

void update(const std::string& path, const std::function<void(IniFile&)>& edits) {
    IniFile file(path);
    try {
        edits(file);
    } catch (...) {
        // What was written before the failure is kept, as an apply promises;
        // the edit's own error is the one reported, even if this flush fails.
        try {
            file.flush();
        } catch (...) {
        }
        throw;
    }
    file.flush();
}

}  // namespace kae::ini
