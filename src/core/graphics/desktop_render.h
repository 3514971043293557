#pragma once
// A whole desktop or form drawn as the canvas shows it: the background
// colour, the wallpaper by its style and effects, then every object in file
// order, each from a picture of its own that is kept until the object's keys
// or files change, so a redraw only composites.
//
// The core has no fonts: texts (button labels, text blocks, the names on
// placeholder frames) go through a TextPainter the caller gives. Without
// one they are left out.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/graphics/calendar_layout.h"
#include "core/image/image.h"
#include "core/theme/calendar.h"
#include "core/theme/canvas_geometry.h"
#include "core/theme/icon_reference.h"

namespace kae::ini {
class IniFile;
}

namespace kae::graphics {

struct TextStyle {
    std::string font = "Arial";
    int size = 8;  // points
    bool bold = false, italic = false;
    uint32_t colour = 0;  // 0x00BBGGRR
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

enum class TextAlign { Left, Centre, Right };

// Draws text onto pictures. Lines are bytes as the theme stores them.
class TextPainter {
public:
    virtual ~TextPainter() = default;
    // The lines one under the other from the top of `box` (in the picture's
    // coordinates), each aligned in the box's width; nothing outside the box
    // and the picture is touched.
    virtual void drawText(Image& picture, const theme::CanvasRect& box, const std::vector<std::string>& lines,
                          const TextStyle& style, TextAlign align) = 0;
    // The size of a text, unturned; the calendar's layout centres by it.
    // Without fonts: 6 x 13 pixels a character at 8 points, in proportion.
    virtual TextExtent measure(const TextStyle& style, std::string_view text);
    // One text with its top-left corner at (x, y), turned by +90
    // (counter-clockwise) or -90 degrees about that corner. Nothing by default.
    virtual void drawTextAt(Image& picture, int x, int y, std::string_view text, const TextStyle& style, int turn);
};

// The colours of a placeholder frame: its border and its see-through fill.
inline constexpr Rgba kPlaceholderBorder{255, 255, 255, 255};
inline constexpr Rgba kPlaceholderShade{96, 96, 96, 160};
inline constexpr Rgba kPlaceholderHatch{200, 200, 200, 160};
// The outline of the chosen object.
inline constexpr Rgba kSelectionOutline{255, 160, 0, 255};

// The caption a placeholder frame carries, e.g. "HTML view (placeholder)".
std::string placeholderCaption(const theme::ObjectGeometry& g);

// A frame of the rectangle's size marked as a placeholder: the shade, a
// diagonal hatch every 8 pixels, a one-pixel border and the caption.
Image drawPlaceholder(const theme::ObjectGeometry& g, int width, int height, TextPainter* painter);

// One object's picture at its rectangle's size (transparent where the object
// shows nothing), drawn from its section and files. Problems (a damaged
// picture file) leave the part they concern out and are added to `problems`.
// A calendar is drawn for `today` from its .vcal file, `fileBase.section.vcal`.
// Buttons find their icons in `iconFolders` (the theme folder alone unless set).
// Analog clocks show `time` (local, without their time zone); the digital
// clock shows it in its zone, the local standard offset (minutes east of
// Greenwich, without daylight saving) taken away first.
struct ObjectContext {
    std::string themePath;
    std::string fileBase;
    TextPainter* painter = nullptr;
    theme::CalendarDate today;
    theme::IconSearchFolders iconFolders;
    std::chrono::local_seconds time{};
    int standardOffsetMinutes = 0;
};
Image drawObjectPicture(const theme::PlacedObject& object, const ini::IniFile& file, const ObjectContext& context,
                        std::vector<std::string>& problems);

// The desktop's own look: background colour and the wallpaper as placed.
Image drawBackground(const ini::IniFile& file, std::string_view rootSection, theme::CanvasSize size,
                     const std::string& themePath, std::vector<std::string>& problems);

// The desktop or form ready to composite: the background and each object's
// picture with its place.
struct DesktopDrawing {
    theme::CanvasSize size;
    std::string rootSection;
    int grid = 1;
    std::shared_ptr<const Image> background;
    // Front-most first: the taskbar, tray and clock, then the objects in file
    // order (the first object section of a file is the front-most object).
    std::vector<theme::PlacedObject> objects;
    std::vector<std::shared_ptr<const Image>> pictures;  // one per object
    std::vector<std::string> problems;
};

// Composites the drawing: the background, then every picture at its
// object's corner in file order, blended by alpha.
Image composeDesktop(const DesktopDrawing& drawing);
// The part of `rect` on the desktop (empty when none is).
theme::CanvasRect onDesktop(const DesktopDrawing& drawing, const theme::CanvasRect& rect);
// The composed desktop within `area` (its part on the desktop) alone, as
// composeDesktop draws it there: where only some pictures changed, only
// their places are composited again.
Image composeArea(const DesktopDrawing& drawing, const theme::CanvasRect& area);

// Analog and digital clocks: their pictures change with the time.
bool isClockLook(theme::CanvasLook look);

// The digital clock's background, t_clock1.bmp: nullopt when the file is
// missing or empty (no picture). Throws when it cannot be read or decoded.
std::optional<Image> readClockBackground(const std::string& themePath);

// Makes drawings of the files of one theme and keeps every picture it drew,
// by what it was drawn from (the section's keys, the size and the time and
// length of the files it names), so drawing the same file again redraws only
// the objects that changed.
class DesktopRenderer {
public:
    explicit DesktopRenderer(std::string themePath, TextPainter* painter = nullptr);
    // `fileBase` is "desktop0", "form1"...; desktops stand on `screen`. The
    // taskbar and tray of desktop0.ini are drawn on every desktop (not on
    // forms), its digital clock on desktop 0 when it is visible. Throws
    // FileError when the file cannot be read.
    DesktopDrawing draw(const std::string& fileBase, theme::CanvasSize screen);
    // Draws the clocks of a drawing this renderer made again at the time set
    // now, from their file as it stands; every other picture stays. Returns
    // the objects whose picture looks different. Throws FileError when the
    // file cannot be read.
    std::vector<size_t> redrawClocks(DesktopDrawing& drawing);
    // Forgets every kept picture (another theme, another text painter).
    void clear();
    // The day calendars show and the time analog clocks show: the local date
    // and time of each drawing unless set (the day then follows the time).
    void setToday(theme::CalendarDate today) { today_ = today; }
    void setTime(std::chrono::local_seconds time) { time_ = time; }
    // The local standard offset the digital clock's zone counts from: the
    // system's unless set.
    void setStandardOffset(int minutesEast) { standardOffset_ = minutesEast; }
    static theme::CalendarDate localDate();
    static std::chrono::local_seconds localTime();
    static int localStandardOffsetMinutes();
    // Where bare icon names are looked for besides the theme folder.
    void setIconFolders(const theme::IconSearchFolders& folders) { iconFolders_ = folders; }
    size_t keptPictures() const { return pictures_.size(); }

private:
    // The time, day and folders of the objects of `fileBase` drawn now.
    ObjectContext objectContext(const std::string& fileBase) const;

    std::string themePath_;
    TextPainter* painter_;
    std::optional<theme::CalendarDate> today_;
    std::optional<std::chrono::local_seconds> time_;
    std::optional<int> standardOffset_;
    std::optional<theme::IconSearchFolders> iconFolders_;
    std::map<std::string, std::shared_ptr<const Image>> pictures_;  // by what they were drawn from
    std::map<std::string, std::optional<theme::CanvasSize>> naturalSizes_;  // pictures' own sizes by file stamp
};

// Scales a composed desktop by a whole factor (each pixel an n x n square).
Image scaleUp(const Image& picture, int factor);

}  // namespace kae::graphics
