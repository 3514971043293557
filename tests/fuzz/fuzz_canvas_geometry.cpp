// Desktop files of any bytes placed on the canvas: every object gets a
// rectangle of at least one pixel, a click on its corner finds it or one
// drawn over it, every move or resize gives position texts that read back as
// the rectangle the canvas shows, and every object small enough is drawn
// (in a theme folder without files) as a picture of its rectangle's size.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/graphics/desktop_render.h"
#include "core/ini/ini_file.h"
#include "core/theme/canvas_geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kae::theme;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kae::ini::IniFile file = kae::ini::IniFile::fromBytes("desktop0.ini", bytes);
    CanvasSize container = containerSize(file, "desktop0", kDefaultScreen);
    if (container.width < 1 || container.height < 1) std::abort();
    std::vector<PlacedObject> objects =
        placeObjects(file, container, true, [](const ObjectGeometry&) { return CanvasSize{5, 7}; });
    for (size_t i = 0; i < objects.size(); ++i) {
        const PlacedObject& o = objects[i];
        if (o.rect.width < 1 || o.rect.height < 1) std::abort();
        std::optional<size_t> hit = objectAt(objects, o.rect.left, o.rect.top);
        if (!hit || *hit > i) std::abort();  // only an object in front of it may take the click
        for (int grid : {1, 7})
            for (bool snap : {false, true}) {
                PositionEdit move = moveEdit(o, 13, -9, grid, snap);
                if (o.geometry.locked && !move.empty()) std::abort();
                if (move.width || move.height) std::abort();
                CanvasRect moved = editedRect(o, move);
                if (moved.width != o.rect.width || moved.height != o.rect.height) std::abort();
                PositionEdit resize = resizeEdit(o, edge::Left | edge::Bottom, -5, 11, grid);
                CanvasRect resized = editedRect(o, resize);
                if (resized.width < 1 || resized.height < 1 || resized.top != o.rect.top) std::abort();
                if (resized.right() != o.rect.right() && resize.x) std::abort();
            }
        if (o.rect.width > 256 || o.rect.height > 256) continue;
        kae::graphics::ObjectContext context{"/nonexistent-theme/", "desktop0", nullptr, {2026, 2, 29}, {}};
        std::vector<std::string> problems;
        kae::Image picture = kae::graphics::drawObjectPicture(o, file, context, problems);
        if (picture.width != o.rect.width || picture.height != o.rect.height) std::abort();
    }
    return 0;
}
