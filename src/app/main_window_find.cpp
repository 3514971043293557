// Finding things in the theme: the filter above the trees (Ctrl+F; F3 and
// Shift+F3 go to the next and the previous match), and "Find references"
// of a file, from a node's context menu and from any page field that names
// a file of the theme.

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "app/tree_filter.h"
#include "app/windows/references_window.h"
#include "core/error.h"
#include "core/text/charset.h"
#include "core/i18n/language.h"
#include "core/theme/catalogue.h"
#include "core/theme/icon_reference.h"
#include "core/theme/object_menu.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"
#include "core/theme/theme_index.h"

namespace kae::app {

namespace {

// Links the trees, the page fields and the references window to one way of looking things up. The
// tree filter and the references window share the ThemeSearch in search_, so buildFilter has to
// run before findReferences first makes the window. Matches go from the filter through goToMatch
// to chooseTreeNode, which turns a node index back into a tree item. A file name reaches
// findReferences from a field's context menu, from a finding or from the object menu, whose
// submenu prepareReferencesMenu fills anew for the node at hand.
QString qs(const std::string& text) { return QString::fromStdString(text); }

// Adds "Find references to 'NAME'" to the context menu of every line edit
// of the pages whose text names a file of the theme (a picture, an icon
// module, a text file), whatever page it is on.
class FileFieldReferences : public QObject {
public:
    // The pages widget becomes the parent, so the filter lives as long as the pages do and Qt
    // drops it from the application when it is destroyed.
    FileFieldReferences(QWidget* pages, std::function<std::string()> themePath,
                        std::function<void(const QString&)> find)
        : QObject(pages), pages_(pages), themePath_(std::move(themePath)), find_(std::move(find)) {
        // Installed on the application, not on the fields, so that line edits created later are
        // covered too. The price is that all events of the GUI thread pass through eventFilter,
        // which is why it tests the event type first.
        qApp->installEventFilter(this);
    }

    // The file a field's text names in the theme folder, or empty.
    static QString fileOf(const QString& text, const std::string& themePath) {
        std::string stored = text.trimmed().toStdString();
        if (stored.empty()) return {};
        // A name counts when it both resolves within the theme and is there on disk; resolving
        // alone is not enough.
        auto exists = [&](const std::string& name) {
            std::optional<std::string> found = theme::resolveFile(themePath, name);
            return found && theme::fileExists(*found);
        };
        if (exists(stored)) return qs(stored);
        try {
            // The text may be an icon reference, which holds more than a path. Its path part is
            // tried second, and skipped when it equals the whole text, which has just failed the
            // same test.
            std::string module = theme::parseIconReference(stored).path;
            if (module != stored && exists(module)) return qs(module);
        } catch (const UserError&) {
        }
        return {};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu) return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // Line edits outside the pages, such as the filter's field, keep their ordinary menu.
        if (!edit || !pages_->isAncestorOf(edit)) return false;
        QString file = fileOf(edit->text(), themePath_());
        if (file.isEmpty()) return false;
        // Qt hands the standard menu over to the caller; the unique_ptr deletes it, and the added
        // action with it, once exec has returned.
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        menu->addSeparator();
        QAction* find = menu->addAction("Find references to " + file);
        find->setObjectName("a_findreferences");
        QAction* chosen = menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        // The standard actions run by themselves. A menu closed without a choice gives null, which
        // does not equal find.
        if (chosen == find) find_(file);
        // The event ends here: passed on, the line edit would open its own menu after this one.
        return true;
    }

private:
    QWidget* pages_;
    // A function instead of a string, so the path is asked for at each menu and follows a change
    // of theme.
    std::function<std::string()> themePath_;
    std::function<void(const QString&)> find_;
};

}  // namespace

int MainWindow::themeCodePage() const { return i18n::codePageForLanguage(i18n::languageName(state_.language)); }

void MainWindow::buildFilter(QVBoxLayout* treeLayout) {
    search_ = std::make_shared<ThemeSearch>();
    // The lambdas read the window's state when they are called, so the filter needs no rebuilding
    // after another theme or language is loaded.
    TreeFilter::Context context{[this] { return state_.themePath; }, [this] { return themeCodePage(); },
                                [this]() -> const theme::Trees& { return trees_; }};
    filter_ = new TreeFilter(objectTree_, themeTree_, kNodeIndexRole, std::move(context), search_, treePanel_);
    // Above the trees, and before them in the Tab order.
    treeLayout->insertWidget(1, filter_);
    setTabOrder(newObjectButton_, filter_->field());
    setTabOrder(filter_->findChild<QWidget*>("b_findnext"), objectTree_);
    connect(filter_, &TreeFilter::stepRequested, this, [this](bool forward) { goToMatch(forward); });
    // When only the other tree holds matches, it is shown.
    connect(filter_, &TreeFilter::shown, this, [this] {
        if (!filter_->filtering() || !isFullLayout()) return;
        bool themeWideShown = themeTreeButton_->isChecked();
        // With 0 matches in the shown tree and 3 in the other, the other is shown. With 0 in both,
        // or at least one in the shown tree, nothing switches.
        if (filter_->matchesIn(themeWideShown) || !filter_->matchesIn(!themeWideShown)) return;
        if (themeWideShown) showObjectTree();
        else showThemeWideTree();
    });
    auto shortcut = [this](QKeySequence keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        if (!isFullLayout()) return;
        filter_->focusField();
    });
    shortcut(QKeySequence(Qt::Key_F3), [this] { goToMatch(true); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { goToMatch(false); });
}

// The search starts at the current item of the visible tree, or at a default Node when there is
// none. The answer may lie in the other tree; a negative index means there is no match to go to.
void MainWindow::goToMatch(bool forward) {
    TreeFilter::Node from;
    QTreeWidget* shown = themeTree_->isVisible() ? themeTree_ : objectTree_;
    if (QTreeWidgetItem* item = shown->currentItem()) from = {shown == themeTree_, item->data(0, kNodeIndexRole).toInt()};
    TreeFilter::Node to = filter_->nextMatch(forward, from);
    if (to.index >= 0) chooseTreeNode(to.themeWide, to.index);
}

void MainWindow::chooseTreeNode(bool themeWide, int index) {
    QTreeWidget* tree = themeWide ? themeTree_ : objectTree_;
    // The index is the one stored in the item's data, not its row, so the whole tree is walked,
    // children included. If no item carries it, the view stays as it is.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, kNodeIndexRole).toInt() == index) {
            if (isFullLayout()) {
                if (themeWide) showThemeWideTree();
                else showObjectTree();
            }
            tree->scrollToItem(*it);
            makeCurrent(tree, *it);
            return;
        }
}

void MainWindow::findReferences(const QString& fileName) {
    // Made at the first search and kept; later searches reuse the same window.
    if (!referencesWindow_) {
        ReferencesWindow::Context context{[this] { return state_.themePath; }, [this] { return themeCodePage(); },
                                          [this](const FoundKey& key) {
                                              // A found key is dressed as a finding so that
                                              // showFinding can do the jump; the file, section and
                                              // key say where to go.
                                              showFinding({theme::Severity::Warning, key.file, key.section, key.key,
                                                           {}, 0});
                                          }};
        referencesWindow_ = new ReferencesWindow(this, std::move(context), search_);
    }
    referencesWindow_->find(fileName);
    referencesWindow_->show();
    referencesWindow_->raise();
}

void MainWindow::findReferencesOfFinding(const theme::Finding& finding) {
    // Without a key there is no value that could name a file. When the value names several, the
    // first is taken.
    if (finding.key.empty()) return;
    std::vector<std::string> files =
        theme::filesNamedBySection(state_.themePath, finding.file, finding.section, finding.key);
    if (!files.empty()) findReferences(qs(files.front()));
}

void MainWindow::buildReferencesMenu() {
    new FileFieldReferences(notebook_, [this] { return state_.themePath; },
                            [this](const QString& file) { findReferences(file); });
    objectMenu_->addSeparator()->setObjectName("om_sep4");
    QMenu* references = objectMenu_->addMenu("Find references");
    // prepareReferencesMenu finds the submenu by this name, and the separator by "om_sep4"; a
    // changed name must be changed there too.
    references->setObjectName("om_references");
    references->menuAction()->setObjectName("om_references");
}

void MainWindow::prepareReferencesMenu(int index) {
    QMenu* references = objectMenu_->findChild<QMenu*>("om_references");
    if (!references) return;
    // The entries belong to the node the menu was last opened for, so they go before the early
    // outs below can leave them standing.
    references->clear();
    std::vector<std::string> files;
    const std::vector<theme::TreeNode>& nodes = trees_.objects.nodes;
    if (index >= 0 && index < int(nodes.size())) {
        const theme::TreeNode& node = nodes[size_t(index)];
        const std::string& theme = state_.themePath;
        // Cuts the theme's path off: with the theme "t/", "t/timers.ini" becomes "timers.ini". A
        // path from elsewhere stays whole.
        auto inFolder = [&](const std::string& path) {
            return path.rfind(theme, 0) == 0 ? path.substr(theme.size()) : path;
        };
        try {
            if (node.image == theme::image::MenuFile || node.image == theme::image::Script) {
                files.push_back(node.text);  // the node is the file
            } else if (node.image == theme::image::Timer) {
                files = theme::filesNamedBySection(theme, inFolder(theme::themeFilePath(theme, "timers.ini")), node.text);
            } else if (node.image == theme::image::Plugin) {
                files = theme::filesNamedBySection(theme, inFolder(theme::themeFilePath(theme, node.text + ".ini")),
                                                   "plugin");
            } else {
                // An analog clock is looked up in desktop0's file, under a section with the
                // clock's name; other objects in the file of their owner.
                std::string owner = node.image == theme::image::AnalogClock ? "desktop0" : theme::ownerOfNode(nodes, index);
                files = theme::filesNamedBySection(theme, inFolder(theme::objectFilePath(theme, owner)), node.text);
            }
        } catch (const UserError&) {
            files.clear();  // a file that does not read names nothing here
        }
    }
    for (const std::string& file : files) {
        QString name = qs(file);
        QAction* a = references->addAction(name);
        // The name is captured by value, because files is gone by the time the entry is chosen.
        connect(a, &QAction::triggered, this, [this, name] { findReferences(name); });
    }
    // With nothing to offer, the submenu and its separator both disappear, so no empty entry or
    // stray line is left.
    references->menuAction()->setVisible(!files.empty());
    for (QAction* a : objectMenu_->actions())
        if (a->objectName() == "om_sep4") a->setVisible(!files.empty());
}

}  // namespace kae::app
