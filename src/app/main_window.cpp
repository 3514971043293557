/*
 * Puts together the editor's window: a panel with an object tree and a theme-wide tree, a stack of
 * pages, a button row and the menus. The constructor makes the widgets, but the trees are filled
 * by buildTrees at the first show, so pages can be registered in between. Tree items carry an
 * index into the node lists in trees_, and the handlers use that index to find what to load or act
 * on. Code that selects nodes itself does so under QuietTrees, so that the selection does not set
 * off the tree handlers. The dirty flag, the layout and the tree on show are kept in the widgets
 * themselves: the Restore button's enabled state, the window's width and the two checked switches.
 */
#include "app/main_window.h"

#include "app/command_builder.h"
#include "app/desktop_canvas.h"
#include "app/windows/help_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShortcut>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/interface_texts.h"
#include "app/interface_texts_applier.h"
#include "app/interface_texts_table.h"
#include "app/language_change.h"
#include "app/mnemonics.h"
#include "app/screen_work_area.h"
#include "app/shell_link.h"
#include "app/tree_icons.h"
#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/files/change_journal.h"
#include "core/theme/catalogue.h"
#include "core/theme/object_tree.h"
#include "core/theme/program_folder.h"
#include "core/theme/program_settings.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

constexpr int kTreePanelWidth = 183;
// The role under which a NodeItem answers with its position in the node list it was made from.
constexpr int kRoleIndex = MainWindow::kNodeIndexRole;

// One row of the New menu. buildObjectMenu turns each row into an action or a separator.
struct NewMenuItem {
    // Handed unchanged to createObject. For -1 a separator is added before the other fields are
    // looked at.
    int kind;          // kind value of the New menu (20 custom menu, 21 script); -1 for a separator
    // -2 marks the timer, whose caption is looked up under "timer" among the object texts and
    // replaces the fixed caption.
    int objectName;    // object name of its caption; -1 for a fixed caption
    const char* fixedCaption;
    const char* key;   // control name
    int image;
    // A hidden row still gets its action, with its name and connection, but the action is made
    // invisible.
    bool hidden;
};

// The New menu, in its order. Text buttons are made only through their start mode.
const NewMenuItem kNewMenu[] = {
    {1, 1, nullptr, "n_button", theme::image::Button, false},
    {2, 2, nullptr, "n_textbutton", theme::image::Button, true},
    {3, 3, nullptr, "n_picture", theme::image::Picture, false},
    {16, 16, nullptr, "n_shape", theme::image::Shape, false},
    {18, 18, nullptr, "n_text", theme::image::Text, false},
    {17, 17, nullptr, "n_html", theme::image::Html, false},
    {28, -1, "Flash", "n_flash", theme::image::Flash, false},
    {19, 19, nullptr, "n_inputbox", theme::image::InputBox, false},
    {24, 24, nullptr, "n_themelist", theme::image::ThemeList, false},
    {26, 25, nullptr, "n_list", theme::image::List, false},
    {30, 28, nullptr, "n_calendar", theme::image::Calendar, false},
    {-1, -1, nullptr, nullptr, 0, false},
    {0, 0, nullptr, "n_desktop", theme::image::Desktop, false},
    {10, 10, nullptr, "n_form", theme::image::Form, false},
    {-1, -1, nullptr, nullptr, 0, false},
    {27, 13, nullptr, "n_aclock", theme::image::AnalogClock, false},
    {29, -2, "timer", "n_timer", theme::image::Timer, false},
    {20, 20, nullptr, "n_menu", theme::image::MenuFile, false},
    {21, 21, nullptr, "n_script", theme::image::Script, false},
};

// A node of either tree. Its text, icon and node index come from the node
// itself rather than from values stored in the item: making tens of
// thousands of items, each with three stored values, is most of the start-up
// on a large theme. Values set later (setText on a rename) take precedence.
class NodeItem : public QTreeWidgetItem {
public:
    // Copies the text, so a later change to the node does not reach the item; changeLanguage
    // therefore updates both. The index holds only as long as the node list keeps its order, which
    // is why buildTrees clears the items before it replaces the list.
    NodeItem(const theme::TreeNode& node, int index) : text_(qs(node.text)), image_(node.image), index_(index) {}

    // A value stored in the item wins, and the node's own values fill in only where nothing is
    // stored in column 0. After setText(0, "New") the display role gives "New", while the icon and
    // the index still come from the members.
    QVariant data(int column, int role) const override {
        QVariant stored = QTreeWidgetItem::data(column, role);
        if (stored.isValid() || column != 0) return stored;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return text_;
        case Qt::DecorationRole: return treeIcon(image_);
        case kRoleIndex: return index_;
        default: return stored;
        }
    }

private:
    QString text_;
    int image_;
    int index_;
};

}  // namespace

// Makes the whole window except the tree contents and the real pages. The plan's start page and
// layout are applied here, while its hideTrees and createKind wait for showEvent.
MainWindow::MainWindow(EditorState& state, Dialogs& dialogs, const theme::StartPlan& plan, ShellLink* shell,
                       QWidget* parent)
    : QWidget(parent), state_(state), dialogs_(dialogs), plan_(plan), shell_(shell) {
    // A link passed in is only pointed to; without one the window makes and owns its own. Either
    // way shell_ is set from here on.
    if (!shell_) {
        ownShell_ = std::make_unique<ShellLink>();
        shell_ = ownShell_.get();
    }
    setObjectName("Form1");
    setWindowTitle("Properties");
    readScreenWorkArea(state_);
    // The callbacks go through `this` at the time of each call, so the second one hands out a copy
    // of the object nodes as the latest build left them, not those of the start.
    commandBuilder_ = new CommandBuilder({state_, dialogs_,
                                          [this] {
                                              setDirty(true);
                                              // Set for edits made through the command builder.
                                              // setDirty(true) alone, as changeLanguage calls it,
                                              // leaves this flag as it was; setDirty(false) clears
                                              // it.
                                              editedSinceApply_ = true;
                                          },
                                          [this] { return trees_.objects.nodes; }, this});
    // Comes before the calls below because they use its widgets: showPage searches notebook_,
    // setDirty writes to restoreButton_, and setFullLayout shows, hides and captions the rest.
    buildLayout();
    buildObjectMenu();
    showPage(qs(plan_.page));
    setDirty(false);

    // What the start mode opens.
    setFullLayout(!plan_.compact);
    // Hiding the button has a second effect: closeEvent then leaves the stored editor size alone.
    if (plan_.hideTreeSizeButton) treeSizeButton_->hide();
    // Runs after the plan's layout and can only make it compact; any stored value other than
    // "small" keeps what the plan chose.
    if (plan_.readWindowSettings && theme::storedSettingText(theme::setting::EditorSize) == "small") setFullLayout(false);
    try {
        if (theme::storedSettingBool(theme::setting::CanvasShown)) setCanvasShown(true);
    } catch (const UserError&) {
        // A damaged settings file is named where it is read for the program page.
    }
}

// The change journal does not belong to this window, so its listener is taken out here and cannot
// be called once the window is gone.
MainWindow::~MainWindow() { ini::changeJournal().setListener(nullptr); }

// Lays out, from the left, the tree panel and then the column with header, notebook and buttons.
// The object names given here matter beyond looks, since pages and menu actions are found by them.
void MainWindow::buildLayout() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->setSpacing(3);

    treePanel_ = new QWidget(this);
    treePanel_->setObjectName("p_trees");
    treePanel_->setFixedWidth(kTreePanelWidth);
    auto* treeLayout = new QVBoxLayout(treePanel_);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(2);
    auto* switches = new QHBoxLayout;
    switches->setSpacing(2);
    // The two switches are not an exclusive group. A click toggles the button first, and
    // showObjectTree or showThemeWideTree then sets both to the right state, so pressing the one
    // already down leaves it down.
    auto makeSwitch = [&](const char* name, int image, const QString& hint) {
        auto* b = new QToolButton(treePanel_);
        b->setObjectName(name);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setIcon(treeIcon(image));
        b->setIconSize(QSize(20, 20));
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        switches->addWidget(b);
        return b;
    };
    objectTreeButton_ = makeSwitch("b_objecttree", theme::image::Desktop, "Objects");
    themeTreeButton_ = makeSwitch("b_themetree", theme::image::Program, "Theme-wide settings");
    switches->addStretch();
    buildUndoButtons(switches);
    buildCheckButton(switches);
    buildArchiveButton(switches);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // No section is asked for here, so openHelp picks one from the focus and the page on show.
    connect(help, &QShortcut::activated, this, [this] { openHelp(); });
    newObjectButton_ = new QToolButton(treePanel_);
    newObjectButton_->setObjectName("b_new");
    newObjectButton_->setText("+");
    newObjectButton_->setToolTip("New object");
    newObjectButton_->setAccessibleName("New object");
    switches->addWidget(newObjectButton_);
    treeLayout->addLayout(switches);

    // Makes either tree with the same handlers. Each handler captures its own tree, which tells it
    // where the signal came from.
    auto makeTree = [&](const char* name, const QString& accessible) {
        auto* tree = new QTreeWidget(treePanel_);
        tree->setObjectName(name);
        tree->setAccessibleName(accessible);
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(false);
        // Together with the setting below this keeps the user from folding a root, so the nodes
        // stay expanded as the code left them.
        tree->setItemsExpandable(false);
        tree->setExpandsOnDoubleClick(false);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // One column: items and rows are the same to the eye, but an assistive
        // tool's select action on a row of a sub-tree reaches the right item only
        // when items are selected (a row number counts within its parent there).
        tree->setSelectionBehavior(QAbstractItemView::SelectItems);
        tree->setIndentation(14);
        // The object menu is opened by eventFilter when the right button is released.
        tree->setContextMenuPolicy(Qt::NoContextMenu);
        // Both are watched because keys arrive at the tree itself, while mouse and drag events
        // arrive at its viewport.
        tree->installEventFilter(this);
        tree->viewport()->installEventFilter(this);
        tree->setDragDropMode(QAbstractItemView::NoDragDrop);
        // A click on the node already current chooses it again (applies and reloads it).
        connect(tree, &QTreeWidget::itemClicked, this, [this, tree](QTreeWidgetItem* item) {
            // eventFilter notes at the press whether the node was already current. A click on
            // another node changes the current item and is handled by currentNodeChanged; without
            // this test it would be chosen twice.
            if (item == pressedCurrent_) chooseNode(tree);
        });
        connect(tree, &QTreeWidget::currentItemChanged, this,
                [this, tree](QTreeWidgetItem* now, QTreeWidgetItem* before) { currentNodeChanged(tree, now, before); });
        // Assistive tools select an item without making it current (a click and
        // the keys make it current first): such a selection makes it current.
        // Ctrl or Shift in the object tree chooses more objects instead.
        connect(tree, &QTreeWidget::itemSelectionChanged, this, [this, tree] {
            // Above zero while the code itself fills or selects in a tree; such selections must
            // not move the current item.
            if (quietTrees_ > 0) return;
            if (tree == objectTree_ && (extendingTreeSelection_ & (Qt::ControlModifier | Qt::ShiftModifier)))
                return chosenFromTree();
            // After an ordinary click the current item is the only one selected, so nothing is
            // picked. When another item is selected, making it current goes through
            // currentItemChanged just as a click would.
            QTreeWidgetItem* picked = nullptr;
            for (QTreeWidgetItem* item : tree->selectedItems())
                if (item != tree->currentItem()) picked = item;
            if (picked) tree->setCurrentItem(picked);
        });
        treeLayout->addWidget(tree, 1);
        return tree;
    };
    objectTree_ = makeTree("tv_objects", "Objects");
    themeTree_ = makeTree("tv_themewide", "Theme-wide settings");
    buildFilter(treeLayout);
    // Object nodes are dragged onto other nodes; the drop is handled on the files.
    objectTree_->setDragEnabled(true);
    objectTree_->viewport()->setAcceptDrops(true);
    objectTree_->setDragDropMode(QAbstractItemView::DragDrop);
    themeTree_->hide();
    outer->addWidget(treePanel_);

    connect(objectTreeButton_, &QToolButton::clicked, this, [this] { showObjectTree(); });
    connect(themeTreeButton_, &QToolButton::clicked, this, [this] { showThemeWideTree(); });
    connect(newObjectButton_, &QToolButton::clicked, this, [this] { newObjectPressed(); });
    objectTreeButton_->setChecked(true);

    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    header_ = new QLabel(this);
    header_->setObjectName("l_header");
    header_->setTextFormat(Qt::PlainText);
    right->addWidget(header_);
    notebook_ = new QStackedWidget(this);
    notebook_->setObjectName("noteb");
    // Every page has an empty stand-in until its own page is registered.
    for (std::string_view name : theme::notebookPages()) {
        auto* page = new QWidget(notebook_);
        // The object name is the page's identity: showPage searches by it and activePage returns
        // it. The length is passed because a string_view need not end in a zero byte.
        page->setObjectName(QString::fromLatin1(name.data(), int(name.size())));
        notebook_->addWidget(page);
    }
    notebook_->setFrameShape(QFrame::StyledPanel);
    right->addWidget(notebook_, 1);

    auto* buttons = new QHBoxLayout;
    treeSizeButton_ = new QToolButton(this);
    treeSizeButton_->setObjectName("but_kaesize");
    treeSizeButton_->setText("<>");
    treeSizeButton_->setToolTip("Show/Hide Tree");
    treeSizeButton_->setAccessibleName("Show/Hide Tree");
    connect(treeSizeButton_, &QToolButton::clicked, this, [this] { toggleLayout(); });
    buttons->addWidget(treeSizeButton_);
    saveAsButton_ = new QPushButton("Save theme as...", this);
    saveAsButton_->setObjectName("b_saveas");
    saveAsButton_->hide();
    connect(saveAsButton_, &QPushButton::clicked, this, [this] { saveThemeAs(); });
    buttons->addWidget(saveAsButton_);
    buttons->addStretch();
    auto makeButton = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    // These captions are only a start; setFullLayout already replaces those of Close and Restore
    // during construction.
    redrawButton_ = makeButton("b_redraw", "Redraw");
    restoreButton_ = makeButton("b_restore", "Restore");
    closeButton_ = makeButton("b_close", "Close");
    connect(closeButton_, &QPushButton::clicked, this, [this] { pressClose(); });
    connect(restoreButton_, &QPushButton::clicked, this, [this] { pressRestore(); });
    connect(redrawButton_, &QPushButton::clicked, this, [this] { pressRedraw(); });
    right->addLayout(buttons);
    outer->addLayout(right, 1);
    buildCanvas(outer, buttons);
    // The height is what lasts from this: setFullLayout sets the width anew and keeps the current
    // height.
    resize(kFullWidth, 560);
}

// Fills the New menu first, because the object menu takes over its actions. Which entries of the
// object menu show is decided by prepareObjectMenu each time before it opens.
void MainWindow::buildObjectMenu() {
    newMenu_ = new QMenu(this);
    newMenu_->setObjectName("newmenu");
    for (const NewMenuItem& item : kNewMenu) {
        if (item.kind == -1) {
            newMenu_->addSeparator();
            continue;
        }
        // The caption number and the kind can differ: the list row {26, 25, ...} takes its caption
        // from object name 25 but calls createObject(26).
        QString caption = item.fixedCaption ? QString::fromLatin1(item.fixedCaption) : objectName(item.objectName);
        if (item.objectName == -2) caption = languageText(state_, "objects", "timer", "Timer");
        QAction* action = newMenu_->addAction(treeIcon(item.image), caption);
        action->setObjectName(item.key);
        action->setVisible(!item.hidden);
        connect(action, &QAction::triggered, this, [this, kind = item.kind] { createObject(kind); });
    }
    QMenu* plugins = newMenu_->addMenu(treeIcon(theme::image::Plugin), languageText(state_, "objects", "plugin", "Plugin"));
    plugins->setObjectName("n_plugin");
    // The plugin names are read while the menu is built, and each action keeps its own copy of its
    // name.
    for (const QString& name : pluginNames(state_)) {
        QAction* action = plugins->addAction(treeIcon(theme::image::Plugin), name);
        action->setObjectName("n_plugin_" + name);
        connect(action, &QAction::triggered, this, [this, name] { createPlugin(name); });
    }

    objectMenu_ = new QMenu(this);
    objectMenu_->setObjectName("objmenu");
    auto add = [&](const char* name, const QString& text) {
        QAction* a = objectMenu_->addAction(text);
        a->setObjectName(name);
        return a;
    };
    // Separators are named too, so that prepareObjectMenu can show or hide them like the other
    // entries.
    auto separator = [&](const char* name) { objectMenu_->addSeparator()->setObjectName(name); };
    // The New sub-menu copies the New button's items.
    QMenu* subMenu = objectMenu_->addMenu(buttonText("new", "New object"));
    subMenu->menuAction()->setObjectName("om_new");
    // The same QAction objects sit in both menus, so one connection serves both, and a change of
    // caption or visibility shows in both.
    for (QAction* a : newMenu_->actions()) subMenu->addAction(a);
    separator("om_sep1");
    add("om_up", languageText(state_, "menu", "up1", "Up"));
    add("om_down", languageText(state_, "menu", "down1", "Down"));
    add("om_front", languageText(state_, "menu", "up2", "Bring to front"));
    add("om_back", languageText(state_, "menu", "down2", "Send to back"));
    separator("om_sep2");
    add("om_rename", languageText(state_, "menu", "rename", "Rename"));
    add("om_delete", languageText(state_, "menu", "delete", "Delete"));
    separator("om_sep3");
    add("om_copy", languageText(state_, "menu", "menu13", "Copy"));
    add("om_paste", languageText(state_, "menu", "menu15", "Paste"));

    // Connects by object name, so the name must match the one given to add above; a name that is
    // not found connects nothing.
    auto on = [&](const char* name, auto command) {
        for (QAction* a : objectMenu_->actions())
            if (a->objectName() == name) connect(a, &QAction::triggered, this, command);
    };
    on("om_up", [this] { reorderObject(theme::Reorder::Up); });
    on("om_down", [this] { reorderObject(theme::Reorder::Down); });
    on("om_front", [this] { reorderObject(theme::Reorder::BringToFront); });
    on("om_back", [this] { reorderObject(theme::Reorder::SendToBack); });
    on("om_rename", [this] { renameObject(); });
    on("om_delete", [this] { deleteObject(); });
    on("om_copy", [this] { copyObject(); });
    on("om_paste", [this] { pasteObject(); });
    buildReferencesMenu();
    setObjectMenuShortcuts();
}

QString MainWindow::objectName(int n) const { return objectNameText(state_, n); }

QString MainWindow::buttonText(const char* key, const char* fallback) const {
    return languageText(state_, "buttons", key, fallback);
}

// Gives the name as the page spells it, which may differ in case from what showPage was asked for.
// Empty when the notebook has no page.
QString MainWindow::activePage() const {
    QWidget* page = notebook_->currentWidget();
    return page ? page->objectName() : QString();
}

// Ignores case and takes the first match. An unknown name leaves the page on show as it is.
void MainWindow::showPage(const QString& name) {
    for (int i = 0; i < notebook_->count(); ++i)
        if (notebook_->widget(i)->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            notebook_->setCurrentIndex(i);
            return;
        }
}

// The layout has no flag of its own: setFullLayout fixes the width, and this reads the layout back
// from it for toggleLayout, closeEvent and buildTrees.
bool MainWindow::isFullLayout() const { return width() >= kLayoutThreshold; }

// Switches between the layout with trees and the compact one, which hides the tree panel and
// Redraw and captions Close and Restore as "Ok" and Cancel.
void MainWindow::setFullLayout(bool full) {
    setProperty("compactLayout", !full);  // the text applier captions Close and Restore by it
    treePanel_->setVisible(full);
    redrawButton_->setVisible(full);
    if (full) {
        closeButton_->setText(buttonText("close", "Close"));
        restoreButton_->setText(buttonText("restore", "Restore"));
        // The switches remember which tree was in use, so coming back from the compact layout
        // shows the same one.
        objectTree_->setVisible(objectTreeButton_->isChecked());
        themeTree_->setVisible(!objectTreeButton_->isChecked());
    } else {
        closeButton_->setText("Ok");
        restoreButton_->setText(buttonText("cancel", "Cancel"));
    }
    int width = full ? kFullWidth : kCompactWidth;
    // isHidden() is asked rather than isVisible(), because before the window's first show no child
    // counts as visible, even a canvas that will appear with it.
    if (canvas_ && !canvas_->isHidden()) width += canvasRoom(width);
    // Equal minimum and maximum fix the width while the height stays free for the user.
    setMinimumWidth(width);
    setMaximumWidth(width);
    resize(width, height());
}

void MainWindow::toggleLayout() { setFullLayout(!isFullLayout()); }

// The enabled state of the Restore button is the dirty flag itself, so change it only through
// setDirty.
bool MainWindow::isDirty() const { return restoreButton_->isEnabled(); }
void MainWindow::setDirty(bool dirty) {
    restoreButton_->setEnabled(dirty);
    if (!dirty) editedSinceApply_ = false;
}

// Only changes which tree shows; no node is chosen and the page stays as it is.
void MainWindow::showObjectTree() {
    objectTreeButton_->setChecked(true);
    themeTreeButton_->setChecked(false);
    objectTree_->show();
    newObjectButton_->show();
    themeTree_->hide();
}

void MainWindow::showThemeWideTree() {
    themeTreeButton_->setChecked(true);  // stays down
    objectTreeButton_->setChecked(false);
    themeTree_->show();
    objectTree_->hide();
    newObjectButton_->hide();
}

void MainWindow::newObjectPressed() {
    if (themeTreeButton_->isChecked()) return;
    // Pending edits are dealt with before the menu opens; if that returns false, no menu appears
    // and nothing new can be started over them.
    if (!applyIfDirty()) return;
    newMenu_->popup(newObjectButton_->mapToGlobal(QPoint(0, newObjectButton_->height())));
}

// Rebuilds both trees from the theme and reloads the active page. The steps that may touch the
// theme's files come first, then the node lists are made, then the items, and last the selection
// and the reload, which need both.
void MainWindow::buildTrees() {
    QuietTrees quiet(*this);  // the build loads what it selects itself
    recoverCutOffStep();
    checkThemeWritable();
    // Temporary files of writers killed before their rename go when a theme is opened.
    ini::removeStaleTemporaryFiles(state_.themePath);
    state_.selectAfterBuild = 0;
    objectTree_->hide();
    themeTree_->hide();
    // The old items go before trees_ is replaced, since their indexes point into the old node
    // lists.
    objectTree_->clear();
    themeTree_->clear();

    theme::ThemeWideTexts texts = theme::themeWideTexts([this](int n) { return objectName(n).toStdString(); });
    try {
        trees_ = theme::buildTreesForState(state_, activePage().toStdString(), texts);
    } catch (const UserError& e) {
        // The theme-wide nodes need nothing but their texts, so they are built even when the theme
        // cannot be read. The object nodes are then empty and the rest of the function runs as
        // usual.
        trees_ = {};
        trees_.themeWide = theme::buildThemeWideTree(texts);
        dialogs_.showError(this, QString::fromStdString(e.what()));
    }
    // The list is moved out of trees_, so from here on it must be read through htmlViews_. As a
    // shared constant list, it stays intact for whoever still holds it when a later build makes a
    // new one.
    htmlViews_ = std::make_shared<const std::vector<std::string>>(std::move(trees_.objects.htmlViews));

    // The items join their tree all at once, each file's with its root: a
    // tree told of every item one at a time takes most of the start-up on a
    // large theme.
    QList<QTreeWidgetItem*> themeWideItems;
    for (size_t i = 0; i < trees_.themeWide.nodes.size(); ++i)
        themeWideItems << new NodeItem(trees_.themeWide.nodes[i], int(i));
    themeTree_->addTopLevelItems(themeWideItems);
    fillObjectTree();
    themeTree_->expandAll();

    // The node the file passes chose, or the analog clock of the start mode.
    selectObjectNode(trees_.objects.selected);
    // The 0 set before the build has done its work. From here -1 means that no theme-wide node is
    // to be selected, unless the reload below names one.
    state_.selectAfterBuild = -1;

    // Reload the active page.
    const theme::ReloadTarget& reload = trees_.reload;
    // The first case that applies wins. With themeWideIndex 3, node 3 is loaded, selectAfterBuild
    // becomes 3 and the fourth row of the theme-wide tree becomes current below.
    if (reload.themeWideIndex >= 0) {
        loadThemeWideNode(reload.themeWideIndex);
        state_.selectAfterBuild = reload.themeWideIndex;
    } else if (reload.objectIndex >= 0) {
        loadObjectNode(reload.objectIndex);
    } else if (reload.loadObject) {
        showObjectTree();
        if (trees_.objects.selected >= 0) loadObjectNode(trees_.objects.selected);
    }
    // 0 to 8 are the nine theme-wide nodes. The switches are set even in the compact layout, where
    // they decide which tree appears when the panel comes back.
    if (state_.selectAfterBuild >= 0 && state_.selectAfterBuild <= 8) {
        themeTree_->setCurrentItem(themeTree_->topLevelItem(state_.selectAfterBuild));
        themeTreeButton_->setChecked(true);
        objectTreeButton_->setChecked(false);
        newObjectButton_->hide();
    }

    if (isFullLayout()) {
        // After a build the object tree shows; its switch shows it so.
        showObjectTree();
    }
}

// Turns the flat node list into two levels: a node of depth 0 starts a root, and all deeper nodes
// up to the next root become its direct children. Depths 0, 1, 1, 0, 1 give two roots with two and
// one children. Nodes before the first root stand at the top level.
void MainWindow::fillObjectTree() {
    objectTree_->clear();
    QList<QTreeWidgetItem*> topLevel;
    QTreeWidgetItem* root = nullptr;
    for (size_t i = 0; i < trees_.objects.nodes.size(); ++i) {
        const theme::TreeNode& node = trees_.objects.nodes[i];
        auto* item = new NodeItem(node, int(i));
        if (node.depth == 0 || !root) topLevel << item;
        else root->addChild(item);
        if (node.depth == 0) root = item;
    }
    objectTree_->addTopLevelItems(topLevel);
    // Each root expanded on its own: expandAll() would lay out every row at once.
    for (QTreeWidgetItem* item : topLevel) item->setExpanded(true);
}

// Makes the node current without loading its page; the caller does that where it is wanted. An
// index that no item has, such as -1, leaves the selection alone.
void MainWindow::selectObjectNode(int index) {
    QuietTrees quiet(*this);
    for (QTreeWidgetItemIterator it(objectTree_); *it; ++it)
        if ((*it)->data(0, kRoleIndex).toInt() == index) {
            objectTree_->setCurrentItem(*it);
            return;
        }
}

void MainWindow::applyTexts() {
    // The main window and the small windows of the editor that exist now.
    QList<QWidget*> windows{this};
    for (QWidget* w : QApplication::topLevelWidgets())
        for (const char* name : {texts::kIndentsWindowName, texts::kScriptWindowName, texts::kPicturePreviewWindowName})
            if (w != this && w->objectName() == name) windows << w;
    try {
        applyInterfaceTexts(state_, windows);
    } catch (const UserError& e) {
        dialogs_.showError(this, QString::fromStdString(e.what()));
    }
    // Mnemonics come after the texts because they depend on the captions just set. They are
    // assigned even if applying the texts failed.
    if (!mnemonics_) return;
    // Each page is a scope of its own, then the window's own buttons, then the small windows.
    std::vector<QWidget*> pages;
    // Only one page shows at a time, so two pages may use the same letter.
    for (int i = 0; i < notebook_->count(); ++i) {
        pages.push_back(notebook_->widget(i));
        assignMnemonics(*notebook_->widget(i));
    }
    assignMnemonics(*this, pages);
    for (QWidget* w : windows)
        if (w != this) assignMnemonics(*w);
}

bool MainWindow::changeLanguage(const QString& name) {
    try {
        // Written with its namespace because the plain name would find this member function. If it
        // throws, the dirty flag, the reload level and the captions all stay as they were.
        kae::app::changeLanguage(state_, name);
    } catch (const UserError& e) {
        dialogs_.showError(this, QString::fromStdString(e.what()));
        return false;
    }
    setDirty(true);
    state_.reloadLevel = 2;
    applyTexts();
    // The nine theme-wide nodes take the new names.
    theme::ThemeWideTexts texts = theme::themeWideTexts([this](int n) { return objectName(n).toStdString(); });
    // Items hold their own copy of the text, so the new name is set in the item here and in the
    // node list below. Both loops stop at the shorter of the two lists.
    for (int i = 0; i < themeTree_->topLevelItemCount() && i < int(texts.size()); ++i)
        themeTree_->topLevelItem(i)->setText(0, qs(texts[size_t(i)]));
    for (size_t i = 0; i < trees_.themeWide.nodes.size() && i < texts.size(); ++i) trees_.themeWide.nodes[i].text = texts[i];
    // The header of the theme-wide page on show (the program page) takes its new name now.
    if (QTreeWidgetItem* shown = themeTree_->currentItem()) showHeader("   " + shown->text(0));
    return true;
}

// Fits the object menu to the node at this index of the object list. It must run before each
// popup, since what the menu shows depends on the node and the clipboard.
void MainWindow::prepareObjectMenu(int index) {
    QString pasteText = languageText(state_, "menu", "menu15", "Paste");
    theme::ObjectMenuState m = theme::objectMenuState(trees_.objects.nodes, index, clipboard_, pasteText.toStdString());
    // Beyond the menu's looks, this points the shared state at the node's section and file, so
    // opening the menu changes state_ even if no entry is chosen.
    state_.currentSection = m.currentSection;
    state_.ownerFile = m.ownerFile;
    auto set = [&](const char* name, bool visible) {
        for (QAction* a : objectMenu_->actions())
            if (a->objectName() == name) a->setVisible(visible);
    };
    set("om_new", m.newMenu);
    set("om_sep1", m.separator1);
    set("om_up", m.up);
    set("om_down", m.down);
    set("om_front", m.bringToFront);
    set("om_back", m.sendToBack);
    set("om_sep2", m.separator2);
    set("om_rename", m.rename);
    set("om_delete", m.remove);
    set("om_sep3", m.separator3);
    set("om_copy", m.copy);
    set("om_paste", m.paste);
    // Paste can be visible yet disabled, and its caption may vary with the clipboard, so it needs
    // more than the visibility set above.
    for (QAction* a : objectMenu_->actions())
        if (a->objectName() == "om_paste") {
            a->setEnabled(m.pasteEnabled);
            a->setText(qs(m.pasteCaption));
        }
    prepareReferencesMenu(index);
}

// Opens the menu at the current node when there is no mouse position to go by. Without a current
// node nothing opens.
void MainWindow::popUpObjectMenuForSelection() {
    QTreeWidgetItem* item = objectTree_->currentItem();
    if (!item) return;
    prepareObjectMenu(item->data(0, kRoleIndex).toInt());
    // 45 pixels right of the tree's left edge, 20 pixels a row below the top row.
    int row = 0;
    for (QTreeWidgetItemIterator it(objectTree_); *it && *it != item; ++it) ++row;
    QTreeWidgetItem* top = objectTree_->itemAt(0, 0);
    int topRow = 0;
    for (QTreeWidgetItemIterator it(objectTree_); *it && *it != top; ++it) ++topRow;
    // With the node in row 7 and row 5 at the top of the view, the menu opens at 20 * (7 - 5 + 1)
    // = 60 pixels below the tree's upper edge.
    objectMenu_->popup(objectTree_->mapToGlobal(QPoint(45, 20 * (row - topRow + 1))));
}

// Sees the events of both trees before they do. Returning true keeps an event from the tree, so
// its normal handling of clicks and keys happens only for what falls through to the end.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    QTreeWidget* tree = nullptr;
    for (QTreeWidget* t : {objectTree_, themeTree_})
        if (watched == t || watched == t->viewport()) tree = t;
    if (!tree) return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter chooses the current node again, like a click on it, and goes no further.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            chooseNode(tree);
            return true;
        }
        // Only the object tree has these shortcuts; a key that is not one of them goes on to the
        // tree, for instance to move the selection.
        if (tree == objectTree_ && runObjectShortcut(*key)) return true;
    }
    // Ctrl or Shift on the object tree's own click or key chooses more objects (see currentNodeChanged).
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        extendingTreeSelection_ = int(static_cast<QInputEvent*>(event)->modifiers());
    else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)
        extendingTreeSelection_ = 0;
    if (watched == tree->viewport() && event->type() == QEvent::MouseButtonPress) {
        // Whether the click that follows is on the node already current.
        QTreeWidgetItem* current = tree->currentItem();
        // Must be worked out here, before the tree handles the press and moves the current item. A
        // press on another node or on empty space gives null, so the click handler does nothing.
        pressedCurrent_ = current && tree->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()) == current
                              ? current
                              : nullptr;
    }
    // Dragging gets the event first; what it takes never reaches the right-click handling below.
    if (tree == objectTree_ && watched == tree->viewport() && handleTreeDrag(event)) {
        return true;
    } else if (tree == objectTree_ && watched == tree->viewport() &&
               (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            QTreeWidgetItem* item = tree->itemAt(mouse->position().toPoint());
            // A right click on empty space is swallowed: no menu opens and the choice stays.
            if (!item) return true;
            tree->setCurrentItem(item);  // a right click chooses first
            // The current item is asked for again because the handlers of the change may have left
            // another node current; the menu must not open for a node that was not chosen.
            if (event->type() == QEvent::MouseButtonRelease && tree->currentItem() == item) {
                prepareObjectMenu(item->data(0, kRoleIndex).toInt());
                objectMenu_->popup(mouse->globalPosition().toPoint());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Shows the manual at the section asked for, or else at the one that fits the focus or the page on
// show.
void MainWindow::openHelp(const QString& asked) {
    // The manual installed with the editor, in the editor's own help window.
    std::optional<std::string> manual = theme::findProgramFile(theme::editorFolders(state_), "help/index.html");
    if (!manual) {
        dialogs_.showError(this, qs("The manual is not installed: " + state_.programPath + "help/index.html is missing."));
        return;
    }
    // At the section of what the user is at: the canvas, or the page on show.
    QWidget* focus = QApplication::focusWidget();
    const QString section = !asked.isEmpty()                                  ? asked
                            : canvas_ && focus && canvas_->isAncestorOf(focus) ? QStringLiteral("canvas")
                                                                               : manualSectionFor(activePage(), state_.currentElement);
    // Made at the first request and used again after that; as a child of this window it is deleted
    // with it.
    if (!helpWindow_) helpWindow_ = new HelpWindow(this);
    helpWindow_->setManual(qs(*manual));
    helpWindow_->showSection(section);
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

// Qt sends a show event each time the window is shown, so shownOnce_ keeps the trees from being
// rebuilt and an object from being created again.
void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    state_.themeWideChanged = false;
    buildTrees();
    // buildTrees has already run whatever the start mode; only what follows it differs here.
    if (theme::buildsTreesWhenShown(state_.startMode)) {
        if (isFullLayout()) objectTree_->setFocus();
        // Has to come after buildTrees, which shows the object tree again in the full layout.
        if (plan_.hideTrees) {
            objectTree_->hide();
            themeTree_->hide();
        }
    } else if (plan_.createKind >= 0) {
        // The object of the creation mode, made now that the pages are there
        // to load it (a page is never left showing what it did not load).
        createObject(plan_.createKind);
    }
}

// Stores the layout as "big" or "small" for the next start, unless the size button was hidden by
// the start plan. A setting that cannot be written is reported, and the window closes all the
// same.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!treeSizeButton_->isHidden()) {
        try {
            theme::storeSetting(theme::setting::EditorSize, isFullLayout() ? "big" : "small");
        } catch (const UserError& e) {
            dialogs_.showError(this, QString::fromStdString(e.what()));
        }
    }
    event->accept();  // closing is always allowed
}

}  // namespace kae::app
