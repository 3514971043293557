#pragma once
// The editor's main window ("Properties"): the two trees on the left, the
// property notebook on the right, and the Close, Restore and Redraw buttons.

#include <QHash>
#include <QWidget>
#include <memory>
#include <string>

#include "core/theme/canvas_geometry.h"
#include "core/theme/editor_state.h"
#include "core/theme/object_menu.h"
#include "core/theme/object_operations.h"
#include "core/theme/object_tree.h"
#include "core/theme/startup.h"
#include "core/theme/theme_check.h"
#include "app/preview_tick.h"

class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kae {
class ShellLink;
}

namespace kae::app {

class CheckWindow;
class CommandBuilder;
class DesktopCanvas;
class Dialogs;
class PropertyPage;
enum class ShellReply;
struct PageLoad;
struct PageServices;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFullWidth = 792;
    static constexpr int kCompactWidth = 606;
    static constexpr int kLayoutThreshold = 750;
    static constexpr int kCanvasWidth = 520;  // added to the window while the canvas is shown
    // Tree items hold the absolute index of their node under this role.
    static constexpr int kNodeIndexRole = Qt::UserRole + 1;

    // `shell` is the link to the running shell; null makes one on the session bus.
    MainWindow(EditorState& state, Dialogs& dialogs, const theme::StartPlan& plan, ShellLink* shell = nullptr,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Puts a page into the notebook in place of its empty stand-in.
    void registerPage(PropertyPage* page);
    PropertyPage* page(const QString& name) const;
    // What every page is given to reach the editor.
    PageServices pageServices();

    EditorState& state() { return state_; }
    // The desktop canvas beside the notebook (b_canvas, F4).
    DesktopCanvas* canvas() const { return canvas_; }
    bool canvasShown() const;
    void setCanvasShown(bool shown);

    // The clock previews' one-second tick (tests set its clock and fire it).
    PreviewTick& previewTick() { return previewTick_; }

    // Rebuilds both trees from the theme folder, selects the node the state
    // asks for and reloads the active page.
    void buildTrees();

    QString activePage() const;
    // Shows a notebook page, found by name without regard to case.
    void showPage(const QString& name);

    bool isFullLayout() const;
    void setFullLayout(bool full);

    // The dirty mark is the enabled state of "Restore".
    bool isDirty() const;
    void setDirty(bool dirty);

    // Writes the active page back (the dispatch of the edit cycle). Throws
    // UserError when a writer fails; what was written before stays written.
    void applyPage();
    // Applies a dirty page before an operation; false, with the message shown, when the writer failed.
    bool applyIfDirty();
    // The buttons, as a click on them does.
    void pressClose();
    void pressRestore();
    void pressRedraw();
    // "Save theme as...": copies the theme into a folder the user chooses and
    // goes on editing the copy (the way out of a read-only theme).
    void saveThemeAs();
    // Undo and Redo of applied changes (the change journal's steps).
    void undoStep();
    // The about page's screenshot request (PageServices::takeScreenshot).
    ShellReply takeScreenshot(int timeoutMs);
    // F1: the editor's manual.
    void openHelp();
    // "Check theme": the theme's problems in a list, found in the background.
    void checkTheme();
    // "Export theme...": the check's findings, then an archive of the files
    // the theme uses. "Open theme archive...": unpacks one into a folder the
    // user chooses and opens the theme there.
    void exportTheme();
    void openThemeArchive();
    CheckWindow* checkWindow() const { return checkWindow_; }
    void redoStep();

    // Sets every caption, hint and list item from the interface language
    // (with mnemonics on the captions when they are in use).
    void applyTexts();
    void useMnemonics(bool on) { mnemonics_ = on; }
    // The language chosen on the program page: settings, texts, theme-wide
    // nodes. False (the error shown) when it could not be changed.
    bool changeLanguage(const QString& name);

    const theme::Trees& trees() const { return trees_; }
    theme::ObjectClipboard& clipboard() { return clipboard_; }
    // The enabling rules of the context menu applied to the object node `index`.
    void prepareObjectMenu(int index);
    QMenu* objectMenu() const { return objectMenu_; }

    // Operations on the object node last chosen or right-clicked (the commands
    // of the context menu and the Delete key).
    void reorderObject(theme::Reorder how);
    void renameObject();
    void deleteObject();
    void copyObject();
    void pasteObject();
    // Drops object node `dragged` onto node `target` (indexes of trees().objects).
    void dropObjectNode(int dragged, int target);
    // A new object of a kind of the New menu: named, put into the tree,
    // loaded into its page and applied at once.
    void createObject(int kind);
    // A new custom menu file, named by the user.
    void createMenuFile();

public slots:
    // Requests of the shell.
    void closeByShell();
    void showByShell(qint64 desktop, qint64 selectorOrMode);
    void openListRowByShell(qint64 row);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildObjectMenu();
    void buildArchiveButton(QHBoxLayout* row);
    void buildCanvas(QHBoxLayout* outer, QHBoxLayout* buttons);
    // The canvas shows the file of the node on the page and outlines it.
    void canvasFollowPage();
    void chooseFromCanvas(const QString& section);
    void editFromCanvas(const QString& section, const theme::PositionEdit& edit);
    void showObjectTree();
    void showThemeWideTree();
    void chooseNode(QTreeWidget* tree);
    void loadObjectNode(int index);
    void loadThemeWideNode(int index);
    void loadNode(const PageLoad& load, const QString& caption);
    void runPageWriter();  // the dispatch of applyPage, after the checks
    bool applyShowingErrors();
    void notifyShell(int code);
    void checkThemeWritable();
    void buildUndoButtons(QHBoxLayout* row);
    void buildCheckButton(QHBoxLayout* row);
    // Selects and loads the node a finding of the check is about.
    void showFinding(const theme::Finding& finding);
    void showUndoState();
    // Puts the files of the next step back (undo) or forward; asks first
    // about unapplied edits and files changed by others.
    void stepJournal(bool undo);
    // Chooses the node of the object or element that was on the page, after a rebuild.
    void reselect(const std::string& ownerFile, const std::string& section, const std::string& element,
                  bool themeWide);
    void popUpObjectMenuForSelection();
    void fillObjectTree();
    void selectObjectNode(int index);
    // The object node the operations work on, or -1.
    int operatedNode() const;
    // After an operation that wrote files: rebuild, select `section` under
    // `owner` and load it.
    void rebuildAndSelect(const std::string& owner, const std::string& section);
    bool handleTreeDrag(QEvent* event);
    void newObjectPressed();
    void toggleLayout();
    QString objectName(int n) const;
    QString buttonText(const char* key, const char* fallback) const;

    EditorState& state_;
    Dialogs& dialogs_;
    theme::StartPlan plan_;
    theme::Trees trees_;
    theme::ObjectClipboard clipboard_;
    bool shownOnce_ = false;
    std::unique_ptr<ShellLink> ownShell_;
    ShellLink* shell_ = nullptr;
    PreviewTick previewTick_;
    CommandBuilder* commandBuilder_ = nullptr;
    CheckWindow* checkWindow_ = nullptr;  // the command menu and the Script window
    QHash<QString, PropertyPage*> pages_;  // by lower-cased name
    class FillingPage;
    int fillingPage_ = 0;  // above 0 while a page is loaded or applied: no dirty mark
    bool editedSinceApply_ = false;
    bool mnemonics_ = false;  // an edit the files do not hold yet (the dirty mark outlives "Redraw")

    QWidget* treePanel_ = nullptr;
    QToolButton* objectTreeButton_ = nullptr;
    QToolButton* themeTreeButton_ = nullptr;
    QToolButton* newObjectButton_ = nullptr;
    QToolButton* undoButton_ = nullptr;
    QToolButton* redoButton_ = nullptr;
    QTreeWidget* objectTree_ = nullptr;
    QTreeWidget* themeTree_ = nullptr;
    QLabel* header_ = nullptr;
    QStackedWidget* notebook_ = nullptr;
    QToolButton* treeSizeButton_ = nullptr;
    QPushButton* saveAsButton_ = nullptr;  // shown while the theme cannot be written
    QPushButton* closeButton_ = nullptr;
    QPushButton* restoreButton_ = nullptr;
    QPushButton* redrawButton_ = nullptr;
    QMenu* objectMenu_ = nullptr;
    QMenu* newMenu_ = nullptr;
    DesktopCanvas* canvas_ = nullptr;
    QToolButton* canvasButton_ = nullptr;
};

}  // namespace kae::app
