#pragma once
// The text of a text block: kept in its section as lines each followed by
// '%', or in a text file of its own. Lines are bytes in the theme's code page;
// '%', CR and LF are the same byte in every code page a theme may use, so the
// rules below work on any of them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kae::theme {

// "text" as stored: each piece before a '%' is a line, and a non-empty piece
// after the last '%' is the last line ("a%b%" and "a%b" are both a, b; "" is
// no line at all; "%" is one empty line).
std::vector<std::string> textBlockLines(std::string_view stored);
// Every line followed by '%'; no lines give the empty text.
std::string storedTextBlock(std::span<const std::string> lines);
// A line holding '%' would come back as two lines, so the section cannot keep it.
bool fitsTextBlockSection(std::span<const std::string> lines);

// The lines of an editor's text, split at '\n' (the editor ends its lines
// with nothing else).
// A line break at the very end only ends the last line: "a\nb\n" is a, b,
// and "a\n\n" is a and one empty line. The empty text is no line.
std::vector<std::string> editorLines(std::string_view text);
// The editor's text for lines, so that editorLines gives them back: the
// lines joined by '\n', with one more '\n' when the last line is empty.
std::string editorText(std::span<const std::string> lines);

// How a text file writes its lines, taken from the file that was read so
// that lines saved unchanged give the same bytes back. New files end every
// line in CR LF, as the shell's own files do.
struct TextFileForm {
    std::string lineEnd = "\r\n";
    bool lastLineEnded = true;  // the last line has a line end after it
    bool utf8Mark = false;      // the file starts with the UTF-8 byte-order mark
    friend bool operator==(const TextFileForm&, const TextFileForm&) = default;
};

struct TextFileLines {
    std::vector<std::string> lines;
    TextFileForm form;
};

// Lines end at CR LF, LF or CR; the first line end of the file is the form's.
// A byte-order mark is taken off the first line.
TextFileLines splitTextFile(std::string_view bytes);
std::string joinTextFile(const TextFileLines& file);

// The file a text block's "filename" names: a name without a folder lies in
// the theme folder (found whatever the case of its letters), a relative name
// with folders below the theme folder, a full path stands as it is. For
// reading nullopt when no such file exists; for writing the path to create,
// and OutsideWriteError naming the stored name when it leads outside the
// theme folder (such a file is read, never written).
std::optional<std::string> textFileToRead(std::string_view themePath, std::string_view storedName);
std::string textFileToWrite(std::string_view themePath, std::string_view storedName);

// nullopt when the file does not exist; FileError with the platform's text
// when it exists but cannot be read.
std::optional<TextFileLines> readTextFile(const std::string& path);
// Replaces the file atomically; FileError with the platform's text.
void writeTextFile(const std::string& path, const TextFileLines& file);

}  // namespace kae::theme
