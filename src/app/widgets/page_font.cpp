/*
 * Converts one font value between Qt's QFont, the ini keys of a section and a short summary line.
 * Both readers reset the whole value before reading, so nothing of an earlier font survives except
 * the colour in the theme-wide reader. choosePageFont() makes a round trip: toQFont() presets the
 * dialog and takeQFont() stores the answer.
 */
#include "app/widgets/page_font.h"

#include "app/dialogs.h"
#include "app/page_binding.h"
#include "core/theme/encodings.h"
#include "core/files/theme_folder.h"
#include "core/theme/page_values.h"

namespace kae::app {

QFont PageFont::toQFont() const {
    QFont f(name);
    // QFont accepts only point sizes above zero, so a stored 0 or -3 is shown as 8 while the
    // stored size itself stays.
    f.setPointSize(size > 0 ? size : 8);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    return f;
}

void PageFont::takeQFont(const QFont& f) {
    name = f.family();
    // pointSize() is -1 for a font whose size is set in pixels; the old size then stays.
    if (f.pointSize() > 0) size = f.pointSize();
    bold = f.bold();
    italic = f.italic();
    underline = f.underline();
    strikeOut = f.strikeOut();
}

QString PageFont::summary() const {
    return QString::fromStdString(theme::fontSummary(name.toStdString(), size, {bold, italic}));
}

void PageFont::readKeys(const ini::IniFile& file, std::string_view section, const TextCodec& codec) {
    *this = PageFont{};
    if (auto v = file.value(section, "fontname")) name = codec.decode(*v);
    size = file.readInteger(section, "fontsize", size);
    colour = uint32_t(file.readInteger(section, "fontcolor1", int(colour)));
    if (auto v = file.value(section, "fontstyle")) {
        std::string letter = theme::toLowerAscii(*v);
        // Compared in lower case, so "B" counts as "b"; other text leaves the normal style of the
        // reset.
        if (letter == "n" || letter == "b" || letter == "i" || letter == "z") {
            theme::FontStyle style = theme::objectFontStyleFromLetter(letter);
            bold = style.bold;
            italic = style.italic;
            underline = strikeOut = false;
        }
    }
}

void PageFont::readThemeKeys(const ini::IniFile& file, std::string_view section, const TextCodec& codec) {
    // The reset would turn the colour black, so it is carried across.
    const uint32_t kept = colour;
    *this = PageFont{};
    colour = kept;
    name = codec.decode(file.readString(section, "fontname", "MS Sans Serif"));
    size = file.readInteger(section, "fontsize", 8);
    std::string word = theme::toLowerAscii(file.readString(section, "fontstyle", "normal"));
    if (word == "normal" || word == "bold" || word == "italic" || word == "bolditalic") {
        theme::FontStyle style = theme::themeFontStyleFromWord(word);
        bold = style.bold;
        italic = style.italic;
    }
}

bool choosePageFont(Dialogs& dialogs, QWidget* parent, PageFont& font) {
    std::optional<QFont> chosen = dialogs.chooseFont(parent, font.toQFont());
    if (!chosen) return false;
    font.takeQFont(*chosen);
    return true;
}

}  // namespace kae::app
