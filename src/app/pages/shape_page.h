#pragma once
// The Shape page: a rectangle filled with a colour, a tiled picture or a
// shape skin, with two border colours, its opacity and its position, and a
// preview drawn as the shell draws the shape.

#include <QFrame>
#include <QImage>
#include <optional>
#include <string>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "core/image/image.h"
#include "core/graphics/shape_preview.h"

class QCheckBox;
class QLineEdit;
class QSlider;

namespace kae::app {

class ColourSwatch;
class PositionPanel;

// The preview box (Image7): the picture is 10 pixels smaller than the box in
// each direction and sits in its middle, on the preview colour.
class ShapePreviewBox : public QFrame {
    Q_OBJECT
public:
    explicit ShapePreviewBox(QWidget* parent = nullptr);
    QSize pictureSize() const { return size() - QSize(10, 10); }
    void setPicture(const Image& picture, uint32_t previewColourRef);
    const Image& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Image picture_;
    QImage shown_;
    uint32_t background_ = 0;
};

class ShapePage : public PropertyPage {
    Q_OBJECT
public:
    explicit ShapePage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

    void chooseWallpaper();  // "..." beside the wallpaper field
    // Draws the preview from the controls. A failure (a size or border width
    // that is no integer, a damaged wallpaper) leaves the preview empty and,
    // when `report` is set, shows its message once.
    void redrawPreview(bool report);
    const ShapePreviewBox& preview() const { return *preview_; }

private:
    void buildLayout();
    std::vector<KeyBinding> keyTable();
    graphics::ShapeLook lookOfControls() const;
    void edited();  // an edit of the user's: dirty mark, quiet redraw

    PositionPanel* position_ = nullptr;
    QLineEdit* wallpaper_ = nullptr;
    QSlider* opacity_ = nullptr;
    QLineEdit* opacityText_ = nullptr;
    ColourSwatch* colour_ = nullptr;
    ColourSwatch* borderColour_ = nullptr;
    ColourSwatch* borderColour2_ = nullptr;
    QLineEdit* borderWidth_ = nullptr;
    QCheckBox* transparent_ = nullptr;
    ShapePreviewBox* preview_ = nullptr;

    // Stored values the controls cannot show as they are (an opacity or a
    // border width out of range, a "transparent" other than 0 or 1): written
    // back as stored until the user changes the control.
    std::optional<TextCodec> codec_;  // of the file on the page
    uint32_t previewColour_ = 0;
    bool drawsPreview_ = true;  // false while a load fills the controls
    QString lastReported_;  // the preview's last message shown
};

}  // namespace kae::app
