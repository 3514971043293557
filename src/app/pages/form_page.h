#pragma once
// The Form page: the section of a desktop or a pop-up form itself, with its
// wallpaper, background colour, open and close effects, grid, scripts, the
// layout of the buttons created on it and, for forms and for the desktop
// panel, its position.

#include <QString>
#include <optional>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "app/widgets/page_font.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace kae::app {

class ColourSwatch;
class DefaultButtonList;
class PicturePreview;
class PositionPanel;

class FormPage : public PropertyPage {
    Q_OBJECT
public:
    explicit FormPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

    // The wallpaper menu, as its items and the chooser run it.
    QMenu* wallpaperMenu() const { return wallpaperMenu_; }
    void chooseStyle(int style);    // 0..8
    void clickEffect(int bit);      // 1, 2, 4, 8, 16, 32
    int wallpaperStyle() const;     // the value the checked style item stands for
    int wallpaperEffects() const;   // the bits of the checked effect items
    void chooseWallpaper();         // "..." beside the wallpaper field
    void editDefaultButton();       // "Edit..." beside the default layout

    bool isForm() const { return isForm_; }
    bool showsPosition() const { return positionShown_; }
    bool showsCloseEffect() const { return closeEffectShown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    std::vector<KeyBinding> keyTable();
    void showPosition(bool shown);
    void showCloseEffect(bool shown);
    void showStyleCaption();
    void reloadPreview();
    void popUpWallpaperMenu();
    std::string themeText(const QString& text);

    PageLoad loaded_;
    bool isForm_ = false;
    bool positionShown_ = false;
    bool closeEffectShown_ = false;
    // What the stored values hold that no control stands for: written back
    // as they were until the user chooses otherwise.
    int unknownEffectBits_ = 0;
    PageFont font_;
    std::optional<TextCodec> codec_;  // of the file on the page

    QLineEdit* grid_ = nullptr;
    QToolButton* panelMode_ = nullptr;  // b_aso
    PositionPanel* position_ = nullptr;
    QGroupBox* closeMethod_ = nullptr;
    QButtonGroup* closeMethodButtons_ = nullptr;
    QCheckBox* caching_ = nullptr;
    QLineEdit* wallpaper_ = nullptr;
    QLabel* styleCaption_ = nullptr;  // Label29
    QWidget* stylePanel_ = nullptr;
    QToolButton* styleButton_ = nullptr;
    QMenu* wallpaperMenu_ = nullptr;
    std::vector<std::pair<int, QAction*>> styleItems_;   // value, item
    std::vector<std::pair<int, QAction*>> effectItems_;  // bit, item
    PicturePreview* preview_ = nullptr;
    ColourSwatch* background_ = nullptr;
    DefaultButtonList* layout_ = nullptr;
    QComboBox* openEffect_ = nullptr;
    QComboBox* closeEffect_ = nullptr;
    QLabel* closeEffectLabel_ = nullptr;
};

}  // namespace kae::app
