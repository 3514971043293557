#pragma once
// Where the Button page's preview puts the label and the icon, what a drop
// there means for the offsets, and how big the button must be to hold its
// picture, label and icon. The page measures the label (after rotation) and
// moves the widgets; the arithmetic is here.

#include <array>
#include <optional>

namespace kae::theme {

inline constexpr int kPreviewWidth = 342;
inline constexpr int kPreviewHeight = 170;

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// Top-left corner of a W x H state picture centred in the preview.
Point pictureCorner(int width, int height);

// What the preview shows, as the placing and drop rules need it.
struct PreviewScene {
    bool hasPicture = false;  // the Normal state picture is present
    int pictureWidth = 0, pictureHeight = 0;
    bool hasText = false;  // the label text is not empty
};

struct Offsets {
    int labelX = 0, labelY = 0, iconX = 0, iconY = 0;
    friend bool operator==(const Offsets&, const Offsets&) = default;
};

// Label and icon top-left corners in the preview, from the offset fields.
struct Placement {
    Point label, icon;
    friend bool operator==(const Placement&, const Placement&) = default;
};
Placement placeLabelAndIcon(const PreviewScene& scene, const Offsets& offsets);

// Where the icon box goes after an icon size choice (and when the Highlight or
// Click tab opens): moved by half the difference to the Normal size.
Point shiftIconBox(const Box& box, int normalSize);

// The offsets after the label or the icon was dropped at `label` / `icon`
// (top-left corners in the preview). Fields a drop does not set keep `before`.
enum class Dragged { Label, Icon };
Offsets offsetsAfterDrop(const PreviewScene& scene, Dragged dragged, Point label, Point icon, const Offsets& before);

// Inputs of the button size rule: the label as drawn (size after rotation),
// the icon box and the three states' icon sizes.
struct SizeRuleInput {
    PreviewScene scene;
    Box label;
    Box iconBox;
    std::array<int, 3> iconSizes{32, 32, 32};
    bool showIcons = false;
    bool hasIcon = false;  // the icon reference is not empty
};
struct SizeRuleResult {
    int width = 0, height = 0;
    int labelX = 0, labelY = 0;
    std::optional<Point> iconOffset;  // set only when the icon counts
    friend bool operator==(const SizeRuleResult&, const SizeRuleResult&) = default;
};
SizeRuleResult buttonSizeRule(const SizeRuleInput& input);

}  // namespace kae::theme
