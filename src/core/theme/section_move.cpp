/*
 * Moves or copies one section of an INI-style file into another file, or to another place in the
 * same one. The bytes are decoded to lines that keep their own line ends, the lines are cut and
 * inserted, and the result is encoded again, so untouched lines keep their text. moveSectionBytes
 * does this purely in memory and returns the new contents. moveSection reads the files, calls it,
 * and writes the target before the source, restoring the target if the second write fails.
 */
#include "core/theme/section_move.h"

#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/ini/ini_syntax.h"
#include "core/text/utf16.h"
#include "core/theme/theme_files.h"

namespace kae::theme {

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16leMark = "\xFF\xFE";

// The text of a line without its line end.
std::string_view content(const std::string& line) {
    // The views returned here and by ending point into the line, so they go stale once that string
    // changes or moves.
    std::string_view view(line);
    while (!view.empty() && (view.back() == '\n' || view.back() == '\r')) view.remove_suffix(1);
    return view;
}
std::string_view ending(const std::string& line) { return std::string_view(line).substr(content(line).size()); }

bool isAscii(const std::vector<std::string>& lines, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i)
        for (unsigned char c : lines[i])
            if (c >= 0x80) return false;
    return true;
}
}  // namespace

IniLines IniLines::decode(std::string_view bytes) {
    IniLines file;
    std::string text;
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        file.encoding = ini::TextEncoding::Utf8;
        text = std::string(bytes.substr(kUtf8Mark.size()));
    } else if (bytes.substr(0, kUtf16leMark.size()) == kUtf16leMark) {
        file.encoding = ini::TextEncoding::Utf16le;
        // A trailing byte that forms no whole UTF-16 unit is kept in oddByte, and encode puts it
        // back at the end.
        text = ini::utf16leToUtf8(bytes.substr(kUtf16leMark.size()), file.oddByte);
    } else {
        text = std::string(bytes);
    }
    // Lines end at LF, CR LF or a lone CR, as the INI store splits them.
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // CR LF is taken as one end by stepping onto the LF. "[a]\r\nx=1\ny" gives the lines
        // "[a]\r\n", "x=1\n" and "y"; the last has no end and is added after the loop.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        else if (text[i] != '\r' && text[i] != '\n') continue;
        file.lines.push_back(text.substr(start, i + 1 - start));
        start = i + 1;
    }
    if (start < text.size()) file.lines.push_back(text.substr(start));
    return file;
}

std::string IniLines::encode() const {
    std::string body;
    for (const std::string& line : lines) body += line;
    switch (encoding) {
        case ini::TextEncoding::CodePage: return body;
        case ini::TextEncoding::Utf8: return std::string(kUtf8Mark) + body;
        case ini::TextEncoding::Utf16le: {
            // Both Unicode encodings are held as UTF-8 in memory, so only this case converts and
            // can fail.
            std::optional<std::string> units = ini::utf8ToUtf16le(body);
            if (!units) throw UserError("The text cannot be stored in a UTF-16 file: it is not UTF-8.");
            std::string out = std::string(kUtf16leMark) + *units;
            if (oddByte) out += *oddByte;
            return out;
        }
    }
    return body;
}

int IniLines::findHeader(std::string_view section) const {
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = content(lines[i]);
        // With several headers of the same name, the first one wins.
        if (ini::classifyLine(line) == ini::LineKind::Header && ini::equalsNoCase(ini::headerName(line), section))
            return int(i);
    }
    return -1;
}

size_t IniLines::blockEnd(size_t header) const {
    // The block runs up to the next header, so blank lines and comments standing before that
    // header belong to this section and move with it. For the last section the end is the line
    // count.
    size_t end = header + 1;
    while (end < lines.size() && ini::classifyLine(content(lines[end])) != ini::LineKind::Header) ++end;
    return end;
}

std::string IniLines::lineEnd() const {
    for (const std::string& line : lines) {
        std::string_view end = ending(line);
        if (!end.empty()) return std::string(end);
    }
    return "\r\n";
}

std::optional<SectionMove> moveSectionBytes(std::string_view targetBytes, const std::string* source,
                                            std::string_view before, bool erase, std::string_view section,
                                            std::string_view wantedName) {
    IniLines target = IniLines::decode(targetBytes);
    // A null source means both are the same file; from is then a separate copy of target, and the
    // cut below has to be carried back.
    IniLines from = source ? IniLines::decode(*source) : target;
    int header = from.findHeader(section);
    if (header < 0) return std::nullopt;
    const size_t begin = size_t(header), end = from.blockEnd(begin);
    std::vector<std::string> block(from.lines.begin() + long(begin), from.lines.begin() + long(end));

    if (source && target.lines.empty() && target.encoding == ini::TextEncoding::CodePage)
        target.encoding = from.encoding;  // a new file takes the encoding of what comes into it
    // UTF-8 and UTF-16 lines share one form in memory and mix freely. Code-page bytes mean
    // something else there, so they may cross only when the whole block is ASCII.
    const bool sameText = from.encoding == target.encoding ||
                          (from.encoding != ini::TextEncoding::CodePage && target.encoding != ini::TextEncoding::CodePage);
    if (!sameText && !isAscii(from.lines, begin, end))
        throw UserError("The section [" + std::string(section) +
                        "] holds text that cannot be moved between a file in a Windows code page and a Unicode file.");

    SectionMove move;
    if (erase) {
        from.lines.erase(from.lines.begin() + long(begin), from.lines.begin() + long(end));
        // In a move within one file, the shortened copy becomes the target before names and places
        // are looked up. The section's own old name is then free, and line positions already allow
        // for the cut.
        if (source) move.source = from.encode();
        else target = from;
    }

    // The final name: the wanted one when free, else the first free with a suffix.
    const std::string wanted(wantedName.empty() ? section : wantedName);
    move.finalName = wanted;
    // If "clock" and "clock_1" are taken, the result is "clock_2". A copy within the same file
    // under its own name finds itself and gets a suffix.
    for (int n = 1; target.findHeader(move.finalName) >= 0; ++n) move.finalName = wanted + "_" + std::to_string(n);
    // The header is rebuilt only when the name differs, case included; otherwise its line stays
    // exactly as it was.
    if (ini::headerName(content(block.front())) != move.finalName)
        block.front() = "[" + move.finalName + "]" + std::string(ending(block.front()));

    // The place: the end, the very start, or before a section's header.
    size_t at = target.lines.size();
    if (before == kFileStart) at = 0;
    else if (!before.empty())
        if (int place = target.findHeader(before); place >= 0) at = size_t(place);
    const std::string newLine = target.lines.empty() ? from.lineEnd() : target.lineEnd();
    // Without these two ends, a last line "x=1" would run into the next header as "x=1[clock]",
    // and that section would be lost.
    if (at > 0 && ending(target.lines[at - 1]).empty()) target.lines[at - 1] += newLine;
    if (at < target.lines.size() && ending(block.back()).empty()) block.back() += newLine;
    target.lines.insert(target.lines.begin() + long(at), block.begin(), block.end());
    move.target = target.encode();
    return move;
}

std::optional<std::string> moveSection(const std::string& themePath, const std::string& targetOwner,
                                       const std::string& sourceOwner, std::string_view before, bool erase,
                                       const std::string& section, std::string_view wantedName) {
    const std::string targetPath = objectFilePath(themePath, targetOwner);
    const std::string sourcePath = objectFilePath(themePath, sourceOwner);
    const bool sameFile = ini::equalsNoCase(targetOwner, sourceOwner);
    std::optional<std::string> sourceBytes = ini::readFileIfExists(sourcePath);
    if (!sourceBytes) return std::nullopt;
    // A missing target is no error: it counts as empty, and the write below creates it.
    std::optional<std::string> targetBytes = sameFile ? sourceBytes : ini::readFileIfExists(targetPath);
    std::optional<SectionMove> move = moveSectionBytes(targetBytes.value_or(std::string()),
                                                       sameFile ? nullptr : &*sourceBytes, before, erase, section,
                                                       wantedName);
    if (!move) return std::nullopt;
    // The target goes first, so an interruption between the two writes leaves the section in both
    // files rather than in neither.
    ini::replaceFileAtomically(targetPath, move->target);
    // There is no new source text for a copy or for a move within one file, so one write is
    // enough.
    if (!move->source) return move->finalName;
    try {
        ini::replaceFileAtomically(sourcePath, *move->source);
    } catch (const FileError& e) {
        // The section must not stay in both files: the target goes back as it was.
        std::string outcome = " The section was not moved: " + targetPath + " is as it was.";
        try {
            // A target that did not exist before is removed again instead of being left behind.
            if (targetBytes) ini::replaceFileAtomically(targetPath, *targetBytes);
            else ini::removeFile(targetPath);
        } catch (const FileError& second) {
            outcome = " " + targetPath + " could not be put back either, so [" + move->finalName +
                      "] is in both files: " + second.what();
        }
        throw FileError(std::string(e.what()) + outcome);
    }
    return move->finalName;
}

}  // namespace kae::theme
