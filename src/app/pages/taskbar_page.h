#pragma once
// The taskbar page: the taskbar or the system tray (both strips of equally
// sized elements, sections "taskbar" and "tray" of desktop0.ini), with its
// position, its five element pictures, the element size and icon fields, the
// font and three text colours, orientation, resize direction and visibility.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "app/widgets/page_font.h"
#include "core/graphics/element_pictures.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace kae::theme {
struct TaskbarElement;
}

namespace kae::app {

class ColourSwatch;
class PicturePreview;
class PositionPanel;

class TaskbarPage : public PropertyPage {
    Q_OBJECT
public:
    explicit TaskbarPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;
    void showPreviewColour(uint32_t colourRef) override;

    bool showsTray() const;
    int activePicture() const;  // the tab of PC_T: graphics::Normal .. graphics::Last
    const graphics::ElementPictures& pictures() const { return pictures_; }
    // The picture Image8 shows (the last one shown, as Copy takes it).
    const Image& shownPicture() const { return shown_; }

    // The picture commands, as their buttons run them.
    void openPicture();
    void pastePicture();
    void copyPicture();
    void deletePicture();
    void chooseFont();

private:
    void buildLayout();
    std::vector<KeyBinding> keyTable();
    void showPicture(const Image& picture);
    void setPicture(int which, const Image& picture);
    void setElementSize(int width, int height);
    void takePictureFile(const QString& path);
    std::string themeText(const QString& text);
    uint32_t previewColour();

    const theme::TaskbarElement* element_;
    graphics::ElementPictures pictures_;
    std::array<bool, 3> leaveFile_{};  // files that could not be read: not written over
    Image shown_;
    PageFont font_;
    // Stored values no control stands for, written back as they were until
    // the user chooses otherwise.

    PositionPanel* position_ = nullptr;
    QTabWidget* tabs_ = nullptr;  // PC_T
    PicturePreview* preview_ = nullptr;  // Image8
    QLineEdit* elementWidth_ = nullptr;
    QLineEdit* elementHeight_ = nullptr;
    QLabel* fontSummary_ = nullptr;
    ColourSwatch* colours_[3] = {};
    QButtonGroup* orientation_ = nullptr;
    QButtonGroup* resize_ = nullptr;
    QCheckBox* show_ = nullptr;
};

}  // namespace kae::app
