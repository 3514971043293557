#pragma once
// The menu page's item grid: a custom menu (*.mnu, chosen in the tree) or
// the list file (*.vlst) of a List object, opened by its "Edit ..." button.
// One row a menu item: icon, caption, command string. The main menu shares
// the page but is not edited here.

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "core/theme/menu_file.h"

class QLabel;
class QTableWidget;
class QToolButton;
class QWidget;

namespace kae::app {

class MainWindow;

class MenuPage : public PropertyPage {
    Q_OBJECT
public:
    explicit MenuPage(PageServices services, QWidget* parent = nullptr);

    // Custom menus only; the main menu empties the page.
    bool takesNode(const PageLoad& node) override;
    void load(const PageLoad& node) override;
    void apply() override;
    bool showsMenuFileGrid() const override { return true; }
    void clearSubEditorMarks() override { leaveListMode(); }

    // List mode: the list file `fileName` (a name in the theme folder) of the
    // List object on the page, created holding "[menu]" when it is missing.
    // The back button runs `back`. Throws UserError when the file cannot be
    // read or made.
    void openListFile(const std::string& fileName, std::function<void()> back);
    void leaveListMode();
    bool inListMode() const { return mode_ == Mode::List; }
    // The file the grid edits (a name in the theme folder); empty for none.
    const std::string& fileName() const { return fileName_; }
    // Selects row `row`, column 1, and focuses the grid, when the grid has that row.
    void selectRow(int row);

    // The grid operations, as their buttons run them.
    void moveUp();
    void moveDown();
    void addRow();
    void deleteRow();
    void exportItems();
    void chooseIcon();

private:
    enum class Mode { None, CustomMenu, List };
    void buildLayout();
    void readFile(const std::string& path);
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
    bool filling_ = false;

    QToolButton* backButton_ = nullptr;  // b_listback
    QTableWidget* grid_ = nullptr;       // menugrid
    QWidget* iconPanel_ = nullptr;       // picon
    QToolButton* iconButton_ = nullptr;  // bicon
    QWidget* items_ = nullptr;
};

// "Edit ..." of the List page: applies the page if it is dirty, then shows
// the menu page on the list file of the List object on the page (by its
// file field `listField`, bytes of the theme) and selects row `row` when the
// grid has it. Back applies the menu page if it is dirty and shows the List
// page again, loaded by `reloadOrigin`. False, with the message shown, when
// an apply or the file failed.
bool editListFile(MainWindow& window, const std::string& listField, std::function<void()> reloadOrigin, int row);

}  // namespace kae::app
