#pragma once
// The menu page's item grid: a custom menu (*.mnu, chosen in the tree) or
// the list file (*.vlst) of a List object, opened by its "Edit ..." button.
// One row a menu item: icon, caption, command string. The main menu shares
// the page: its bar chooses the menu file (the built-in default, none, a
// file shared by all themes in the editor's folder, or one of the theme).
// Custom menus and the main menu have an appearance (colours, font, item
// height, icons, sidebar pictures) shown in a preview.

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "app/widgets/page_font.h"
#include "core/image/image.h"
#include "core/theme/menu_file.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;

namespace kae::app {

class ColourSwatch;

class MenuPage : public PropertyPage {
    Q_OBJECT
public:
    explicit MenuPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;
    bool showsMenuFileGrid() const override { return mode_ != Mode::MainMenu; }
    void clearSubEditorMarks() override { leaveListMode(); }

    // List mode: the list file `fileName` (a name in the theme folder) of the
    // List object on the page, created holding "[menu]" when it is missing.
    // The back button runs `back`. Throws UserError when the file cannot be
    // read or made.
    void openListFile(const std::string& fileName, std::function<void()> back) override;
    void leaveListMode() override;
    bool inListMode() const { return mode_ == Mode::List; }
    // The file the grid edits (a name in the theme folder); empty for none.
    const std::string& fileName() const { return fileName_; }
    // Selects row `row`, column 1, and focuses the grid, when the grid has that row.
    void selectRow(int row) override;

    // The grid operations, as their buttons run them.
    void moveUp();
    void moveDown();
    void addRow();
    void deleteRow();
    void exportItems();
    void chooseIcon();

    // The main-menu box's entry `text` chosen: the grid shows that menu.
    void chooseMainMenu(const QString& text);
    // The sidebar picture commands, on the picture chosen in cb_mgraphic.
    void openPicture();
    void pastePicture();
    void copyPicture();
    void deletePicture();
    void chooseFont();
    // The two sample items as the shell draws them, in Image4.
    QImage drawPreview() const;

private:
    enum class Mode { None, CustomMenu, List, MainMenu };
    void buildLayout();
    QWidget* buildAppearance(QWidget* parent);
    void fillMenuChoices();
    void loadMainMenu(bool fromTree);
    void showMainMenuChoice(const std::string& boxText);
    void writeMainMenu();
    std::vector<KeyBinding> appearanceTable(const TextCodec& codec);
    void loadAppearance(const ini::IniFile& file, const std::string& pictureBase);
    void writeAppearance(ini::IniFile& file);
    void writePictures();
    // The appearance keys as they would be written, to see whether the user changed any.
    std::string appearanceSnapshot();
    void appearanceChanged();
    void redrawPreview();
    void readFile(const std::string& path);
    // Saves the item bytes and takes the rows as the ones a save leaves alone.
    void saveRows(const std::string& path, const std::string& bytes, std::vector<theme::MenuRow> rows);
    void fillGrid(const std::vector<theme::MenuRow>& rows);
    std::vector<theme::MenuRow> gridRows() const;
    void swapRows(int a, int b);
    void placeIconPanel();
    std::string filePath() const;

    Mode mode_ = Mode::None;
    std::string fileName_;
    int codePage_ = 0;
    // The line each row was read from, moved with its row.
    std::vector<std::optional<theme::MenuLine>> stored_;
    // The rows as read or as last saved: a save of these writes nothing.
    std::vector<theme::MenuRow> loaded_;
    std::function<void()> back_;

    QToolButton* backButton_ = nullptr;  // b_listback
    QLabel* percentHint_ = nullptr;      // said when a '%' is typed into a command
    QTableWidget* grid_ = nullptr;       // menugrid
    QWidget* iconPanel_ = nullptr;       // picon
    QToolButton* iconButton_ = nullptr;  // bicon
    QWidget* items_ = nullptr;

    // The main-menu bar and the appearance.
    QWidget* mainMenuBar_ = nullptr;  // Panel_mm2
    QComboBox* menuChoice_ = nullptr;  // cb_menu2
    QTabWidget* tabs_ = nullptr;
    QWidget* appearance_ = nullptr;
    QCheckBox* showIcons_ = nullptr;
    QComboBox* iconSize_ = nullptr;
    QLineEdit* itemHeight_ = nullptr;
    ColourSwatch* colours_[6] = {};  // p_mc1..p_mc4, p_mfc1, p_mfc2
    QLabel* fontSummary_ = nullptr;
    QComboBox* pictureChoice_ = nullptr;  // cb_mgraphic
    QLabel* preview_ = nullptr;           // Image4
    std::optional<std::string> tabsShownFor_;  // the menu file the tabs were last shown for ("" the main menu)
    PageFont font_;
    // Sidebar pictures 1 to 5 and whether each changed since the load.
    Image pictures_[5];
    bool pictureChanged_[5] = {};
    std::string pictureBase_;
    std::string loadedAppearance_;
};

}  // namespace kae::app
