/*
 * Turns the object file of a desktop or panel into a stack of pictures and blends them into one
 * image. The renderer's draw reads the file, places the objects and makes one picture for the
 * background and one for each object that shows, while the compose functions later blend those
 * pictures from the last object to the first. Each picture is kept under a text key built from
 * what it was drawn from, so a further draw makes only pictures whose key is new. Between draws,
 * redrawClocks renews the clocks of a finished drawing and reports which of them look different.
 * Objects are drawn on a see-through canvas of their own size, and a UserError raised in one of
 * them becomes a line in the problem list instead of ending the drawing.
 */
#include "core/graphics/desktop_render.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>

#include "core/error.h"
#include "core/graphics/button_pictures.h"
#include "core/graphics/element_pictures.h"
#include "core/graphics/clock_preview.h"
#include "core/image/empty_picture.h"
#include "core/graphics/icon_draw.h"
#include "core/graphics/picture_effects.h"
#include "core/graphics/picture_file.h"
#include "core/graphics/shape_drawing.h"
#include "core/graphics/shape_preview.h"
#include "core/formats/bmp.h"
#include "core/files/file_io.h"
#include "core/formats/vcal.h"
#include "core/theme/calendar.h"
#include "core/files/theme_folder.h"
#include "core/ini/ini_file.h"
#include "core/theme/analog_clock.h"
#include "core/theme/clock_format.h"
#include "core/theme/digital_clock.h"
#include "core/theme/encodings.h"
#include "core/theme/page_values.h"
#include "core/theme/picture_object.h"
#include "core/theme/text_block.h"
#include "core/theme/theme_files.h"
#include "core/theme/wallpaper.h"
#include "core/theme/zone_time.h"

namespace kae::graphics {

namespace {

using theme::CanvasLook;
constexpr Rgba kClear{0, 0, 0, 0};

// Magenta becomes see-through, unless the picture carries its own alpha.
Image keyedPicture(Image picture) {  // by value: a picture drawn for it is not copied
    // The kind of transparency is judged on the whole picture before a pixel changes. A picture
    // with real alpha goes back as it came, so its magenta pixels stay visible.
    Image out = std::move(picture);
    if (shape::transparencyOf(out) == shape::Transparency::Alpha) return out;
    const Rgba key = rgbaFromColorRef(kKeyColorRef);
    for (Rgba& p : out.pixels) {
        // The stored alpha is left out of the comparison by putting 255 in its place. In a picture
        // without real alpha that byte may hold anything, and the other pixels get 255 for the
        // same reason, or blending would lose them.
        if (Rgba{p.r, p.g, p.b, 255} == key) p = kClear;
        else p.a = 255;
    }
    return out;
}

// Missing keys give Arial, size 8, black and the style letter "n". The digital clock and the
// calendar do not come through here, since they store their fonts in other ways.
TextStyle objectTextStyle(const ini::IniFile& file, std::string_view section, std::string_view colourKey) {
    TextStyle s;
    s.font = file.readString(section, "fontname", "Arial");
    s.size = file.readInteger(section, "fontsize", 8);
    // The mask keeps the low 24 bits, so a stored -1 becomes 0xffffff and the result can be
    // compared with other colour values.
    s.colour = uint32_t(file.readInteger(section, colourKey, 0)) & 0xffffff;
    theme::FontStyle style = theme::objectFontStyleFromLetter(file.readString(section, "fontstyle", "n"));
    s.bold = style.bold;
    s.italic = style.italic;
    return s;
}

// A text with its shadow: the shadow colour one pixel right and down under
// it, none in the key colour.
void drawShadowedText(TextPainter& painter, Image& out, const theme::CanvasRect& box,
                      const std::vector<std::string>& lines, TextStyle style, uint32_t shadow, TextAlign align) {
    if (shadow != kKeyColorRef) {
        TextStyle under = style;
        under.colour = shadow;
        // The box is moved and keeps its size, so the shadow's lines are aligned exactly as those
        // of the text.
        painter.drawText(out, {box.left + 1, box.top + 1, box.width, box.height}, lines, under, align);
    }
    // The text comes second so that it covers the shadow wherever the two overlap.
    painter.drawText(out, box, lines, style, align);
}

// A button's label with its top-left corner at (x, y), flat (turn 0) or
// turned by +90 degrees (reading upwards) or -90 (downwards) in the box its
// turned text takes from there, as the Button page's preview draws it: only
// the button's picture clips it. Its shadow lies one pixel right and down of
// the text before the turn, so it turns with it.
void drawButtonLabel(TextPainter& painter, Image& out, int64_t x, int64_t y, const std::string& text,
                     const TextStyle& style, uint32_t shadow, int turn) {
    // The size is measured unturned. The turned cases below use its width or height to find where
    // the first letter starts.
    const TextExtent flat = painter.measure(style, text);
    // The corner of the text's first letter, and one pixel along and one across from it.
    int64_t cx = x, cy = y, alongX = 1, alongY = 1;
    // For a text 40 wide and 13 high at (10, 20), a turn of 90 starts at the bottom, (10, 60), and
    // puts the shadow at (11, 59). A turn of -90 starts at the right, (23, 20), with the shadow at
    // (22, 21). Flat text starts at (10, 20) itself, with the shadow at (11, 21).
    if (turn == 90) cy = y + flat.width, alongY = -1;
    else if (turn == -90) cx = x + flat.height, alongX = -1;
    // Positions come from the file and are added up in 64 bits. They are limited to 2^30 either
    // way before the cast, so they fit an int and leave the painter room to add a text's size.
    auto at = [&](int64_t px, int64_t py, const TextStyle& s) {
        constexpr int64_t kFar = int64_t(1) << 30;
        painter.drawTextAt(out, int(std::clamp(px, -kFar, kFar)), int(std::clamp(py, -kFar, kFar)), text, s, turn);
    };
    if (shadow != kKeyColorRef) {
        TextStyle under = style;
        under.colour = shadow;
        at(cx + alongX, cy + alongY, under);
    }
    at(cx, cy, style);
}

// The fallback is returned for a missing key. For shadows the callers pass the key colour, which
// the drawing functions take as "no shadow", so a section without the key gets none.
uint32_t colourKey(const ini::IniFile& file, std::string_view section, std::string_view key, uint32_t fallback) {
    return uint32_t(file.readInteger(section, key, int(fallback))) & 0xffffff;
}

// The same section and message must give the same line each time, because redrawClocks compares
// whole lines to avoid naming a problem twice.
void problem(std::vector<std::string>& problems, const std::string& section, const std::exception& e) {
    problems.push_back("[" + section + "]: " + e.what());
}

// A picture file's own picture, nullopt when the name finds no file or no picture kind.
std::optional<Image> pictureOf(const std::string& themePath, std::string_view storedName) {
    // An empty name is settled before any lookup, and a picture without pixels counts as none, so
    // callers need to test only the optional. A UserError raised while reading passes through, and
    // the callers turn it into a problem line for the section concerned.
    if (storedName.empty()) return std::nullopt;
    std::optional<std::string> path = theme::pictureFilePath(themePath, storedName);
    if (!path) return std::nullopt;
    std::optional<Image> picture = readPictureFile(*path);
    if (picture && picture->isNull()) return std::nullopt;
    return picture;
}

// An icon as a picture of its own with its alpha: drawn onto black and onto
// white, the difference of the two gives each pixel's alpha.
Image iconPicture(const std::string& path, uint16_t number, int size) {
    // A pixel of colour s and alpha a shows s * a / 255 on black and 255 - a more than that on
    // white. Colour 200 at alpha 128 gives 100 and 227: the difference of 127 leads back to alpha
    // 128, and (100 * 255 + 64) / 128 gives 199, the colour to within rounding.
    Image onBlack(size, size, Rgba{0, 0, 0, 255}), onWhite(size, size, Rgba{255, 255, 255, 255});
    // The null image tells drawButton that there is no icon to blend.
    if (!drawIcon(path, number, size, onBlack, 0, 0).drawn) return Image();
    drawIcon(path, number, size, onWhite, 0, 0);
    Image out(size, size);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const Rgba b = onBlack.pixels[i], w = onWhite.pixels[i];
        // The three channel differences are averaged, since each alone carries a rounding error;
        // the added 1 makes the division by 3 round to the nearest. The clamp catches pixels that
        // came out darker on white than on black.
        int a = 255 - std::clamp((int(w.r) - b.r + int(w.g) - b.g + int(w.b) - b.b + 1) / 3, 0, 255);
        auto channel = [a](uint8_t c) { return uint8_t(a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a)); };
        out.pixels[i] = a == 0 ? kClear : Rgba{channel(b.r), channel(b.g), channel(b.b), uint8_t(a)};
    }
    return out;
}

// The Normal state picture, then the icon and the label. With a picture both
// count from its corner; without one the icon counts from the label when
// there is a label, as the Button page places them.
void drawButton(Image& out, const theme::PlacedObject& o, const ini::IniFile& file, const ObjectContext& c) {
    // Picture, icon and label are laid down in this order, so the label stays readable over both
    // others.
    const std::string& section = o.geometry.section;
    StatePictures states = loadButtonPictures(c.themePath, file.readString(section, "picture"), kKeyColorRef);
    bool hasPicture = !isEmptyPicture(states[0]);
    if (hasPicture) blendOnto(out, keyedPicture(states[0]), 0, 0);
    std::string label = file.readString(section, "text");
    // Label and icon positions are held in 64 bits because they are added to each other and to
    // text sizes further down.
    int64_t lx = file.readInteger(section, "x label", 0), ly = file.readInteger(section, "y label", 0);
    std::string icon = file.readString(section, "icon");
    if (!icon.empty() && file.readBool(section, "showicon", true)) {
        std::optional<std::string> stored = file.value(section, "smallicon");
        // A missing key is passed as a null pointer, which keeps it apart from a key with an empty
        // text. The limit of 256 bounds the two canvases that iconPicture fills for every icon.
        int size = std::clamp(theme::normalIconSizeFromText(stored ? &*stored : nullptr), 1, 256);
        theme::IconReference ref = theme::parseIconReference(icon);
        int64_t ix = file.readInteger(section, "x icon", 0), iy = file.readInteger(section, "y icon", 0);
        // With the label at (20, 5) and the icon at (3, 4), a button without a picture shows its
        // icon at (23, 9). With a picture, or without a label, it stays at (3, 4).
        if (!hasPicture && !label.empty()) ix += lx, iy += ly;
        Image drawn = iconPicture(theme::resolveIconPath(ref.path, c.iconFolders), ref.number, size);
        if (!drawn.isNull()) blendOnto(out, drawn, ix, iy);
    }
    // A missing painter costs only the label; picture and icon are already in place.
    if (!c.painter || label.empty()) return;
    const TextStyle style = objectTextStyle(file, section, "fontcolor1");
    const uint32_t shadow = colourKey(file, section, "shadow", kKeyColorRef);
    // Escapement 90 degrees (textflags 2) turns the text counter-clockwise, so
    // it reads upwards; 270 degrees (textflags 1) reads downwards.
    const int64_t flags = file.readInteger(section, "textflags", 0);
    // Values of textflags other than 1 and 2 leave the label flat.
    drawButtonLabel(*c.painter, out, lx, ly, label, style, shadow, flags == 2 ? 90 : flags == 1 ? -90 : 0);
}

// Without a usable picture the canvas stays see-through, so whatever lies behind the object shows.
void drawPictureObject(Image& out, const theme::PlacedObject& o, const ini::IniFile& file,
                       const std::string& themePath) {
    const std::string& section = o.geometry.section;
    std::optional<Image> picture =
        pictureOf(themePath, theme::unquotedPictureName(file.readString(section, "picture")));
    if (!picture) return;
    // The key colour is cleared first, on the colours as stored. Once effects or scaling have
    // changed a pixel, it might no longer equal the key exactly and would show as a magenta
    // fringe.
    Image shown = applyPictureEffects(keyedPicture(*picture), file.readInteger(section, "pic eff", 0));
    shown = scalePicture(shown, out.width, out.height);
    // Opacity scales the alpha each pixel already has, so cleared pixels stay clear and soft edges
    // stay soft. The division rounds down: alpha 255 at 50 percent becomes 127.
    int opacity = theme::shownOpacity(file.readInteger(section, "opacity", 100));
    if (opacity < 100)
        for (Rgba& p : shown.pixels) p.a = uint8_t(p.a * opacity / 100);
    blendOnto(out, shown, 0, 0);
}

// The look is read from the section and then given the size of the canvas, so the stored width and
// height have no say here.
void drawShape(Image& out, const theme::PlacedObject& o, const ini::IniFile& file, const std::string& themePath) {
    ShapeLook look = readShapeLook(file, o.geometry.section);
    look.fullWidth = look.fullHeight = false;  // the rectangle is already the container's
    look.width = out.width;
    look.height = out.height;
    // The preview is given the key colour as its last argument, and keyedPicture then clears the
    // pixels left in that colour.
    blendOnto(out, keyedPicture(drawShapePreview(look, out.width, out.height, themePath, kKeyColorRef)), 0, 0);
}

void drawTextBlock(Image& out, const theme::PlacedObject& o, const ini::IniFile& file, const std::string& themePath,
                   TextPainter* painter) {
    const std::string& section = o.geometry.section;
    // A missing key means white, so a text block is opaque unless its back colour is the key
    // colour. The fill is done before the painter is tested and therefore shows even without
    // texts.
    uint32_t back = uint32_t(file.readInteger(section, "backcolor", 16777215)) & 0xffffff;
    if (back != kKeyColorRef) std::fill(out.pixels.begin(), out.pixels.end(), rgbaFromColorRef(back));
    if (!painter) return;
    std::vector<std::string> lines;
    // A file name takes precedence over the section's own text. When the named file cannot be
    // found or read the block shows no lines, and the "text" key is not used in its place.
    std::string name = file.readString(section, "filename");
    if (!name.empty()) {
        if (std::optional<std::string> path = theme::textFileToRead(themePath, name))
            if (std::optional<theme::TextFileLines> read = theme::readTextFile(*path)) lines = read->lines;
    } else {
        lines = theme::textBlockLines(file.readString(section, "text"));
    }
    int alignment = file.readInteger(section, "alignment", 1);
    // Alignments 2 and 3 mean centre and right; any other number, 1 included, falls back to left.
    TextAlign align = alignment == 2 ? TextAlign::Centre : alignment == 3 ? TextAlign::Right : TextAlign::Left;
    drawShadowedText(*painter, out, {0, 0, out.width, out.height}, lines, objectTextStyle(file, section, "fontcolor1"),
                     colourKey(file, section, "shadowcolor", kKeyColorRef), align);
}

// The digital clock: its background as it stands, and the time of its zone
// in its format centred over it, halves to the even pixel, as its page shows it.
void drawDigitalClock(Image& out, const theme::PlacedObject& o, const ini::IniFile& file, const ObjectContext& c) {
    const std::string& section = o.geometry.section;
    try {
        // The background is blended without being keyed, so magenta in it stays visible, unlike in
        // a button or picture object.
        if (std::optional<Image> background = readClockBackground(c.themePath)) blendOnto(out, *background, 0, 0);
    } catch (const UserError&) {
        // Named where the clock's size is read; the time still shows.
    }
    // The style is filled in by hand because this section has its own keys and defaults:
    // "fontcolor" for the colour, a style word where other objects store a letter, and another
    // font name.
    if (!c.painter) return;
    TextStyle style;
    style.font = file.readString(section, "fontname", "MS Sans Serif");
    style.size = file.readInteger(section, "fontsize", 8);
    style.colour = colourKey(file, section, "fontcolor", 0);
    std::string word = file.readString(section, "fontstyle", "normal");
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (char& ch : word) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    theme::FontStyle fontStyle = theme::themeFontStyleFromWord(word);
    style.bold = fontStyle.bold;
    style.italic = fontStyle.italic;
    // The shown time is worked out from the context's time, so every clock of one drawing shows
    // the same moment.
    auto shown = theme::zoneTime(file.readInteger(section, "timezone", 0), c.standardOffsetMinutes, c.time);
    std::string text = theme::formatClockTime(file.readString(section, "format", "hh:mm"), shown);
    if (text.empty()) return;
    // Measuring and drawing must use the same style, or the text would sit off centre. The left
    // alignment below is right because x already holds the centring.
    TextExtent extent = c.painter->measure(style, text);
    int x = theme::centredOffset(out.width, extent.width), y = theme::centredOffset(out.height, extent.height);
    c.painter->drawText(out, {x, y, out.width - x, out.height - y}, {text}, style, TextAlign::Left);
}

// The taskbar or tray: its rectangle filled with the Normal element along
// its orientation, First at the start and Last at the end when present.
void drawTaskbar(Image& out, const theme::PlacedObject& o, const ini::IniFile& file, const std::string& themePath,
                 std::vector<std::string>& problems) {
    // Type code 12 is the tray and anything else the taskbar; the two differ only in the three
    // files they read.
    const std::string& section = o.geometry.section;
    bool tray = o.geometry.typeCode == 12;
    ElementPictureFiles files = tray ? ElementPictureFiles{"t_tray.btn3", "t_tray4.bmp", "t_tray5.bmp"}
                                     : ElementPictureFiles{"t_task.btn3", "t_task4.bmp", "t_task5.bmp"};
    ElementPicturesRead read = readElementPictures(themePath, files, kKeyColorRef);
    bool vertical = file.readInteger(section, "orientation", 0) != 0;
    const Image& normal = read.pictures[Normal];
    if (!isEmptyPicture(normal)) {
        Image element = keyedPicture(normal);
        // The step is at least 1 so that the loop always ends. A 300-pixel element on an 800-pixel
        // bar is drawn at 0, 300 and 600, and the edge cuts off the last 100 pixels.
        int step = std::max(1, vertical ? element.height : element.width);
        for (int at = 0; at < (vertical ? out.height : out.width); at += step)
            blendOnto(out, element, vertical ? 0 : at, vertical ? at : 0);
    }
    // First and Last go over the tiles already drawn, so what is see-through in them shows the
    // Normal element below.
    if (!isEmptyPicture(read.pictures[First])) blendOnto(out, keyedPicture(read.pictures[First]), 0, 0);
    // The position is counted back from the far end. If Last is longer than the bar it turns
    // negative, which keeps the end in place and cuts off the beginning.
    const Image& last = read.pictures[Last];
    if (!isEmptyPicture(last))
        blendOnto(out, keyedPicture(last), vertical ? 0 : out.width - last.width, vertical ? out.height - last.height : 0);
    problems.insert(problems.end(), read.problems.begin(), read.problems.end());
}

// For file base "desktop0" and section "cal" this gives "desktop0.cal.vcal". The picture key
// stamps the file under the same name, so a change to it leads to a new picture.
std::string calendarFileName(const std::string& fileBase, const std::string& section) {
    return fileBase + "." + section + ".vcal";
}

// A size of 0 or below becomes 8. Bit 1 of the style is bold and bit 2 italic.
TextStyle calendarTextStyle(const theme::CalendarFont& font, uint32_t colour) {
    TextStyle s;
    s.font = font.name;
    s.size = font.size > 0 ? font.size : 8;
    s.bold = (font.style & 1) != 0;
    s.italic = (font.style & 2) != 0;
    s.colour = colour;
    return s;
}

// The calendar as its page lays it out: the background picture of its file
// at the corner, the calendar image at its rectangle, the caption at its
// own coordinates; what it leaves free shows the desktop.
void drawCalendar(Image& out, const theme::PlacedObject& o, const ini::IniFile& file, const ObjectContext& c) {
    // All settings are gathered into one layout input first. The layout then returns drawing steps
    // in two lists, one for the calendar image and one for the object's own canvas.
    const std::string& section = o.geometry.section;
    CalendarLayoutInput in;
    Image background;
    std::string path = theme::themeFilePath(c.themePath, calendarFileName(c.fileBase, section));
    if (theme::fileExists(path)) {
        formats::CalendarFile calendar = formats::readCalendarFile(path);
        in.settings = formats::importCalendarFileHeader(calendar.header).settings;
        if (formats::hasUsableBackground(calendar)) background = calendar.background;
    } else {
        // Without a calendar file only the size comes from the section; the other settings keep
        // the defaults of their type.
        in.settings.width = file.readInteger(section, "width", 175);
        in.settings.height = file.readInteger(section, "height", 140);
    }
    // A background up to 7 pixels wide counts as absent. That includes the empty image left when
    // there was no file or no usable picture, whose width is 0.
    in.backgroundPresent = background.width > 7;
    in.monthKey = file.readInteger(section, "month", 0);
    in.yearKey = file.readInteger(section, "year", 0);
    in.show.days = file.readBool(section, "showd", true);
    in.show.today = file.readBool(section, "showtd", true);
    in.show.selected = file.readBool(section, "shows", false);
    in.show.events = file.readBool(section, "showe", false);
    in.show.weekNames = file.readBool(section, "showc", true);
    in.show.caption = file.readBool(section, "showcp", true);
    in.show.grid = file.readBool(section, "showg", true);
    in.today = c.today;
    struct NoFonts : TextPainter {
        void drawText(Image&, const theme::CanvasRect&, const std::vector<std::string>&, const TextStyle&,
                      TextAlign) override {}
    } fallback;
    TextPainter& painter = c.painter ? *c.painter : fallback;
    const auto& fonts = in.settings.fonts;
    // The colour passed for measuring is 0 because it has no influence on the size of a text.
    CalendarScene scene = layOutCalendar(in, [&](theme::CalendarFontRole role, std::string_view text) {
        return painter.measure(calendarTextStyle(fonts[size_t(role)], 0), text);
    });
    if (in.backgroundPresent) blendOnto(out, keyedPicture(background), 0, 0);
    // One drawing step is applied to the given target, whose corner is the origin. Fills exclude
    // their right and bottom edges, are cut to the target and overwrite what is there instead of
    // blending; texts are skipped without a painter.
    auto draw = [&](Image& target, const CalendarDraw& op) {
        if (op.kind == CalendarDraw::Kind::Fill) {
            Rgba colour = rgbaFromColorRef(op.colour);
            for (int y = std::max(0, op.top); y < std::min(target.height, op.bottom); ++y)
                for (int x = std::max(0, op.left); x < std::min(target.width, op.right); ++x) target.at(x, y) = colour;
        } else if (c.painter) {
            c.painter->drawTextAt(target, op.left, op.top, op.text, calendarTextStyle(fonts[size_t(op.font)], op.colour),
                                  op.turn);
        }
    };
    // The size is multiplied in 64 bits and checked before memory is taken. An image that is empty
    // or too large is left out, while the steps of the second list below are still carried out.
    if (scene.imageWidth > 0 && scene.imageHeight > 0 && int64_t(scene.imageWidth) * scene.imageHeight <= kMaxImagePixels) {
        Image image(scene.imageWidth, scene.imageHeight, kClear);
        for (const CalendarDraw& op : scene.image) draw(image, op);
        blendOnto(out, image, scene.imageX, scene.imageY);
    }
    for (const CalendarDraw& op : scene.preview) draw(out, op);
}

// A clock's file is named after its section; a section that names a folder has none.
std::optional<std::string> clockFileName(const std::string& section) {
    if (section.find_first_of("/\\") != std::string::npos) return std::nullopt;
    return section + ".vclock";
}

// A clock as its page reads it: its clock file, else the older keys of its
// section (with the drawn face when it has no picture).
formats::AnalogClockSettings clockSettings(const std::string& themePath, const ini::IniFile& file,
                                           const std::string& section, std::vector<std::string>& problems) {
    // A clock file that can be read settles everything, and the older keys are not looked at.
    if (std::optional<std::string> name = clockFileName(section)) {
        std::string path = theme::themeFilePath(themePath, *name);
        if (theme::fileExists(path)) {
            try {
                return formats::readClockFile(path).settings;
            } catch (const formats::ClockVersionError&) {
                // a later editor's file: the older keys show the clock
            } catch (const UserError& e) {
                // After naming the problem the code goes on to the older keys, so a clock with an
                // unreadable file still shows what its section holds.
                problem(problems, section, e);
            }
        }
    }
    theme::OlderClock older = theme::olderClockSettings(themePath, file, section);
    if (!older.problem.empty()) problems.push_back("[" + section + "]: " + older.problem);
    return older.settings;
}

// The clock's frame at the time, with its alpha: drawn onto black and onto
// white, the difference gives each pixel's alpha; magenta that both show is
// the key colour of a face without a mask.
Image clockPicture(const formats::AnalogClockSettings& settings, std::chrono::local_seconds time) {
    // Both frames must be drawn with the same time and settings; only then does a difference
    // between them come from the background alone.
    ClockFrame onBlack = drawClockFrame(settings, time, 0, settings.use24Hour);
    ClockFrame onWhite = drawClockFrame(settings, time, 16777215, settings.use24Hour);
    const Image& b = onBlack.picture;
    const Image& w = onWhite.picture;
    if (b.isNull() || w.width != b.width || w.height != b.height) return Image();
    const Rgba key = rgbaFromColorRef(kKeyColorRef);
    Image out(b.width, b.height);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const Rgba k = b.pixels[i], h = w.pixels[i];
        // A pixel the face leaves free is 0 on black and 255 on white, which gives alpha 0. One it
        // covers fully is equal in both and gives 255. For the same reason a key-coloured pixel
        // would come out as solid magenta, so it is cleared separately below.
        int a = 255 - std::clamp((int(h.r) - k.r + int(h.g) - k.g + int(h.b) - k.b + 1) / 3, 0, 255);
        auto channel = [a](uint8_t c) { return uint8_t(a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a)); };
        out.pixels[i] = a == 0 ? kClear : Rgba{channel(k.r), channel(k.g), channel(k.b), uint8_t(a)};
        // A face without a mask keeps the key colour where it shows nothing.
        if (k == key && h == key) out.pixels[i] = kClear;
    }
    return out;
}

// What a picture was drawn from: if any of it differs, it is drawn again.
std::string fileStamp(const std::optional<std::string>& path) {
    // A name without a file and a file whose size cannot be read have stamps of their own, "-" and
    // "?". A file that appears, vanishes or is found in another folder thus changes the key as
    // surely as an edited one.
    if (!path) return "-";
    std::error_code ec;
    auto size = std::filesystem::file_size(*path, ec);
    if (ec) return "?";
    auto time = std::filesystem::last_write_time(*path, ec);
    return *path + ":" + std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count());
}

// The stamps of the files one drawing names, each looked up once: many
// objects share a picture.
class FileStamps {
public:
    explicit FileStamps(const std::string& themePath) : themePath_(themePath) {}
    const std::string& picture(const std::string& name) {
        // The first lookup of a name enters an empty string and fills it; later ones return what
        // is there. Map entries do not move, so the returned reference stays valid while more
        // names are added.
        auto [it, added] = pictures_.try_emplace(name);
        if (added) it->second = fileStamp(name.empty() ? std::nullopt : theme::pictureFilePath(themePath_, name));
        return it->second;
    }
    const std::string& text(const std::string& name) {
        auto [it, added] = texts_.try_emplace(name);
        if (added) it->second = fileStamp(name.empty() ? std::nullopt : theme::textFileToRead(themePath_, name));
        return it->second;
    }

private:
    // Held by reference, so the path must outlive this object. An instance serves one drawing
    // only, since it would not notice a file changing later.
    const std::string& themePath_;
    // Two maps are kept because the same name can lead to different files, depending on whether it
    // is looked up as a picture or as a text.
    std::map<std::string, std::string> pictures_, texts_;
};

// The key has to begin with the file base and a line break, as draw finds the pictures of one file
// by that beginning. Anything a drawing function reads must also enter the key, or a change to it
// would go on showing the old picture.
std::string drawnFrom(const std::string& fileBase, const theme::PlacedObject& o, const ini::IniFile& file,
                      FileStamps& stamps) {
    const std::string& section = o.geometry.section;
    // The placed size is included beside the section's keys because the same keys can give another
    // size, for instance when the container or the object's picture changes.
    std::string key = fileBase + "\n" + section + "\n" + std::to_string(o.rect.width) + "x" +
                      std::to_string(o.rect.height) + "\n";
    for (const std::string& k : file.keys(section)) key += k + "=" + file.readString(section, k) + "\n";
    switch (o.geometry.look) {
    case CanvasLook::Button: case CanvasLook::Picture: case CanvasLook::Shape:
        key += stamps.picture(std::string(theme::unquotedPictureName(file.readString(section, "picture"))));
        if (o.geometry.look == CanvasLook::Button) key += stamps.picture(file.readString(section, "icon"));
        break;
    case CanvasLook::TextBlock: key += stamps.text(file.readString(section, "filename")); break;
    case CanvasLook::Calendar: key += stamps.picture(calendarFileName(fileBase, section)); break;
    case CanvasLook::Clock:
        if (std::optional<std::string> name = clockFileName(section)) key += stamps.picture(*name);
        // This is the picture of the older keys: section "aclock" uses a fixed name, any other
        // section its own name with ".bmp".
        key += stamps.picture(section == "aclock" ? "t_clock2.bmp" : section + ".bmp");
        break;
    case CanvasLook::DigitalClock: key += stamps.picture("t_clock1.bmp"); break;
    case CanvasLook::Taskbar:
        // These lists repeat the names in drawTaskbar and have to stay equal to them, or a change
        // to one of the files would go unnoticed.
        for (const char* f : o.geometry.typeCode == 12 ? std::array{"t_tray.btn3", "t_tray4.bmp", "t_tray5.bmp"}
                                                       : std::array{"t_task.btn3", "t_task4.bmp", "t_task5.bmp"})
            key += stamps.picture(f);
        break;
    default: break;
    }
    return key;
}

// What an object's picture is kept by: what it is drawn from, and the day
// or the second it shows.
std::string pictureKey(const theme::PlacedObject& o, const ini::IniFile& file, FileStamps& stamps,
                       const ObjectContext& context) {
    // A calendar gets a new key when the day changes and a clock every second, while the other
    // objects keep theirs until a file, a key or their size changes. Adding the time to all of
    // them would redraw the whole desktop each second.
    std::string key = drawnFrom(context.fileBase, o, file, stamps);
    if (o.geometry.look == CanvasLook::Calendar)
        key += "\n" + std::to_string(context.today.year) + "-" + std::to_string(context.today.month) + "-" +
               std::to_string(context.today.day);
    if (isClockLook(o.geometry.look)) key += "\n" + std::to_string(context.time.time_since_epoch().count());
    if (o.geometry.look == CanvasLook::DigitalClock) key += "\n" + std::to_string(context.standardOffsetMinutes);
    return key;
}

}  // namespace

// The picture key and redrawClocks both ask this function, so the objects whose key contains the
// second are the same ones that are renewed.
bool isClockLook(theme::CanvasLook look) { return look == CanvasLook::Clock || look == CanvasLook::DigitalClock; }

// A type code without a name of its own is called "object"; code 17, for instance, gives "HTML
// view (placeholder)".
std::string placeholderCaption(const theme::ObjectGeometry& g) {
    const char* kind = "object";
    switch (g.typeCode) {
    case 17: kind = "HTML view"; break;
    case 28: kind = "Flash view"; break;
    case 19: kind = "Input box"; break;
    case 26: kind = "List"; break;
    case 24: kind = "Theme list"; break;
    }
    return std::string(kind) + " (placeholder)";
}

// Width and height must be at least 1, since the first and last pixel of rows and columns are
// written without a test. drawObjectPicture sees to that.
Image drawPlaceholder(const theme::ObjectGeometry& g, int width, int height, TextPainter* painter) {
    Image out(width, height, kPlaceholderShade);
    // Hatched where x + y is a multiple of 8, framed by a one-pixel border.
    for (int y = 0; y < height; ++y) {
        Rgba* row = &out.at(0, y);
        // Row 0 starts at x = 0 and row 3 at x = 5, as 3 + 5 = 8. The outer remainder turns the 8
        // that rows 0, 8 and so on would get into 0, which keeps their first hatch pixel.
        for (int x = (8 - y % 8) % 8; x < width; x += 8) row[x] = kPlaceholderHatch;
        row[0] = row[width - 1] = kPlaceholderBorder;
    }
    std::fill_n(&out.at(0, 0), width, kPlaceholderBorder);
    std::fill_n(&out.at(0, height - 1), width, kPlaceholderBorder);
    // The text keeps 2 pixels from each edge, so a box of 4 or less in either direction has no
    // room for it.
    if (painter && width > 4 && height > 4) {
        TextStyle style;
        style.colour = colorRefFromRgba(kPlaceholderBorder);
        painter->drawText(out, {2, 2, width - 4, height - 4}, {g.section, placeholderCaption(g)}, style,
                          TextAlign::Left);
    }
    return out;
}

Image drawObjectPicture(const theme::PlacedObject& object, const ini::IniFile& file, const ObjectContext& context,
                        std::vector<std::string>& problems) {
    const std::string& themePath = context.themePath;
    TextPainter* painter = context.painter;
    // The sides are brought to at least 1 and at most the largest image side. If the area is still
    // too large the width stays and the height gives way.
    int width = int(std::clamp<int64_t>(object.rect.width, 1, kMaxImageSide));
    int height = int(std::clamp<int64_t>(object.rect.height, 1, kMaxImageSide));
    if (int64_t(width) * height > kMaxImagePixels) height = int(kMaxImagePixels / width);
    const theme::ObjectGeometry& g = object.geometry;
    if (g.look == CanvasLook::Placeholder) return drawPlaceholder(g, width, height, painter);
    Image out(width, height, kClear);
    try {
        switch (g.look) {
        case CanvasLook::Button: drawButton(out, object, file, context); break;
        case CanvasLook::Picture: drawPictureObject(out, object, file, themePath); break;
        case CanvasLook::Shape: drawShape(out, object, file, themePath); break;
        case CanvasLook::TextBlock: drawTextBlock(out, object, file, themePath, painter); break;
        case CanvasLook::Taskbar: drawTaskbar(out, object, file, themePath, problems); break;
        case CanvasLook::Calendar: drawCalendar(out, object, file, context); break;
        case CanvasLook::DigitalClock: drawDigitalClock(out, object, file, context); break;
        case CanvasLook::Clock: {
            Image clock = clockPicture(clockSettings(themePath, file, g.section, problems), context.time);
            if (!clock.isNull()) blendOnto(out, clock, 0, 0);
            break;
        }
        default: break;
        }
    } catch (const UserError& e) {
        // What was drawn before the error is kept and returned, so the object may show in part,
        // for instance its picture without the label.
        problem(problems, g.section, e);
    }
    return out;
}

// The colour is laid down first, so it shows wherever the wallpaper leaves space, and alone when
// the wallpaper is missing or cannot be read.
Image drawBackground(const ini::IniFile& file, std::string_view rootSection, theme::CanvasSize size,
                     const std::string& themePath, std::vector<std::string>& problems) {
    uint32_t colour = uint32_t(file.readInteger(rootSection, "color", 0)) & 0xffffff;
    Image out(size.width, size.height, rgbaFromColorRef(colour));
    try {
        if (std::optional<Image> wallpaper = pictureOf(themePath, file.readString(rootSection, "wallpaper"))) {
            Image shown = applyPictureEffects(*wallpaper, file.readInteger(rootSection, "wallpaper eff", 0));
            drawWallpaperStyle(out, shown, file.readInteger(rootSection, "wallpaper style", 0));
        }
    } catch (const UserError& e) {
        problem(problems, std::string(rootSection), e);
    }
    // This is the lowest layer with nothing behind it, so any alpha a wallpaper brought in is set
    // to opaque.
    for (Rgba& p : out.pixels) p.a = 255;
    return out;
}

// A missing file and an empty one both mean no background. Errors in decoding go to the caller:
// draw names them when it asks for the clock's size, and drawDigitalClock passes over them.
std::optional<Image> readClockBackground(const std::string& themePath) {
    std::optional<std::string> path = theme::pictureFilePath(themePath, "t_clock1.bmp");
    if (!path) return std::nullopt;
    std::vector<uint8_t> bytes = formats::readFile(*path);
    if (bytes.empty()) return std::nullopt;
    Image picture = formats::decodeBmp(bytes.data(), bytes.size(), *path);
    for (Rgba& p : picture.pixels) p.a = 255;  // a plain bitmap: shown as it stands
    return picture;
}

// The far edges are clamped from the near ones up, so the size never becomes negative. On a
// desktop 800 wide, a rectangle from -20 with width 50 becomes 0 to 30, and one starting at 900
// becomes an empty one at 800.
theme::CanvasRect onDesktop(const DesktopDrawing& drawing, const theme::CanvasRect& rect) {
    const int64_t left = std::clamp<int64_t>(rect.left, 0, drawing.size.width);
    const int64_t top = std::clamp<int64_t>(rect.top, 0, drawing.size.height);
    const int64_t right = std::clamp<int64_t>(rect.right(), left, drawing.size.width);
    const int64_t bottom = std::clamp<int64_t>(rect.bottom(), top, drawing.size.height);
    return {left, top, right - left, bottom - top};
}

// The result has the size of the part of the area that lies on the desktop, and its pixel (0, 0)
// is that part's corner. A wanted area wholly outside gives a null image.
Image composeArea(const DesktopDrawing& drawing, const theme::CanvasRect& wanted) {
    const theme::CanvasRect area = onDesktop(drawing, wanted);
    Image out(int(area.width), int(area.height));
    if (out.isNull()) return out;
    // The rows are copied by desktop coordinates, so a background of any other size is not used:
    // reading it could run past its pixels.
    if (const Image* back = drawing.background.get(); back && back->width == drawing.size.width &&
                                                      back->height == drawing.size.height)
        for (int y = 0; y < out.height; ++y)
            std::copy_n(&back->at(int(area.left), int(area.top) + y), out.width, &out.at(0, y));
    // The front-most object is drawn last.
    for (size_t i = std::min(drawing.objects.size(), drawing.pictures.size()); i-- > 0;) {
        const theme::CanvasRect& r = drawing.objects[i].rect;
        // Rectangles that only touch the area's edge have no pixel in common with it and are
        // skipped as well.
        if (!drawing.pictures[i] || r.right() <= area.left || r.left >= area.right() || r.bottom() <= area.top ||
            r.top >= area.bottom())
            continue;
        // The offset is negative for an object that begins left of or above the area; only the
        // part inside it is blended.
        blendOnto(out, *drawing.pictures[i], r.left - area.left, r.top - area.top);
    }
    return out;
}

Image composeDesktop(const DesktopDrawing& drawing) {
    // The background is copied, so the drawing itself stays unchanged and can be composed again.
    Image out = drawing.background ? *drawing.background : Image(drawing.size.width, drawing.size.height);
    // The front-most object is drawn last.
    for (size_t i = std::min(drawing.objects.size(), drawing.pictures.size()); i-- > 0;)
        if (drawing.pictures[i]) blendOnto(out, *drawing.pictures[i], drawing.objects[i].rect.left,
                                           drawing.objects[i].rect.top);
    return out;
}

// The painter is held as a plain pointer and not owned: it must live as long as the renderer. With
// a null pointer everything except texts is drawn.
DesktopRenderer::DesktopRenderer(std::string themePath, TextPainter* painter)
    : themePath_(std::move(themePath)), painter_(painter) {}

// Drawings handed out earlier stay usable because they share ownership of their pictures; only the
// next draw has to make everything again.
void DesktopRenderer::clear() {
    pictures_.clear();
    naturalSizes_.clear();
}

DesktopDrawing DesktopRenderer::draw(const std::string& fileBase, theme::CanvasSize screen) {
    ini::IniFile file(theme::objectFilePath(themePath_, fileBase));
    DesktopDrawing d;
    d.rootSection = fileBase;
    d.size = theme::containerSize(file, fileBase, screen);
    d.grid = std::max(1, file.readInteger(fileBase, "grid", 1));
    // Only a file whose name begins with "desktop" and whose type is not 10 counts as a desktop
    // and can receive the taskbar, tray and clock.
    bool isDesktop = file.readInteger(fileBase, "type", 0) != 10 && fileBase.rfind("desktop", 0) == 0;

    std::map<std::string, std::shared_ptr<const Image>> kept;
    // A picture is made only when no earlier one has the same key. Either way it is noted in kept,
    // which decides at the end what stays.
    auto keep = [&](const std::string& key, auto&& make) {
        auto found = pictures_.find(key);
        std::shared_ptr<const Image> picture =
            found != pictures_.end() ? found->second : std::make_shared<const Image>(make());
        kept[key] = picture;
        return picture;
    };

    // The leading \x01 keeps the background's key apart from those of objects, which begin with
    // the file base itself. The clean-up at the end looks for both beginnings.
    std::string root = "\x01" + fileBase + "\n" + std::to_string(d.size.width) + "x" + std::to_string(d.size.height);
    for (const char* k : {"color", "wallpaper", "wallpaper style", "wallpaper eff"})
        root += std::string("\n") + file.readString(fileBase, k);
    FileStamps stamps(themePath_);
    root += stamps.picture(file.readString(fileBase, "wallpaper"));
    d.background = keep(root, [&] { return drawBackground(file, fileBase, d.size, themePath_, d.problems); });

    // A picture's own size is read once for each state of its file.
    std::map<std::string, std::optional<theme::CanvasSize>> sizes;
    auto naturalSize = [&](const theme::ObjectGeometry& g) -> std::optional<theme::CanvasSize> {
        // A clock's size is that of its face's background, which only its settings reveal, so it
        // is read at every drawing and not kept by stamp.
        if (g.look == CanvasLook::Clock) {
            formats::AnalogClockSettings clock = clockSettings(themePath_, file, g.section, d.problems);
            if (clock.background.isNull()) return std::nullopt;
            return theme::CanvasSize{clock.background.width, clock.background.height};
        }
        const bool digital = g.look == CanvasLook::DigitalClock;
        std::string name = digital ? std::string("t_clock1.bmp")
                                   : std::string(theme::unquotedPictureName(file.readString(g.section, "picture")));
        // Without its picture the clock takes the size its page gives it.
        auto orEmpty = [&](std::optional<theme::CanvasSize> size) {
            if (!size && digital) return std::optional(theme::CanvasSize{theme::kClockEmptyWidth, theme::kClockEmptyHeight});
            return size;
        };
        // The stamp holds path, size and time of the file, so an edited picture is measured again
        // while sections naming the same file share one entry.
        const std::string& stamp = stamps.picture(name);
        // A size found here is also entered in sizes, which marks it as still in use when the
        // table is cut down below.
        if (auto kept = naturalSizes_.find(stamp); kept != naturalSizes_.end()) return orEmpty(sizes[stamp] = kept->second);
        std::optional<theme::CanvasSize> size;
        try {
            std::optional<Image> p = digital ? readClockBackground(themePath_) : pictureOf(themePath_, name);
            if (p) size = theme::CanvasSize{p->width, p->height};
            // The bare result is kept, even when there is none, and the digital clock's substitute
            // size is added only on return. A missing picture has the stamp "-" for every object,
            // so a stored substitute would spread to picture objects.
            sizes[stamp] = size;
        } catch (const UserError& e) {
            problem(d.problems, g.section, e);  // not kept: named again at every drawing
        }
        return orEmpty(size);
    };
    d.objects = theme::placeObjects(file, d.size, false, naturalSize);
    // The taskbar, the tray and the clock stand in front of the desktop's objects.
    std::vector<theme::PlacedObject> inFront;
    // The taskbar and tray sections that exist, shown.
    auto addTaskbars = [&](const ini::IniFile& source) {
        for (const char* s : {"taskbar", "tray"}) {
            if (!source.hasSection(s)) continue;
            std::optional<theme::ObjectGeometry> g = theme::readObjectGeometry(source, s, true);
            // The taskbar is entered before the tray, so it lies in front where they overlap.
            if (g && g->look == CanvasLook::Taskbar && g->visible) inFront.push_back({*g, theme::placeObject(*g, d.size)});
        }
    };
    // The digital clock stands on desktop 0 only.
    auto addClock = [&] {
        if (!file.hasSection("clock")) return;
        std::optional<theme::ObjectGeometry> g = theme::readObjectGeometry(file, "clock", true);
        if (g && g->look == CanvasLook::DigitalClock && g->visible)
            inFront.push_back({*g, theme::placeObject(*g, d.size, naturalSize(*g))});
    };
    // The desktop panel is a window of its own: the taskbar and tray are not on it.
    if (isDesktop && d.size != screen) isDesktop = false;
    if (isDesktop && fileBase != "desktop0") {
        // The taskbar and tray stand on every desktop; they live in desktop0.ini.
        std::string path = theme::objectFilePath(themePath_, "desktop0");
        // The file is tested first because a theme may have none; the desktop then simply has no
        // taskbar or tray.
        if (std::filesystem::is_regular_file(path)) {
            ini::IniFile first(path);
            addTaskbars(first);
        }
    } else if (isDesktop) {
        addTaskbars(file);
        addClock();
    }
    // Index 0 is the front-most object when composing, so these go before all others.
    d.objects.insert(d.objects.begin(), inFront.begin(), inFront.end());

    std::optional<ini::IniFile> desktop0;
    // The context is made once for all objects, so every clock and calendar of this drawing shows
    // the same moment and day.
    const ObjectContext context = objectContext(fileBase);
    for (const theme::PlacedObject& o : d.objects) {
        const ini::IniFile* source = &file;
        // On other desktops the taskbar and tray take their keys from desktop0, which is opened at
        // most once and only if one of them is met.
        if (o.geometry.look == CanvasLook::Taskbar && fileBase != "desktop0") {
            if (!desktop0) desktop0.emplace(theme::objectFilePath(themePath_, "desktop0"));
            source = &*desktop0;
        }
        // Nothing of an object off the desktop shows; an object of absurd size is left out.
        const theme::CanvasRect& r = o.rect;
        // Each object adds exactly one entry to the pictures, null when nothing is drawn.
        // Composing pairs the two lists by index, so a skipped entry would shift every picture
        // after it.
        if (r.right() <= 0 || r.bottom() <= 0 || r.left >= d.size.width || r.top >= d.size.height) {
            d.pictures.push_back(nullptr);
            continue;
        }
        if (r.width * r.height > theme::kMaxObjectPixels) {
            d.problems.push_back("[" + o.geometry.section + "]: " + std::to_string(r.width) + " x " +
                                 std::to_string(r.height) + " pixels is too large to draw");
            d.pictures.push_back(nullptr);
            continue;
        }
        d.pictures.push_back(keep(pictureKey(o, *source, stamps, context),
                                  [&] { return drawObjectPicture(o, *source, context, d.problems); }));
    }
    // Pictures of other files stay; those of this file that were not used again go.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // The line break belongs to the comparison: without it, cleaning up after "desktop1" would
        // also remove the pictures of "desktop10".
        bool thisFile = it->first.rfind(fileBase + "\n", 0) == 0 || it->first.rfind("\x01" + fileBase + "\n", 0) == 0;
        it = thisFile && !kept.count(it->first) ? pictures_.erase(it) : std::next(it);
    }
    pictures_.insert(kept.begin(), kept.end());
    // Sizes of files of other drawings stay; those no longer met go with the drawing's.
    for (auto& [stamp, size] : sizes) naturalSizes_[stamp] = size;
    // With 10 sizes in this drawing the limit is 4 * (10 + 64) = 296 entries. Past it, only those
    // 10 stay, so edited files do not let the table grow without end.
    if (naturalSizes_.size() > 4 * (sizes.size() + 64)) naturalSizes_ = {sizes.begin(), sizes.end()};
    return d;
}

ObjectContext DesktopRenderer::objectContext(const std::string& fileBase) const {
    // A time set on the renderer replaces the system's. Unless a date is set as well, it is taken
    // from this same time, so a calendar and a clock drawn around midnight cannot disagree.
    const std::chrono::local_seconds now = time_.value_or(localTime());
    const theme::CalendarDate today = today_.value_or([&] {
        std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(now)};
        return theme::CalendarDate{int(day.year()), int(unsigned(day.month())), int(unsigned(day.day()))};
    }());
    ObjectContext context{themePath_, fileBase, painter_, today, {}, now,
                          standardOffset_.value_or(localStandardOffsetMinutes())};
    context.iconFolders = iconFolders_.value_or(theme::IconSearchFolders{});
    // Set after the folders are chosen, so the renderer's own theme path holds whatever the given
    // folders contain.
    context.iconFolders.themePath = themePath_;
    return context;
}

// The drawing is updated in place and the indices of the clocks that look different are returned.
// Objects keep the places draw gave them; only their pictures are exchanged.
std::vector<size_t> DesktopRenderer::redrawClocks(DesktopDrawing& d) {
    std::vector<size_t> changed;
    auto shownClock = [&](size_t i) { return isClockLook(d.objects[i].geometry.look) && d.pictures[i]; };
    bool any = false;
    for (size_t i = 0; i < d.objects.size() && i < d.pictures.size(); ++i) any = any || shownClock(i);
    // Leaving here spares a drawing without visible clocks from reading its file again.
    if (!any) return changed;
    ini::IniFile file(theme::objectFilePath(themePath_, d.rootSection));
    FileStamps stamps(themePath_);
    const ObjectContext context = objectContext(d.rootSection);
    for (size_t i = 0; i < d.objects.size() && i < d.pictures.size(); ++i) {
        if (!shownClock(i)) continue;
        const theme::PlacedObject& o = d.objects[i];
        const std::string key = pictureKey(o, file, stamps, context);
        std::shared_ptr<const Image>& shown = d.pictures[i];
        auto found = pictures_.find(key);
        // The picture for the present second is already the one shown, as when two calls fall
        // within the same second.
        if (found != pictures_.end() && found->second == shown) continue;
        std::shared_ptr<const Image> picture;
        if (found != pictures_.end()) {
            picture = found->second;
        } else {
            // A problem met every second is named once.
            std::vector<std::string> problems;
            picture = std::make_shared<const Image>(drawObjectPicture(o, file, context, problems));
            for (std::string& p : problems)
                if (std::find(d.problems.begin(), d.problems.end(), p) == d.problems.end()) d.problems.push_back(p);
        }
        // The picture of the second before is not kept.
        for (auto it = pictures_.begin(); it != pictures_.end();) it = it->second == shown ? pictures_.erase(it) : std::next(it);
        // The old picture is found by its pointer above, since its key contained a second no
        // longer known here. Without that removal each clock would add a picture every second.
        pictures_[key] = picture;
        // The pixels are compared before shown is replaced, as it refers to the drawing's own
        // entry, which still holds the old picture. A clock that displays only hours and minutes
        // gets a new picture each second but is reported about once a minute.
        const bool same = picture->width == shown->width && picture->height == shown->height &&
                          picture->pixels == shown->pixels;
        shown = picture;
        if (!same) changed.push_back(i);
    }
    return changed;
}

TextExtent TextPainter::measure(const TextStyle& style, std::string_view text) {
    int size = std::clamp(style.size, 1, 500);
    return {int(text.size()) * 6 * size / 8, 13 * size / 8};
}

// Does nothing by default. A painter that does not override it leaves out button labels and
// calendar texts, which are drawn through this call.
void TextPainter::drawTextAt(Image&, int, int, std::string_view, const TextStyle&, int) {}

theme::CalendarDate DesktopRenderer::localDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::chrono::local_seconds DesktopRenderer::localTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    // The local date and time are put together as they stand, without a zone: 23:30 on the wall is
    // 23:30 here. Counts taken from this value are therefore local seconds, not UTC.
    return local_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday} + hours{local.tm_hour} +
           minutes{local.tm_min} + seconds{local.tm_sec};
}

// The smaller of the offsets of mid-winter and mid-summer of this year:
// daylight saving, where there is any, adds to the standard offset.
int DesktopRenderer::localStandardOffsetMinutes() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The present offset is the starting value, so there is a result even if neither probe below
    // succeeds. tm_gmtoff is in seconds, positive east of UTC.
    int offset = int(local.tm_gmtoff / 60);
    // Months 0 and 6 are January and July, which covers both hemispheres. Offsets of 60 in January
    // and 120 in July give 60; 660 in January and 600 in July give 600.
    for (int month : {0, 6}) {
        std::tm probe{};
        probe.tm_year = local.tm_year;
        probe.tm_mon = month;
        probe.tm_mday = 15;
        probe.tm_hour = 12;
        // The value -1 lets mktime find out whether daylight saving applies on that day; 0 would
        // claim that it does not.
        probe.tm_isdst = -1;
        std::time_t at = std::mktime(&probe);
        std::tm seen{};
        if (at != std::time_t(-1) && localtime_r(&at, &seen)) offset = std::min(offset, int(seen.tm_gmtoff / 60));
    }
    return offset;
}

// A factor of 1 or less returns the picture at its own size; a factor of 3 makes 120 x 40 into 360
// x 120.
Image scaleUp(const Image& picture, int factor) {
    if (factor <= 1) return picture;
    return scalePicture(picture, picture.width * factor, picture.height * factor);
}

}  // namespace kae::graphics
