#pragma once
// The editor's main window ("Properties"): the two trees on the left, the
// property notebook on the right, and the Close, Restore and Redraw buttons.

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "core/theme/canvas_geometry.h"
#include "core/theme/editor_state.h"
#include "core/theme/object_menu.h"
#include "core/theme/object_operations.h"
#include "core/theme/object_tree.h"
#include "core/theme/startup.h"
#include "core/theme/theme_check.h"
#include "core/theme/theme_files.h"
#include "core/files/page_files.h"
#include "app/preview_tick.h"

class QFileSystemWatcher;
class QHBoxLayout;
class QKeyEvent;
class QTimer;
class QLabel;
class QVBoxLayout;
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
struct CanvasEdit;
class Dialogs;
class HelpWindow;
class PropertyPage;
class ReferencesWindow;
class ThemeSearch;
class TreeFilter;
enum class ShellReply;
struct PageLoad;
struct PageServices;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFullWidth = 792;
    static constexpr int kCompactWidth = 606;
    static constexpr int kLayoutThreshold = 750;
    static constexpr int kCanvasWidth = 520;  // added to the window while the canvas is shown and the screen has room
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
    // F1: the editor's manual in its help window, at `section`, or else at the
    // section of the canvas or the page on show.
    void openHelp(const QString& section = {});
    HelpWindow* helpWindow() const { return helpWindow_; }
    // "Check theme": the theme's problems in a list, found in the background.
    void checkTheme();
    // "Export theme...": the check's findings, then an archive of the files
    // the theme uses. "Open theme archive...": unpacks one into a folder the
    // user chooses and opens the theme there.
    void exportTheme();
    void openThemeArchive();
    CheckWindow* checkWindow() const { return checkWindow_; }
    // The filter above the trees; F3 and Shift+F3 choose its next or previous match.
    TreeFilter* treeFilter() const { return filter_; }
    void goToMatch(bool forward);
    // "Find references": every key that names the file, in a list that opens their nodes.
    void findReferences(const QString& fileName);
    // The same for the file a finding of the check names by its key (for the check window's action).
    void findReferencesOfFinding(const theme::Finding& finding);
    ReferencesWindow* referencesWindow() const { return referencesWindow_; }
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
    // A new custom menu (".mnu") or script (".vscr") file, named by the user.
    void createNamedFile(const std::string& extension);
    // A new plug-in object of the kind `name` (a template of the editor's plugins folder).
    void createPlugin(const QString& name);

public slots:
    // Requests of the shell.
    void closeByShell();
    void showByShell(qint64 desktop, qint64 selectorOrMode);
    void openListRowByShell(qint64 row);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildObjectMenu();
    void buildArchiveButton(QHBoxLayout* row);
    void buildCanvas(QHBoxLayout* outer, QHBoxLayout* buttons);
    // The canvas shows the file of the node on the page and outlines it.
    void canvasFollowPage();
    // The width the shown canvas adds to a window `without` wide: kCanvasWidth,
    // or what the screen's available width leaves (the window never grows past it).
    int canvasRoom(int without);
    void chooseFromCanvas(const QString& section);
    void editFromCanvas(const QString& section, const theme::PositionEdit& edit);
    // Several objects' position edits, each typed into its page and applied, as one undo step.
    void editsFromCanvas(const std::vector<CanvasEdit>& edits);
    // Types an edit into the position fields of the page on show; false when none took it.
    bool typePosition(const theme::PositionEdit& edit);
    // The object node of a section of the canvas's file, or -1.
    int canvasNode(const std::string& section) const;
    // The objects chosen on the canvas: selected in the object tree, counted in the header.
    void showChosen(const QStringList& sections);
    // With several objects of the page's kind chosen, a control whose key the
    // chosen objects hold differently shows as mixed until it is changed.
    void markMixedControls(const QStringList& sections);
    void clearMixedMarks();
    // The objects selected in the object tree, chosen on the canvas with the one on the page.
    void chosenFromTree();
    // With several objects of one kind chosen on the canvas, an apply of the
    // page writes the keys it changed in the section on the page into the
    // other chosen sections of that kind too (in the same undo step). The keys
    // of the section on the page before the apply (empty when nothing else is chosen):
    using SectionKeys = std::vector<std::pair<std::string, std::string>>;
    SectionKeys chosenKeysOnPage() const;
    void writeChangedKeysIntoChosen(const SectionKeys& before);
    // Copy, paste and duplicate of the objects chosen on the canvas, by the tree's copy rules.
    void copyFromCanvas();
    void pasteFromCanvas(bool offsetByGrid);
    void showObjectTree();
    void showThemeWideTree();
    // Applies the page and loads the current node of `tree`; false when the
    // page could not be written (the page stays as it was).
    bool chooseNode(QTreeWidget* tree);
    // The one way a node becomes current (mouse, every key, type-ahead,
    // assistive tools, the canvas, the check window): the tree's current item
    // changed. A refused change puts the highlight back.
    void currentNodeChanged(QTreeWidget* tree, QTreeWidgetItem* now, QTreeWidgetItem* before);
    // Makes `item` current as the user would; an item already current is chosen again.
    void makeCurrent(QTreeWidget* tree, QTreeWidgetItem* item);
    void loadObjectNode(int index);
    void loadThemeWideNode(int index);
    void loadNode(const PageLoad& load, const QString& caption);
    // The page header line, with the read-only mark while the theme cannot be written.
    void showHeader(const QString& text);
    void runPageWriter();  // the dispatch of applyPage, after the checks
    bool applyShowingErrors();
    void notifyShell(int code);
    void checkThemeWritable();
    void buildUndoButtons(QHBoxLayout* row);
    void buildCheckButton(QHBoxLayout* row);
    void buildFilter(QVBoxLayout* treeLayout);
    void buildReferencesMenu();
    // Fills "Find references" of the context menu with the files node `index` names.
    void prepareReferencesMenu(int index);
    // Makes a node current as a click on it does.
    void chooseTreeNode(bool themeWide, int index);
    int themeCodePage() const;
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
    // The keys of the context menu's items (shown in them): Ctrl+C, Ctrl+V,
    // F2, Delete, Ctrl+N (the New menu at the node) and Shift+F10 (the menu).
    void setObjectMenuShortcuts();
    // Runs the item of a key of the object tree when the menu offers it for the current node.
    bool runObjectShortcut(const QKeyEvent& key);
    // Files of the page changed by another program since it was loaded: true
    // when the apply may go on (nothing of the page's section changed, or the
    // user chose to write the page's values), false when the other
    // program's version was taken and the page reloaded.
    bool settleOutsideChanges();
    // Puts back a step cut off by a crash in the theme folder, once per folder, and tells the user.
    void recoverCutOffStep();
    // Watches the theme folder: a change from outside while nothing is
    // edited reloads the trees and the page.
    void watchThemeFolder();
    void themeChangedOutside();
    void reloadFromDisk();
    void fillObjectTree();
    // Makes the node current without choosing it (the caller loads it).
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
    theme::EditorWriteRoots writeRoots_{state_};  // nothing is written outside these while the window lives
    Dialogs& dialogs_;
    theme::StartPlan plan_;
    theme::Trees trees_;
    std::shared_ptr<const std::vector<std::string>> htmlViews_;  // of trees_, made once per build
    theme::ObjectClipboard clipboard_;
    bool shownOnce_ = false;
    std::unique_ptr<ShellLink> ownShell_;
    ShellLink* shell_ = nullptr;
    PreviewTick previewTick_;
    CommandBuilder* commandBuilder_ = nullptr;
    CheckWindow* checkWindow_ = nullptr;  // the command menu and the Script window
    std::shared_ptr<ThemeSearch> search_;  // the theme held in memory for the filter and the references
    TreeFilter* filter_ = nullptr;
    ReferencesWindow* referencesWindow_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;
    QHash<QString, PropertyPage*> pages_;  // by lower-cased name
    class FillingPage;
    int fillingPage_ = 0;  // above 0 while a page is loaded or applied: no dirty mark
    // The controls shown as mixed, and the connections that end the mark at their change.
    QList<QPointer<QWidget>> mixedControls_;
    QList<QMetaObject::Connection> mixedEnds_;
    int quietTrees_ = 0;  // above 0 while the window itself sets the trees' current items
    QTreeWidgetItem* pressedCurrent_ = nullptr;  // the current item the last press in a tree was on
    int extendingTreeSelection_ = 0;  // the modifiers of the click or key the object tree is handling
    class QuietTrees {
    public:
        explicit QuietTrees(MainWindow& window) : window_(window) { ++window_.quietTrees_; }
        ~QuietTrees() { --window_.quietTrees_; }
        QuietTrees(const QuietTrees&) = delete;
        QuietTrees& operator=(const QuietTrees&) = delete;

    private:
        MainWindow& window_;
    };
    bool editedSinceApply_ = false;
    ini::PageFiles pageFiles_;  // the files the page on show was loaded from, with their stamps
    QFileSystemWatcher* themeWatcher_ = nullptr;
    QTimer* outsideChangeTimer_ = nullptr;
    std::string watchedTheme_, recoveredTheme_;
    std::map<std::string, ini::PageFiles::OwnChange> folderSnapshot_;  // the theme's files as last seen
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
    bool arranging_ = false;  // several objects are written one after another: the canvas waits
    std::vector<theme::ObjectClipboard> canvasClipboard_;  // the objects copied on the canvas
};

}  // namespace kae::app
