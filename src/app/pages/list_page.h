#pragma once
// The List page: a List object, which shows the content of a folder (or of
// one of the shell's folder keywords) or the items of a list file as
// buttons, with the layout of those buttons and the default button.

#include <optional>
#include <string>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace kae::app {

class DefaultButtonList;
class PositionPanel;

class ListPage : public PropertyPage {
    Q_OBJECT
public:
    explicit ListPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;
    void clearSubEditorMarks() override { listFileEditorOpened_ = false; }
    // The shell's request for row `row` of the list being edited: only while
    // the list-file editor was opened from this page, or the file field
    // names a list file.
    bool openListRow(int row) override;

    // The list source menu, and the buttons of the page as they run.
    QMenu* sourceMenu() const { return sourceMenu_; }
    void chooseFolder();      // "Folder ..."
    void editListFile();      // "Edit ..." b_listedit
    void editDefaultButton(); // "Edit..." beditlist
    bool showsFolderSource() const { return folderShown_; }

private:
    void buildLayout();
    std::vector<KeyBinding> keyTable();
    void showSource(int source);
    std::string themeText(const QString& text);

    PageLoad loaded_;
    bool folderShown_ = true;
    bool listFileEditorOpened_ = false;
    // Stored values no control stands for, written back as they were.

    PositionPanel* position_ = nullptr;
    QGroupBox* source_ = nullptr;  // RadioGroup1
    QButtonGroup* sourceButtons_ = nullptr;
    QWidget* folderRow_ = nullptr;
    QLineEdit* listField_ = nullptr;  // elist
    QMenu* sourceMenu_ = nullptr;     // listmenu
    QGroupBox* openFolder_ = nullptr; // rg1
    QButtonGroup* openFolderButtons_ = nullptr;
    QPushButton* listEdit_ = nullptr;  // b_listedit
    QCheckBox* savePosition_ = nullptr;
    QToolButton* sort_[2] = {};  // b_lsort1 (0), b_lsort2 (1)
    QComboBox* command_ = nullptr;  // cb_list
    QComboBox* mask_ = nullptr;     // cb_mask
    DefaultButtonList* layout_ = nullptr;
    QCheckBox* lockList_ = nullptr;
};

}  // namespace kae::app
