#pragma once
// The private-profile INI store. It behaves as the Windows API the shell uses
// reads the same files (names without case, one pair of enclosing quotes
// stripped, new keys at the end of their section, ...), except where that API
// loses data: values are never cut and the section list has no size limit.
// Bytes that no write touches stay exactly as they were.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kae::ini {

// How a file's text is stored. CodePage files hold bytes of a Windows code
// page, returned and written as they are; Utf8 (byte-order mark EF BB BF) and
// Utf16le (FF FE) files are read and written as UTF-8 strings and saved back in
// their own encoding.
enum class TextEncoding { CodePage, Utf8, Utf16le };

class IniFile {
public:
    // Reads the file; a file that does not exist is an empty document (the
    // first flush creates it). Throws FileError when it exists but cannot be read.
    explicit IniFile(std::string path);
    // A document parsed from bytes in memory; path() names it in messages and
    // is where flush() would write it.
    static IniFile fromBytes(std::string path, std::string_view bytes);
    ~IniFile();
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;

    const std::string& path() const;
    TextEncoding encoding() const;

    // The value as the shell reads it, or nullopt when the section or key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // A missing key gives the fallback less its trailing spaces and one pair
    // of enclosing quotes (see defaultText).
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    // Decimal with an optional sign, or a lower-case 0x and hex digits;
    // anything else gives the fallback. Numbers beyond 32 bits wrap modulo
    // 2^32 (4294967295 and 0xFFFFFFFF are -1).
    int readInteger(std::string_view section, std::string_view key, int fallback) const;
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;  // any non-zero integer is true

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    std::vector<std::string> sections() const;                       // file order, duplicates included
    std::vector<std::string> keys(std::string_view section) const;   // of the first section of that name
    // Every section in file order (duplicates included) with the value of
    // `key` as a read of that section name gives it: one pass for the tree,
    // which reads the type of every section of every file.
    struct SectionValue {
        std::string section;
        std::optional<std::string> value;
    };
    std::vector<SectionValue> sectionsWithValue(std::string_view key) const;

    // Throws UserError for a value or name holding CR, LF or NUL, a key name
    // holding '=' or starting with '[' or ';' (and, in a UTF-16 file, text that
    // is not UTF-8). Names and the value are trimmed of blanks (space, tab, ^Z).
    // Writing the stored value changes nothing.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    // An integer equal, modulo 2^32, to the one the stored text reads as
    // ("0x1F" for 31, "-1" for 4294967295) changes nothing: the shell reads
    // both alike, and the author's spelling stays.
    void writeInteger(std::string_view section, std::string_view key, long long value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void deleteKey(std::string_view section, std::string_view key);
    void eraseSection(std::string_view section);

    bool isModified() const;
    // Replaces the file atomically (temporary file in the same folder, fsync,
    // rename) when anything changed; does nothing otherwise. Throws FileError.
    void flush();

    // The whole text as it would be written (for tests and tools).
    std::string bytes() const;

private:
    struct Impl;
    explicit IniFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The encoding of a file from its byte-order mark (CodePage when it has
// none or does not exist): what a page needs to encode a text for the file
// without opening it a second time while its write session holds it.
TextEncoding encodingOfFile(const std::string& path);

// How many times this process has parsed a file it opened by path. An open
// of a file of 64 KB or more that this process closed unmodified, and that
// is still that version on disk, takes the parsed document back instead
// (see IniFile::Impl::Kept): a write session parses its file once.
size_t parsedFileCount();

// One write session: opens the file, runs the edits, flushes once. When the
// edits throw, what they wrote before is still flushed, then the error goes on.
void update(const std::string& path, const std::function<void(IniFile&)>& edits);

}  // namespace kae::ini
