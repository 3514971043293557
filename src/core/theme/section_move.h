#pragma once
// Moving an object's section from one INI file into another (or to another
// place of its own file) on the bytes: the block of the section (its header
// and every line up to the next header) goes across exactly as it was, line
// ends and all, and every other byte of both files stays. Reordering, moving
// by drag and drop, pasting and renaming all go through here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini/ini_file.h"

namespace kae::theme {

// The text of an INI file as lines, each with its own line end (LF, CR LF,
// a lone CR, or none on the last line). A UTF-16 file is held as UTF-8 and
// written back as UTF-16 with its mark; other files are held as they are.
struct IniLines {
    ini::TextEncoding encoding = ini::TextEncoding::CodePage;
    std::vector<std::string> lines;
    std::optional<char> oddByte;  // a stray last byte of a UTF-16 file

    static IniLines decode(std::string_view bytes);
    std::string encode() const;
    // The index of the first header line naming `section` (without regard to
    // case), or -1. Only header lines count: a value that holds "[name]" does not.
    int findHeader(std::string_view section) const;
    // The end (one past the last line) of the block whose header is at `header`.
    size_t blockEnd(size_t header) const;
    // The line end of the file's first line, for the lines put into it.
    std::string lineEnd() const;
};

// Where the block goes: after every line, before every line (ahead of the
// root section too), or before the header of a section (at the end when the
// file has none of that name).
inline constexpr std::string_view kFileStart = "%%%";

struct SectionMove {
    std::string finalName;
    std::string target;                 // the target's new bytes
    std::optional<std::string> source;  // the source's new bytes, when it is another file and the block was cut
};

// The move on bytes. `source` null: the target is the source file. `before`
// is empty (end), kFileStart, or a section name. `wantedName` (empty: the
// section's own) is the name the block gets when the target has no section of
// that name, else the first free of wantedName_1, wantedName_2, ...
// Nullopt when the source has no such section. Throws UserError when the
// block cannot be written in the target's encoding (text beyond ASCII
// between a code-page file and a Unicode one).
std::optional<SectionMove> moveSectionBytes(std::string_view targetBytes, const std::string* source,
                                            std::string_view before, bool erase, std::string_view section,
                                            std::string_view wantedName = {});

// The move on the theme's files: themePath + owner + ".ini" for both owners.
// Each file is replaced atomically, the target first; when the source then
// cannot be written the target is put back, so the object is never in both
// files nor in neither. Returns the final name, or nullopt (nothing written)
// when the source has no such section. Throws FileError naming the file.
std::optional<std::string> moveSection(const std::string& themePath, const std::string& targetOwner,
                                       const std::string& sourceOwner, std::string_view before, bool erase,
                                       const std::string& section, std::string_view wantedName = {});

}  // namespace kae::theme
