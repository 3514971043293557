#pragma once
// The Picture page: a picture object of a desktop or form, its file, opacity,
// mirror and flip effects and position. Unless its size is fixed the picture
// takes the size of its file.

#include <QString>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"

class QAbstractButton;
class QLineEdit;
class QSlider;
class QToolButton;

namespace kae::app {

class PicturePreview;
class PositionPanel;

class PicturePage : public PropertyPage {
    Q_OBJECT
public:
    explicit PicturePage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;
    void showPreviewColour(uint32_t colourRef) override;

    void choosePicture();        // "..." beside the file name
    int effects() const;         // the "pic eff" bits the toggles and the stored value give
    bool sizeFixed() const;

private:
    void buildLayout();
    std::vector<KeyBinding> keyTable();
    void reloadPreview();
    void takePictureSize();      // the size fields show the picture's size unless it is fixed
    void clickEffect(int bit);  // 1, 2, 4, 8, 16, 32 as its toggle was clicked
    void opacityTyped();

    int unknownEffectBits_ = 0;  // bits of "pic eff" no toggle stands for

    PositionPanel* position_ = nullptr;
    QLineEdit* picture_ = nullptr;  // e_pic
    QSlider* opacity_ = nullptr;    // TrackBar1
    QLineEdit* opacityText_ = nullptr;  // e_opacity
    QToolButton* fixed_ = nullptr;  // b_fix
    std::vector<std::pair<int, QToolButton*>> effectToggles_;  // bit, pm1..pm6
    PicturePreview* preview_ = nullptr;  // Image6
};

}  // namespace kae::app
