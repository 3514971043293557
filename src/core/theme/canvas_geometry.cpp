/*
 * Works out where the objects of a theme section lie on a canvas and what a mouse drag changes.
 * placeObjects runs each distinct section through readObjectGeometry, which takes defaults and
 * rules from the kKinds table, and placeObject, which applies natural size, full width and full
 * height. The resulting list feeds objectAt and handleAt for hit tests, and moveEdit and
 * resizeEdit for drags. Those two return edits as text and change neither the file nor the object;
 * editedRect shows the rectangle an edit would give.
 */
#include "core/theme/canvas_geometry.h"

#include <algorithm>

#include "core/ini/ini_file.h"
#include "core/theme/align.h"
#include "core/theme/catalogue.h"
#include "core/theme/digital_clock.h"

namespace kae::theme {

namespace {

// One row of rules per type code. A code without a row is not drawn at all, because
// readObjectGeometry gives nullopt for it.
struct KindPlace {
    int typeCode;
    CanvasLook look;
    PositionKeys keys;
    // Held as 64-bit but passed to readInteger as int, so a default must fit in an int.
    int64_t x, y, width, height;  // read defaults
    bool sixBits;                 // full width and full height count
    bool sizeEditable;
    bool decimalAlign = false;    // "align" in the decimal form
};

// The kinds drawn on a desktop or form, with the read defaults of their pages.
constexpr KindPlace kKinds[] = {
    {1, CanvasLook::Button, PositionKeys::Object, 10, 10, 40, 40, false, true},
    {3, CanvasLook::Picture, PositionKeys::Object, 0, 0, 400, 400, false, true},  // size only when "fixed"
    {16, CanvasLook::Shape, PositionKeys::Object, 0, 0, 100, 100, true, true},
    {18, CanvasLook::TextBlock, PositionKeys::Object, 0, 0, 200, 100, true, true},
    {17, CanvasLook::Placeholder, PositionKeys::Object, 0, 0, 400, 400, true, true},
    {28, CanvasLook::Placeholder, PositionKeys::Object, 0, 0, 400, 400, true, true},
    {19, CanvasLook::Placeholder, PositionKeys::Object, 0, 0, 150, 20, false, true},
    {26, CanvasLook::Placeholder, PositionKeys::Form, 50, 50, 160, 400, true, true},
    {24, CanvasLook::Placeholder, PositionKeys::Object, 0, 0, kThemeListFrame.width, kThemeListFrame.height, false,
     false},
    {30, CanvasLook::Calendar, PositionKeys::Object, 0, 0, 175, 140, false, false},
    {27, CanvasLook::Clock, PositionKeys::Object, 200, 100, 100, 100, false, false, true},  // the face's size
    {11, CanvasLook::Taskbar, PositionKeys::ThemeWide, 0, 0, 300, 20, true, true, true},
    {12, CanvasLook::Taskbar, PositionKeys::ThemeWide, 300, 0, 300, 20, true, true, true},
    {13, CanvasLook::DigitalClock, PositionKeys::ThemeWide, 200, 0, kClockEmptyWidth, kClockEmptyHeight, false, false,
     true},  // the background's size
};

// The theme-wide section of each theme-wide kind.
std::string_view themeWideSection(int typeCode) {
    // Every code other than 11 and 12 gives "clock", so the answer has meaning only for kinds
    // already known to be theme-wide.
    return typeCode == 11 ? "taskbar" : typeCode == 12 ? "tray" : "clock";
}

const KindPlace* kindOf(int typeCode) {
    for (const KindPlace& k : kKinds)
        if (k.typeCode == typeCode) return &k;
    return nullptr;
}

int imageOf(int typeCode) {
    // Taskbar and tray are answered here, before the catalogue is asked; a type the catalogue does
    // not know gives 0.
    if (typeCode == 11) return image::Taskbar;
    if (typeCode == 12) return image::Tray;
    const ObjectKind* kind = objectKindOfType(typeCode);
    return kind ? kind->image : 0;
}

int64_t snapToGrid(int64_t value, int grid) {
    // Also keeps a grid of 0 away from the division below.
    if (grid <= 1) return value;
    int64_t g = grid;
    // Integer division truncates toward zero, so negative values need their own form to round
    // down. With grid 10, -3 has down = -10 and, being 7 above it, snaps to 0; -15 snaps to -10
    // and 15 to 20.
    int64_t down = value >= 0 ? value / g * g : -((-value + g - 1) / g) * g;
    return value - down >= g - (value - down) ? down + g : down;  // halves go up
}

std::string text(int64_t v) { return std::to_string(v); }

bool isFormSection(const ini::IniFile& file, std::string_view root) {
    return file.readInteger(root, "type", 0) == 10;
}

}  // namespace

CanvasSize containerSize(const ini::IniFile& file, std::string_view rootSection, CanvasSize screen) {
    bool panel = rootSection == "desktop0" && file.readInteger(rootSection, "panelmode", 0) != 0;
    // A form section, or desktop0 with panelmode on, has its own stored size; any other root fills
    // the screen. Both ways clamp to 1..kMaxCanvasSide, so a zero or negative side cannot reach
    // the placing code.
    if (!panel && !isFormSection(file, rootSection))
        return {std::clamp(screen.width, 1, kMaxCanvasSide), std::clamp(screen.height, 1, kMaxCanvasSide)};
    auto side = [&](std::string_view key) {
        int v = file.readInteger(rootSection, key, 400);
        return std::clamp(v, 1, kMaxCanvasSide);
    };
    return {side("widthf"), side("heightf")};
}

std::optional<ObjectGeometry> readObjectGeometry(const ini::IniFile& file, std::string_view section,
                                                 bool withThemeWide) {
    // The clock's type is not read: its section alone makes it the clock, never an object.
    if (section == "clock" && !withThemeWide) return std::nullopt;
    // A section without a type is read as type 1, a button.
    int type = withThemeWide && section == "clock" ? 13 : file.readInteger(section, "type", 1);
    const KindPlace* kind = kindOf(type);
    if (!kind) return std::nullopt;
    bool themeWide = kind->keys == PositionKeys::ThemeWide;
    if (themeWide && !withThemeWide) return std::nullopt;
    // The taskbar and tray are known by their sections, not by a stray type.
    if (themeWide && section != themeWideSection(type)) return std::nullopt;

    ObjectGeometry g;
    g.section = std::string(section);
    g.typeCode = type;
    g.image = imageOf(type);
    g.look = kind->look;
    g.keys = kind->keys;
    bool f = kind->keys == PositionKeys::Form;
    // Forms keep their position and size under the keys with an "f" suffix, so one call names both
    // spellings and the kind picks one.
    auto num = [&](std::string_view objectKey, std::string_view formKey, int64_t fallback) {
        return int64_t(file.readInteger(section, f ? formKey : objectKey, int(fallback)));
    };
    g.x = num("x", "xf", kind->x);
    g.y = num("y", "yf", kind->y);
    g.width = num("width", "widthf", kind->width);
    g.height = num("height", "heightf", kind->height);
    // Type 24 has a fixed frame; whatever size the section stores is overridden.
    if (type == 24) g.width = kind->width, g.height = kind->height;
    int stored = file.readInteger(section, f ? "alignf" : "align", 0);
    // From here on only bits are handled, so the decimal kinds share the toggle rules with the
    // objects.
    int flags = kind->decimalAlign ? alignFlagsFromDecimal(stored) : stored;
    // Kinds without the six bits skip this block, so neither a stored 16 or 32 nor indent keys
    // affect them.
    if (kind->sixBits) {
        AlignToggles toggles = alignTogglesFromFlags(flags);
        g.fullWidth = toggles.fullWidth;
        g.fullHeight = toggles.fullHeight;
        g.indentLeft = file.readInteger(section, "ileft", 0);
        g.indentTop = file.readInteger(section, "itop", 0);
        g.indentRight = file.readInteger(section, "iright", 0);
        g.indentBottom = file.readInteger(section, "ibot", 0);
    }
    g.locked = file.readBool(section, "locked", false);
    // A picture can be resized only while "fixed" is on; otherwise placeObject gives it its
    // natural size when one is known.
    g.sizeEditable = kind->sizeEditable && (type != 3 || file.readBool(section, "fixed", false));
    if (themeWide) g.visible = file.readBool(section, "visible", true);
    return g;
}

CanvasRect placeObject(const ObjectGeometry& g, CanvasSize container, std::optional<CanvasSize> naturalSize) {
    CanvasRect r{g.x, g.y, g.width, g.height};
    // The natural size comes first so that full width and full height below can still override it.
    if (naturalSize && ((g.look == CanvasLook::Picture && !g.sizeEditable) || g.look == CanvasLook::Clock ||
                        g.look == CanvasLook::DigitalClock)) {
        r.width = naturalSize->width;
        r.height = naturalSize->height;
    }
    if (g.fullWidth) {
        r.left = g.indentLeft;
        // The indents are taken off the container: 800 wide with indents 10 and 20 gives left 10
        // and width 770. Indents larger than the container leave one pixel.
        r.width = std::max<int64_t>(1, container.width - g.indentLeft - g.indentRight);
    }
    if (g.fullHeight) {
        r.top = g.indentTop;
        r.height = std::max<int64_t>(1, container.height - g.indentTop - g.indentBottom);
    }
    r.width = std::max<int64_t>(r.width, 1);
    r.height = std::max<int64_t>(r.height, 1);
    return r;
}

std::vector<PlacedObject> placeObjects(
    const ini::IniFile& file, CanvasSize container, bool withThemeWide,
    const std::function<std::optional<CanvasSize>(const ObjectGeometry&)>& naturalSize) {
    std::vector<PlacedObject> placed;
    std::vector<std::string> seen;
    for (const std::string& section : file.sections()) {
        // A repeated section name is one section to every reader of the file.
        if (std::find(seen.begin(), seen.end(), section) != seen.end()) continue;
        seen.push_back(section);
        std::optional<ObjectGeometry> g = readObjectGeometry(file, section, withThemeWide);
        if (!g) continue;
        std::optional<CanvasSize> natural;
        // The same test as in placeObject; the two must agree, or a natural size would be asked
        // for and ignored, or needed and not fetched.
        bool ownSize = (g->look == CanvasLook::Picture && !g->sizeEditable) || g->look == CanvasLook::Clock ||
                       g->look == CanvasLook::DigitalClock;
        if (ownSize && naturalSize) natural = naturalSize(*g);
        CanvasRect rect = placeObject(*g, container, natural);
        // The geometry is moved out here, so the rectangle has to be computed before this line.
        placed.push_back({std::move(*g), rect});
    }
    return placed;
}

std::optional<size_t> objectAt(std::span<const PlacedObject> objects, int64_t x, int64_t y) {
    // Where objects overlap, the one earliest in the list wins, which for placeObjects is the one
    // whose section comes first in the file.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].rect.contains(x, y)) return i;
    return std::nullopt;
}

PositionEdit moveEdit(const PlacedObject& object, int64_t dx, int64_t dy, int grid, bool snap) {
    PositionEdit edit;
    const ObjectGeometry& g = object.geometry;
    if (g.locked) return edit;
    // A side held by full width takes no move, and a zero dx leaves x unset even when the object
    // stands off the grid.
    if (!g.fullWidth && dx != 0) {
        int64_t left = object.rect.left + dx;
        // The final position is snapped, not the distance: left 13 moved by 4 on grid 10 is 17 and
        // lands on 20. If snapping leads back to the old place, nothing is written.
        if (snap) left = snapToGrid(left, grid);
        if (left != object.rect.left) edit.x = text(left);
    }
    if (!g.fullHeight && dy != 0) {
        int64_t top = object.rect.top + dy;
        if (snap) top = snapToGrid(top, grid);
        if (top != object.rect.top) edit.y = text(top);
    }
    return edit;
}

int handleAt(const PlacedObject& object, int64_t x, int64_t y, int size) {
    const CanvasRect& r = object.rect;
    const ObjectGeometry& g = object.geometry;
    if (!g.sizeEditable || g.locked) return 0;
    int64_t half = size / 2;
    // Covers exactly `size` pixels, for odd and even sizes alike: size 7 spans at - 3 to at + 3,
    // size 6 spans at - 3 to at + 2.
    auto near = [&](int64_t v, int64_t at) { return v >= at - half && v < at - half + size; };
    int64_t cx = r.left + r.width / 2, cy = r.top + r.height / 2;
    // The handle centres: corners and side middles; right and bottom stand on the last pixel.
    const int64_t xs[3] = {r.left, cx, r.right() - 1};
    const int64_t ys[3] = {r.top, cy, r.bottom() - 1};
    const int xEdges[3] = {edge::Left, 0, edge::Right};
    const int yEdges[3] = {edge::Top, 0, edge::Bottom};
    // On small objects the handles overlap; the first match wins, from the top row down and left
    // to right within a row.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            int edges = xEdges[i] | yEdges[j];
            // The centre is no handle, nor is any that would drag a side full width or height holds.
            if (edges == 0 || (g.fullWidth && xEdges[i]) || (g.fullHeight && yEdges[j])) continue;
            if (near(x, xs[i]) && near(y, ys[j])) return edges;
        }
    return 0;
}

PositionEdit resizeEdit(const PlacedObject& object, int edges, int64_t dx, int64_t dy, int grid) {
    PositionEdit edit;
    const ObjectGeometry& g = object.geometry;
    if (!g.sizeEditable || g.locked) return edit;
    CanvasRect r = object.rect;
    // Sides held by full width or full height are dropped from the mask, so even a corner drag
    // changes just the free axis.
    if (g.fullWidth) edges &= ~(edge::Left | edge::Right);
    if (g.fullHeight) edges &= ~(edge::Top | edge::Bottom);
    auto drag = [&](int64_t low, int64_t high, bool lowEdge, bool highEdge, int64_t d, std::optional<std::string>& at,
                    std::optional<std::string>& size) {
        if (lowEdge) {
            // The limit is applied after snapping, so one pixel remains even if that leaves the
            // grid. With low 10, high 50, d 57 and grid 10, the edge snaps to 70, is held at 49,
            // and the size becomes 1.
            int64_t newLow = std::min(snapToGrid(low + d, grid), high - 1);
            if (newLow != low) {
                at = text(newLow);
                size = text(high - newLow);
            }
        } else if (highEdge) {
            // The high edge changes the size alone: low 10, high 50, d 7 on grid 10 snaps to 60
            // and gives size 50.
            int64_t newHigh = std::max(snapToGrid(high + d, grid), low + 1);
            if (newHigh != high) size = text(newHigh - low);
        }
    };
    drag(r.left, r.right(), edges & edge::Left, edges & edge::Right, dx, edit.x, edit.width);
    drag(r.top, r.bottom(), edges & edge::Top, edges & edge::Bottom, dy, edit.y, edit.height);
    return edit;
}

CanvasRect editedRect(const PlacedObject& object, const PositionEdit& edit) {
    CanvasRect r = object.rect;
    auto value = [](const std::optional<std::string>& t, int64_t fallback) {
        // moveEdit and resizeEdit write plain decimal numbers, which parse back here; std::stoll
        // throws on text that does not start with a number.
        return t ? std::stoll(*t) : fallback;
    };
    r.left = value(edit.x, r.left);
    r.top = value(edit.y, r.top);
    r.width = value(edit.width, r.width);
    r.height = value(edit.height, r.height);
    return r;
}

}  // namespace kae::theme
