/*
 * Converts a text block between its stored forms and the editor: the '%'-ended text of a section,
 * the '\n' text of the editor and the bytes of a text file. A vector of lines is the common middle
 * form, with one function to split and one to join for each format. File access is separate: a
 * stored name is first resolved to a path for reading or writing, then readTextFile or
 * writeTextFile moves the bytes, with the TextFileForm travelling beside the lines.
 */
#include "core/theme/text_block.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/files/atomic_file.h"
#include "core/files/theme_jail.h"
#include "core/files/theme_folder.h"

namespace kae::theme {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string withSlashes(std::string_view name) {
    std::string out(name);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

}  // namespace

std::vector<std::string> textBlockLines(std::string_view stored) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each search starts just behind the last mark, so neighbouring marks give an empty line:
    // "a%%b" is a, an empty line and b.
    for (size_t mark = stored.find('%'); mark != std::string_view::npos; mark = stored.find('%', start)) {
        lines.emplace_back(stored.substr(start, mark - start));
        start = mark + 1;
    }
    // Without this test a text ending in '%' would gain an empty line at its end.
    if (start < stored.size()) lines.emplace_back(stored.substr(start));
    return lines;
}

std::string storedTextBlock(std::span<const std::string> lines) {
    std::string out;
    for (const std::string& line : lines) out += line + '%';
    return out;
}

// Ask this before storedTextBlock, which writes a '%' inside a line unchanged.
bool fitsTextBlockSection(std::span<const std::string> lines) {
    return std::none_of(lines.begin(), lines.end(),
                        [](const std::string& line) { return line.find('%') != std::string::npos; });
}

std::vector<std::string> editorLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // Going on would add 1 to npos, which wraps to 0 and starts over at the first line.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

std::string editorText(std::span<const std::string> lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    // One empty line joins to the empty text, which editorLines reads as no line at all; the extra
    // '\n' keeps it. Likewise a and an empty line become "a\n\n".
    if (!lines.empty() && lines.back().empty()) out += '\n';
    return out;
}

TextFileLines splitTextFile(std::string_view bytes) {
    TextFileLines file;
    if (bytes.starts_with(kUtf8Mark)) {
        file.form.utf8Mark = true;
        bytes.remove_prefix(kUtf8Mark.size());
    }
    bool formTaken = false;
    size_t start = 0;
    file.form.lastLineEnded = false;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            file.lines.emplace_back(bytes.substr(start));
            file.form.lastLineEnded = false;
            break;
        }
        file.lines.emplace_back(bytes.substr(start, end - start));
        // compare stops at the end of the bytes, so a CR as the very last byte is simply a line
        // end of length 1.
        size_t endLength = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        if (!formTaken) {
            file.form.lineEnd = std::string(bytes.substr(end, endLength));
            formTaken = true;
        }
        start = end + endLength;
        file.form.lastLineEnded = true;
    }
    if (file.lines.empty()) file.form.lastLineEnded = true;  // an empty file: new lines end as usual
    return file;
}

std::string joinTextFile(const TextFileLines& file) {
    std::string out = file.form.utf8Mark ? std::string(kUtf8Mark) : std::string();
    for (size_t i = 0; i < file.lines.size(); ++i) {
        out += file.lines[i];
        // Between two lines the line end is always written; only after the last one does the form
        // decide. With CR LF and lastLineEnded false, a and b give "a\r\nb".
        if (i + 1 < file.lines.size() || file.form.lastLineEnded) out += file.form.lineEnd;
    }
    return out;
}

std::optional<std::string> textFileToRead(std::string_view themePath, std::string_view storedName) {
    if (storedName.empty()) return std::nullopt;
    std::optional<std::string> found = resolveFile(themePath, storedName, true);
    if (!found) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*found, ec)) return std::nullopt;
    return found;
}

std::string textFileToWrite(std::string_view themePath, std::string_view storedName) {
    std::string path;
    // A leading backslash counts as a full path too, since withSlashes turns it into '/'.
    bool absolute = !storedName.empty() && (storedName.front() == '/' || storedName.front() == '\\');
    if (std::optional<std::string> found = resolveFile(themePath, storedName, true)) {
        path = *found;
    } else if (absolute) {
        path = withSlashes(storedName);
    } else {
        path = std::string(themePath);
        if (!path.empty() && path.back() != '/') path += '/';
        path += withSlashes(storedName);
    }
    // A name that climbs out of the theme or stands for a file elsewhere is
    // read, never written: the theme is not the user's to trust that far.
    std::string folder(themePath);
    // The closing slash makes the prefix test below stop at a folder boundary: "/themes/ab/x.txt"
    // does not pass as lying in "/themes/a".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // Works on the text of the path alone: "/t/../x.txt" becomes "/x.txt", which does not begin
    // with "/t/" and is refused. The folder itself is compared as passed in, so themePath has to
    // be in normal form already.
    const std::string normal = std::filesystem::path(path).lexically_normal().string();
    if (normal.compare(0, folder.size(), folder) != 0)
        throw ini::OutsideWriteError("Refused to write " + std::string(storedName) + ": it leads to " + normal +
                                     ", outside the theme folder " + folder + ".");
    return path;
}

std::optional<TextFileLines> readTextFile(const std::string& path) {
    std::optional<std::string> bytes = ini::readFileIfExists(path);
    if (!bytes) return std::nullopt;
    return splitTextFile(*bytes);
}

void writeTextFile(const std::string& path, const TextFileLines& file) {
    ini::replaceFileAtomically(path, joinTextFile(file));
}

}  // namespace kae::theme
