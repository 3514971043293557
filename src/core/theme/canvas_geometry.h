#pragma once
// Where the objects of a desktop or form stand, and what moving or resizing
// one on the canvas writes: the same x, y, width and height texts its page's
// position panel would hold after the user typed them.
//
// x and y are the object's top-left corner at the size the desktop is drawn
// for. The right and bottom anchors tell the shell which edge an object keeps
// when the screen is another size, so at the drawn size they place nothing;
// full width and full height (for the kinds that store them) stretch the
// object across the container less its indents, which fixes that axis: a
// move along it writes nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kae::ini {
class IniFile;
}

namespace kae::theme {

struct CanvasRect {
    int64_t left = 0, top = 0, width = 0, height = 0;
    int64_t right() const { return left + width; }
    int64_t bottom() const { return top + height; }
    bool contains(int64_t x, int64_t y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

struct CanvasSize {
    int width = 0, height = 0;
    friend bool operator==(const CanvasSize&, const CanvasSize&) = default;
};

// The screen a desktop is drawn on when nothing else is said.
inline constexpr CanvasSize kDefaultScreen{1024, 768};
// The largest desktop or form the canvas draws, a side; larger ones are cut.
inline constexpr int kMaxCanvasSide = 4096;
// The largest object picture the canvas draws (16 M pixels); larger objects
// are left out of the drawing (and named), though they can still be chosen and moved.
inline constexpr int64_t kMaxObjectPixels = int64_t(16) * 1024 * 1024;
// Theme lists have no stored size (the shell sizes them); their frame on the canvas.
inline constexpr CanvasSize kThemeListFrame{160, 200};

// Which keys hold an object's place.
enum class PositionKeys {
    Object,     // "x", "y", "width", "height", "align" (bits)
    Form,       // "xf", "yf", "widthf", "heightf", "alignf" (bits): lists
    ThemeWide,  // "x", "y", "width", "height", "align" in the decimal form: taskbar, tray, clock
};

// How an object is drawn on the canvas.
enum class CanvasLook {
    Button,
    Picture,
    Shape,
    TextBlock,
    Calendar,
    Taskbar,      // also the tray
    Placeholder,  // the shell alone decides the look: HTML and Flash views, input boxes, lists, theme lists
    Clock,        // analog clocks: their face at its own size
    DigitalClock, // the clock of desktop0.ini: its background picture's size, the time over it
};

// One object's place as its section states it.
struct ObjectGeometry {
    std::string section;
    int typeCode = 0;
    int image = 0;  // the tree image of its kind (catalogue)
    CanvasLook look = CanvasLook::Placeholder;
    PositionKeys keys = PositionKeys::Object;
    int64_t x = 0, y = 0, width = 0, height = 0;  // as read, the kind's defaults where missing or not a number
    bool fullWidth = false, fullHeight = false;   // only for the kinds that store them
    int64_t indentLeft = 0, indentTop = 0, indentRight = 0, indentBottom = 0;
    bool locked = false;
    bool sizeEditable = false;  // the page lets the user type width and height
    bool visible = true;        // taskbar and tray: "visible"
};

struct PlacedObject {
    ObjectGeometry geometry;
    CanvasRect rect;
};

// The size a desktop or form is drawn at: a form's "widthf" and "heightf"
// (defaults 400), desktop 0 in panel mode likewise, any other desktop the
// screen; each side 1 to kMaxCanvasSide.
CanvasSize containerSize(const ini::IniFile& file, std::string_view rootSection, CanvasSize screen);

// The geometry of a section drawn on the canvas, or nullopt for sections that
// are not (the root, timers, scripts, unknown types). Taskbar and tray
// sections come back only when `withThemeWide` (they live in desktop0.ini and
// stand on every desktop), and so does the clock section, known by its name alone.
std::optional<ObjectGeometry> readObjectGeometry(const ini::IniFile& file, std::string_view section,
                                                 bool withThemeWide);

// The rectangle on a container of the given size. `naturalSize` is the
// picture's own size for a picture that is not "fixed", the face's size
// for an analog clock and the background's for the digital clock (then the
// stored size is not used); full width and
// full height take the container less the indents, at least one pixel.
CanvasRect placeObject(const ObjectGeometry& g, CanvasSize container, std::optional<CanvasSize> naturalSize = {});

// Every object of a desktop or form file in file order, placed; `naturalSize`
// gives a picture object's file size or a clock's face size (nullopt when unknown).
std::vector<PlacedObject> placeObjects(
    const ini::IniFile& file, CanvasSize container, bool withThemeWide,
    const std::function<std::optional<CanvasSize>(const ObjectGeometry&)>& naturalSize);

// The object under a point: the first whose rectangle holds it. Objects come
// front-most first (the first object section of a file stands in front).
std::optional<size_t> objectAt(std::span<const PlacedObject> objects, int64_t x, int64_t y);

// What the position panel would hold after a move or resize: the texts of
// the fields that change (x, y, width, height, in the page's own keys). An
// empty edit changes nothing.
struct PositionEdit {
    std::optional<std::string> x, y, width, height;
    bool empty() const { return !x && !y && !width && !height; }
    friend bool operator==(const PositionEdit&, const PositionEdit&) = default;
};

// A move by (dx, dy) from where the object stands. A locked object does not
// move; an axis taken by full width or full height does not move. With
// `snap` and a grid above 1 the new corner goes to the nearest multiple of
// the grid on each axis that moves (a drag); without it the corner moves by
// exactly dx, dy (the arrow keys: 1, or the grid with Shift).
PositionEdit moveEdit(const PlacedObject& object, int64_t dx, int64_t dy, int grid, bool snap);

// The edges a resize handle drags.
namespace edge {
inline constexpr int Left = 1, Top = 2, Right = 4, Bottom = 8;
}

// The handles of an object that can be resized: the four corners and the
// middles of the four sides (squares of `size` pixels centred on them),
// as edge sets; 0 where the point is on none. A side taken by full width or
// full height has no handles on it.
int handleAt(const PlacedObject& object, int64_t x, int64_t y, int size);

// A resize that drags `edges` by (dx, dy). Only objects whose size is
// editable and that are not locked resize; the size stays at least 1; with a
// grid above 1 a dragged edge goes to the nearest multiple of the grid. The
// left or top edge moves the corner and changes the size so the opposite
// edge stays.
PositionEdit resizeEdit(const PlacedObject& object, int edges, int64_t dx, int64_t dy, int grid);

// The rectangle after an edit, as the canvas shows it while dragging.
CanvasRect editedRect(const PlacedObject& object, const PositionEdit& edit);

}  // namespace kae::theme
