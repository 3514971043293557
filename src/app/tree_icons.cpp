/*
 * Turns an image number into a QIcon and remembers the result. A table gives the number a theme
 * icon name, a glyph and a colour; the glyph is painted at three sizes and becomes either the icon
 * itself or the fallback of a theme lookup. Pixmaps need a running QGuiApplication and the cache
 * has no lock of its own, so calls belong on the GUI thread.
 */
#include "app/tree_icons.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include "core/theme/catalogue.h"

namespace kae::app {

namespace {

struct IconLook {
    const char* themeName;
    const char* glyph;
    QRgb color;
};

// An empty theme name means that the glyph is used without asking the icon theme.
IconLook lookOf(int image) {
    using namespace kae::theme::image;
    switch (image) {
    case Desktop: return {"user-desktop", "D", 0x2e7d32};
    case Form: return {"window-new", "F", 0x1565c0};
    case Button: return {"", "B", 0x6a1b9a};
    case TextButtonOnly: return {"", "b", 0x8e24aa};
    case Picture: return {"image-x-generic", "P", 0x00838f};
    case Text: return {"format-text-bold", "T", 0x4e342e};
    case Shape: return {"", "S", 0xef6c00};
    case Html: return {"text-html", "H", 0xc62828};
    case Flash: return {"", "Fl", 0xad1457};
    case InputBox: return {"", "I", 0x37474f};
    case ThemeList: return {"", "TL", 0x558b2f};
    case List: return {"view-list-details", "L", 0x283593};
    case Calendar: return {"x-office-calendar", "C", 0x00695c};
    case AnalogClock: return {"", "AC", 0x5d4037};
    case Timer: return {"", "Ti", 0x616161};
    case MenuFile: return {"", "M", 0x1976d2};
    case Script: return {"text-x-script", "Sc", 0x455a64};
    case Plugin: return {"application-x-addon", "Pl", 0x7b1fa2};
    case Panel: return {"", "Pa", 0x0277bd};
    case Taskbar: return {"", "Tb", 0x1565c0};
    case Tray: return {"", "Tr", 0x00897b};
    case Clock: return {"", "Cl", 0x6d4c41};
    case Program: return {"preferences-system", "Pr", 0x424242};
    case Sounds: return {"audio-volume-high", "Sn", 0xf9a825};
    case MainMenu: return {"", "MM", 0x303f9f};
    case AboutTheme: return {"help-about", "?", 0x0097a7};
    // An unlisted number still gets an icon: a grey square without a letter.
    default: return {"", "", 0x9e9e9e};
    }
}

QIcon glyphIcon(const IconLook& look) {
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(look.color));
        // The half-pixel inset keeps the antialiased edge inside the pixmap: at size 16 the square
        // runs from 0.5 to 15.5 with a corner radius of 3.2.
        painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
        QFont font = painter.font();
        font.setBold(true);
        // Two letters need a smaller font to fit: at size 16 one letter gets 10 pixels, two get 7.
        font.setPixelSize(qstrlen(look.glyph) > 1 ? size * 7 / 16 : size * 5 / 8);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromLatin1(look.glyph));
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon treeIcon(int image) {
    static QHash<int, QIcon> cache;
    auto it = cache.find(image);
    if (it != cache.end()) return *it;
    IconLook look = lookOf(image);
    QIcon fallback = glyphIcon(look);
    // The test looks at the first character of the name, so "" skips the theme lookup.
    QIcon icon = *look.themeName ? QIcon::fromTheme(QString::fromLatin1(look.themeName), fallback) : fallback;
    cache.insert(image, icon);
    return icon;
}

}  // namespace kae::app
