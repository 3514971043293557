#pragma once
// The page font: one font value (name, size, colour, style) that the font
// chooser holds. The object loader reads it from an object's font keys; the
// pages that store a font write the keys back from it.

#include <QFont>
#include <QString>
#include <cstdint>
#include <string>

#include "core/ini/ini_file.h"

class QWidget;

namespace kae::app {

class Dialogs;
class TextCodec;

struct PageFont {
    QString name = QStringLiteral("Arial");
    int size = 8;          // points
    uint32_t colour = 0;   // 0x00BBGGRR
    bool bold = false, italic = false, underline = false, strikeOut = false;

    QFont toQFont() const;
    void takeQFont(const QFont& font);  // name, size and style; the colour stays
    // "  Arial, 8, bold"
    QString summary() const;

    // "fontname", "fontsize", "fontcolor1" and the style letter of "fontstyle"
    // (a letter other than n, b, i, z leaves the style as it was). Absent
    // keys keep what the font had.
    void readKeys(const ini::IniFile& file, std::string_view section, const TextCodec& codec);
    // The font keys; "fontstyle" is left unwritten for a style with underline
    // or strike-out, which no letter stands for.
    void writeName(ini::IniFile& file, std::string_view section, const TextCodec& codec) const;
    void writeSize(ini::IniFile& file, std::string_view section) const;
    void writeStyle(ini::IniFile& file, std::string_view section) const;
};

// The font chooser of the "T" buttons: preset with the page font; true when
// the user chose one (then the page font holds it).
bool choosePageFont(Dialogs& dialogs, QWidget* parent, PageFont& font);

}  // namespace kae::app
