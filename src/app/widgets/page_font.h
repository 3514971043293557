#pragma once
// The page font: one font value (name, size, colour, style) that the font
// chooser holds. The object loader reads it from an object's font keys; the
// pages write the keys back from it through their key rows.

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

    // "fontname", "fontsize", "fontcolor1" and the style letter of "fontstyle";
    // an absent key or a letter other than n, b, i, z gives the default
    // (Arial, 8, black, normal), never what the font held before.
    void readKeys(const ini::IniFile& file, std::string_view section, const TextCodec& codec);
    // The theme-wide elements' font keys (clock, taskbar, tray): "fontname",
    // "fontsize" and the style word of "fontstyle"; an absent key or a word
    // other than normal, bold, italic, bolditalic gives the default (MS Sans
    // Serif, 8, normal). The colour, whose key differs by element, is the
    // caller's.
    void readThemeKeys(const ini::IniFile& file, std::string_view section, const TextCodec& codec);
};

// The font chooser of the "T" buttons: preset with the page font; true when
// the user chose one (then the page font holds it).
bool choosePageFont(Dialogs& dialogs, QWidget* parent, PageFont& font);

}  // namespace kae::app
