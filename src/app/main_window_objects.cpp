// Operations on whole objects in the main window: reorder, drag and drop,
// copy and paste, rename, delete and creation. The rules and the file work
// are core functions; here they are asked for, wrapped in one step of the
// change journal each, and the trees rebuilt and the node chosen again.

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>

#include "app/dialogs.h"
#include "app/interface_texts.h"
#include "app/interface_texts_applier.h"
#include "app/main_window.h"
#include "app/property_page.h"
#include "app/shell_link.h"
#include "core/error.h"
#include "core/files/file_io.h"
#include "core/i18n/language.h"
#include "core/files/change_journal.h"
#include "core/theme/catalogue.h"
#include "core/theme/program_folder.h"
#include "core/theme/section_move.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {
// Takes an operation on the current tree node from a key, a menu item or a drop to the theme's
// files, and brings the trees back in line with them. The usual path is to find the node with
// operatedNode, let a dirty page be applied, change the files inside a journal step, raise the
// reload level and call rebuildAndSelect. Node indexes hold until the trees are rebuilt, so names
// needed afterwards are copied first. A UserError is shown and ends the operation. Creating an
// object runs the other way round: the node is put into the tree first, and its page then writes
// the section.
QString qs(const std::string& text) { return QString::fromStdString(text); }
// Such a node is a file of its own, not a section of an ini file, so renaming and deleting it take
// a separate path.
bool isFileNode(int image) { return image == theme::image::MenuFile || image == theme::image::Script; }
}  // namespace

// Gives a position in trees_.objects.nodes, not a row of the widget. It is -1 without a current
// item or when the stored index lies outside the nodes, so callers need to test just for a
// negative value.
int MainWindow::operatedNode() const {
    QTreeWidgetItem* item = objectTree_->currentItem();
    if (!item) return -1;
    int index = item->data(0, kNodeIndexRole).toInt();
    return index >= 0 && index < int(trees_.objects.nodes.size()) ? index : -1;
}

namespace {
struct ObjectShortcut {
    const char* item;
    QKeyCombination keys;
};
// Both the keys shown in the menu and the keys acted on come from this table, so the two cannot
// drift apart. An item is matched by the object name of its action in objectMenu_.
constexpr ObjectShortcut kObjectShortcuts[] = {
    {"om_copy", Qt::CTRL | Qt::Key_C}, {"om_paste", Qt::CTRL | Qt::Key_V}, {"om_rename", QKeyCombination(Qt::Key_F2)},
    {"om_delete", QKeyCombination(Qt::Key_Delete)}, {"om_new", Qt::CTRL | Qt::Key_N},
};
}  // namespace

void MainWindow::setObjectMenuShortcuts() {
    // The items only show the keys: the tree's key handling runs them, for the current node.
    for (QAction* a : objectMenu_->actions())
        for (const ObjectShortcut& s : kObjectShortcuts)
            if (a->objectName() == s.item) {
                a->setShortcut(QKeySequence(s.keys));
                // Keeps the shortcut tied to the focus of the widget that holds the action; with
                // the default window-wide context, Delete or Ctrl+C could be taken from the tree
                // or a page field.
                a->setShortcutContext(Qt::WidgetShortcut);
            }
}

// True means the key is dealt with, even if nothing came of it; false leaves it to the tree's own
// handling.
bool MainWindow::runObjectShortcut(const QKeyEvent& key) {
    if (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier) {
        popUpObjectMenuForSelection();
        return true;
    }
    const int index = operatedNode();
    for (const ObjectShortcut& s : kObjectShortcuts) {
        if (key.keyCombination() != s.keys) continue;
        // One of our keys with no node to act on is swallowed, so the tree does not give it
        // another meaning.
        if (index < 0) return true;
        // Brings the items up to date for this node first: the visibility and enabled state tested
        // below are what decide whether the key may act, just as in the opened menu.
        prepareObjectMenu(index);
        for (QAction* a : objectMenu_->actions()) {
            if (a->objectName() != s.item || !a->isVisible() || !a->isEnabled()) continue;
            if (a->menu()) {
                // The New menu opens under the node, as the context menu does.
                QTreeWidgetItem* item = objectTree_->currentItem();
                QRect row = item ? objectTree_->visualItemRect(item) : QRect();
                a->menu()->popup(objectTree_->viewport()->mapToGlobal(row.bottomLeft() + QPoint(45, 0)));
            } else {
                a->trigger();
            }
        }
        return true;
    }
    return false;
}

// The rebuild comes first, since the name is to be looked up in the new trees. The section also
// serves as the element to select.
void MainWindow::rebuildAndSelect(const std::string& owner, const std::string& section) {
    buildTrees();
    reselect(owner, section, section, false);
}

void MainWindow::reorderObject(theme::Reorder how) {
    const int index = operatedNode();
    // Depth 0 is a node that lies in no owner, so there is no order within a file to change. The
    // apply is tried last, so an impossible move does not trouble the user with it.
    if (index < 0 || trees_.objects.nodes[size_t(index)].depth == 0 || !applyIfDirty()) return;
    const std::vector<theme::TreeNode>& nodes = trees_.objects.nodes;
    const std::string owner = theme::ownerOfNode(nodes, index), section = nodes[size_t(index)].text;
    std::optional<std::string> finalName;
    try {
        // The scope sits inside the try block and so ends before the trees are rebuilt or an error
        // is shown.
        ini::JournalStepScope step("move of " + section + " in " + owner + ".ini");
        // Owner is given as both target and source, since a reorder stays within one file. The
        // result is the name the section ends up with, which is the one to select; without a
        // result there is nothing to rebuild.
        finalName = theme::moveSection(state_.themePath, owner, owner, theme::reorderPlace(nodes, index, how), true,
                                       section);
    } catch (const UserError& e) {
        dialogs_.showError(this, qs(e.what()));
        return;
    }
    if (!finalName) return;
    // Raises the level from 0 to 1 and leaves a higher one alone: a 2 set by an earlier operation
    // stays 2.
    if (state_.reloadLevel == 0) state_.reloadLevel = 1;
    state_.currentFile = owner + ".ini";
    rebuildAndSelect(owner, *finalName);
}

void MainWindow::dropObjectNode(int dragged, int target) {
    // The rules for a drop are settled before the page is applied; a drop that has no place
    // changes nothing.
    std::optional<theme::DropPlace> place = theme::dropPlace(trees_.objects.nodes, dragged, target);
    if (!place || !applyIfDirty()) return;
    // Copied before the move, because buildTrees replaces the nodes these names come from.
    const std::string from = theme::ownerOfNode(trees_.objects.nodes, dragged);
    const std::string section = trees_.objects.nodes[size_t(dragged)].text;
    std::optional<std::string> finalName;
    try {
        ini::JournalStepScope step("move of " + section + " from " + from + ".ini to " + place->targetOwner + ".ini");
        finalName = theme::moveSection(state_.themePath, place->targetOwner, from, place->before, true, section);
        // Only a move into another file marks the objects as changed. The owners are compared
        // ignoring case, so "Desktop0" and "desktop0" count as the same file.
        if (finalName && !theme::equalsIgnoringCase(from, place->targetOwner)) ini::changeJournal().markObjectsChanged();
    } catch (const UserError& e) {
        dialogs_.showError(this, qs(e.what()));
        // The trees are built again even after an error, so that they show what the files now
        // hold.
        buildTrees();
        return;
    }
    if (!finalName) return;
    if (state_.reloadLevel == 0) state_.reloadLevel = 1;
    state_.currentFile = place->targetOwner + ".ini";
    rebuildAndSelect(place->targetOwner, *finalName);
}

// True tells the caller that the event has been handled here; other events are left to the tree.
bool MainWindow::handleTreeDrag(QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Only from a tree, and only while an object node is selected.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            QTreeWidgetItem* dragged = objectTree_->currentItem();
            // A drag from another program has no source widget, so the cast gives null and it is
            // refused. A top-level item has no parent and cannot be dragged.
            if (qobject_cast<QTreeWidget*>(drag->source()) && dragged && dragged->parent()) drag->acceptProposedAction();
            else drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            QTreeWidgetItem* dragged = objectTree_->currentItem();
            // Null when the drop lands on empty space below the items; the drop is then taken
            // without effect.
            QTreeWidgetItem* target = objectTree_->itemAt(drop->position().toPoint());
            // The tree itself moves nothing: the files do, then the tree is rebuilt.
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            if (dragged && target && qobject_cast<QTreeWidget*>(drop->source()))
                dropObjectNode(dragged->data(0, kNodeIndexRole).toInt(), target->data(0, kNodeIndexRole).toInt());
            return true;
        }
        default: return false;
    }
}

void MainWindow::copyObject() {
    const int index = operatedNode();
    if (index >= 0) clipboard_ = theme::copyNode(trees_.objects.nodes, index);
}

void MainWindow::pasteObject() {
    const int index = operatedNode();
    // An empty copiedSection means that nothing has been copied yet.
    if (index < 0 || clipboard_.copiedSection.empty() || !applyIfDirty()) return;
    std::optional<theme::PastedNode> pasted;
    try {
        ini::JournalStepScope step("paste of " + clipboard_.copiedSection);
        pasted = theme::pasteNode(state_.themePath, trees_.objects.nodes, index, clipboard_);
        // Marked while the step is still open, and just for a paste that took place.
        if (pasted) ini::changeJournal().markObjectsChanged();
    } catch (const UserError& e) {
        dialogs_.showError(this, qs(e.what()));
        return;
    }
    if (!pasted) return;
    if (state_.reloadLevel == 0) state_.reloadLevel = 1;
    // An object pasted into a desktop or form makes that file the current one.
    if (pasted->owner != pasted->section) state_.currentFile = pasted->owner + ".ini";
    rebuildAndSelect(pasted->owner, pasted->section);
}

void MainWindow::renameObject() {
    const int index = operatedNode();
    if (index < 0) return;
    // The shown page decides here, not the node: some pages are tied to the name of their object.
    if (theme::pageKeepsName(activePage().toStdString())) {
        dialogs_.showNotice(this, "Object can not be renamed.");
        return;
    }
    // A copy, not a reference, because the node's name and image are still needed after dialogs
    // and file work.
    const theme::TreeNode node = trees_.objects.nodes[size_t(index)];
    if (node.image == theme::image::Calendar || node.image == theme::image::AnalogClock) return;  // bound to their files
    const i18n::LanguageSource language = interfaceLanguageSource(state_);
    std::optional<QString> typed = dialogs_.askText(this, languageText(state_, "menu", "rename", "Rename"),
                                                    qs(i18n::messageText(language, 7)), qs(node.text));
    // A cancelled dialog and an unchanged name both end here, before any journal step is opened.
    if (!typed || typed->toStdString() == node.text) return;
    const std::string newName = typed->toStdString();

    if (isFileNode(node.image)) {
        try {
            ini::JournalStepScope step("rename of " + node.text);
            theme::renameThemeFile(state_.themePath, node.text, newName);
        } catch (const UserError& e) {
            dialogs_.showError(this, qs(e.what()));  // the node keeps its name
            return;
        }
        // A file node is its own owner, so its name is passed for both.
        rebuildAndSelect(newName, newName);
        return;
    }

    const std::string owner = theme::ownerOfNode(trees_.objects.nodes, index);
    // Declared outside the try block, unlike in the other operations, so it lasts to the end of
    // the method. The apply at the end thus falls within the rename's step.
    ini::JournalStepScope step("rename of " + node.text + " in " + owner + ".ini");
    try {
        // A taken name is reported and a missing section is passed over in silence; in both cases
        // the rest is skipped and the tree keeps the old name.
        switch (theme::renameObject(state_.themePath, owner, node.text, newName, node.image)) {
            case theme::RenameOutcome::NameTaken: dialogs_.showNotice(this, qs(i18n::messageText(language, 10))); return;
            case theme::RenameOutcome::NotFound: return;
            case theme::RenameOutcome::Renamed: break;
        }
    } catch (const UserError& e) {
        dialogs_.showError(this, qs(e.what()));
        return;
    }
    ini::changeJournal().markObjectsChanged();
    // The Html page asks for the highest level set in these operations, 2; the line below then
    // finds it above 0 and leaves it.
    if (activePage().compare("Html", Qt::CaseInsensitive) == 0) state_.reloadLevel = 2;
    if (state_.reloadLevel == 0) state_.reloadLevel = 1;
    // The section moved to the end of its file with all its keys; the page
    // then writes its own over them.
    rebuildAndSelect(owner, newName);
    applyShowingErrors();
}

void MainWindow::deleteObject() {
    const int index = operatedNode();
    if (index < 0) return;
    const std::vector<theme::TreeNode>& nodes = trees_.objects.nodes;
    // The reference above follows trees_ through a rebuild; this copy keeps describing the node
    // being deleted.
    const theme::TreeNode node = nodes[size_t(index)];
    if (node.image == theme::image::MainMenu) return;
    // The first desktop holds the theme-wide sections: the menu never offers to delete it.
    if (!theme::objectMenuState(nodes, index, clipboard_, "").remove) return;
    const i18n::LanguageSource language = interfaceLanguageSource(state_);
    const QString question = qs(i18n::messageText(language, 3)) + qs(node.text) + "\" ?";

    if (isFileNode(node.image) || node.image == theme::image::Plugin) {
        if (!dialogs_.askYesNo(this, question)) return;
        try {
            ini::JournalStepScope step("deletion of " + node.text);
            // The running plug-in is closed before its files go. Without a shell_ just the files
            // are dealt with.
            if (node.image == theme::image::Plugin && shell_) shell_->closePlugin(qs(node.text));
            theme::deleteNode(state_.themePath, nodes, index);
        } catch (const UserError& e) {
            dialogs_.showError(this, qs(e.what()));
            return;
        }
        // The page shown belonged to what was deleted, so it is cleared; no neighbour is chosen on
        // this path.
        showPage("none");
        buildTrees();
        return;
    }

    if (activePage().compare("Html", Qt::CaseInsensitive) == 0) state_.reloadLevel = 2;
    const QString objectQuestion = qs(i18n::messageText(language, 4)) + qs(node.text) + "\" ?";
    bool yes = dialogs_.askYesNo(this, objectQuestion);
    // A desktop or form takes its contents along, so a second question follows, and both need a
    // yes.
    if (yes && (node.image == theme::image::Desktop || node.image == theme::image::Form))
        yes = dialogs_.askYesNo(this, qs(i18n::messageText(language, 5)) + "\n" + qs(i18n::messageText(language, 6)));
    if (!yes) {
        loadObjectNode(index);
        return;
    }
    const std::string owner = theme::ownerOfNode(nodes, index);
    try {
        // An object inside a file is described with it, as in "deletion of clock in desktop0.ini";
        // a node at depth 0 by its name alone.
        ini::JournalStepScope step("deletion of " + node.text + (node.depth > 0 ? " in " + owner + ".ini" : ""));
        theme::deleteNode(state_.themePath, nodes, index);
        ini::changeJournal().markObjectsChanged();
    } catch (const UserError& e) {
        dialogs_.showError(this, qs(e.what()));
        return;
    }
    if (state_.reloadLevel == 0) state_.reloadLevel = 1;
    if (node.image == theme::image::AnalogClock) showPage("none");
    // The node that takes its place is chosen and loaded.
    buildTrees();
    // The index now belongs to the following node, or is past the end. Deleting index 4 of 5
    // leaves 4 nodes, and min(4, 3) chooses 3; deleting index 1 keeps 1. With no nodes left the
    // result is -1 and nothing is selected.
    const int next = std::min(index, int(trees_.objects.nodes.size()) - 1);
    if (next < 0) return;
    selectObjectNode(next);
    loadObjectNode(next);
}

void MainWindow::createObject(int kind) {
    // Custom menus and scripts are files the user names.
    if (kind == 20 || kind == 21) {
        createNamedFile(kind == 20 ? ".mnu" : ".vscr");
        return;
    }
    const theme::NewKind* made = theme::newKind(kind);
    std::vector<theme::TreeNode>& nodes = trees_.objects.nodes;
    if (!made || nodes.empty()) return;
    // These kinds stand at the top level and are their own owner; the others are written into the
    // file of a parent node.
    const bool root = kind == 0 || kind == 10 || kind == 27 || kind == 29;
    const int parent = root ? -1 : theme::parentForNewObject(nodes, operatedNode());
    // Name and position are worked out from the nodes as they are now, so both must come before
    // the insertion below.
    const std::string name = theme::newObjectName(nodes, kind, parent);
    const size_t at = theme::newNodePosition(nodes, kind, parent);
    const std::string owner = root ? name : nodes[size_t(parent)].text;
    if (kind == 17 || kind == 28) state_.reloadLevel = 2;

    // Lasts to the end of the method, so the copied clock face and the keys written by the apply
    // belong to the same step.
    ini::JournalStepScope step("creation of " + name + (root ? "" : " in " + owner + ".ini"));
    ini::changeJournal().markObjectsChanged();
    if (kind == 27) {
        // Each new clock starts with its own copy of the editor's default face.
        if (std::optional<std::string> face =
                theme::findProgramFile(theme::editorFolders(state_), "objects/clocks/default.vclock")) {
            try {
                // Done before the node is inserted, so a failed copy leaves the tree as it was. If
                // no default face is found, the creation goes on without one.
                formats::copyFileAtomically(*face, state_.themePath + name + ".vclock");
            } catch (const UserError& e) {
                dialogs_.showError(this, qs(e.what()));
                return;
            }
        }
    }
    // So far the object is a node in memory. The widget is therefore filled from the nodes;
    // buildTrees would go back to the files, where the section does not exist yet.
    nodes.insert(nodes.begin() + long(at), theme::TreeNode{root ? 0 : 1, made->image, name});
    fillObjectTree();
    showObjectTree();
    selectObjectNode(int(at));
    loadObjectNode(int(at));
    // The new section is written with every key of its page at its default.
    if (PropertyPage* shown = page(activePage())) shown->writeAbsentKeys();
    // After a failed apply the rebuild takes away the node that has no section behind it.
    if (!applyShowingErrors()) {
        buildTrees();
        return;
    }
    // The apply stopped the clock's preview: it is loaded again, which starts it.
    if (kind == 27)
        for (size_t i = 0; i < trees_.objects.nodes.size(); ++i)
            if (trees_.objects.nodes[i].image == made->image && trees_.objects.nodes[i].text == name) {
                selectObjectNode(int(i));
                loadObjectNode(int(i));
                break;
            }
}

void MainWindow::createNamedFile(const std::string& extension) {
    std::optional<QString> name =
        dialogs_.askText(this, qs(i18n::messageText(interfaceLanguageSource(state_), 7)), "", "");
    if (!name) return;
    // The user types the name without its extension: "tools" with ".mnu" gives "tools.mnu". The
    // create functions below get the bare name, while the journal and the tree use the full one.
    const std::string file = name->toStdString() + extension;
    try {
        ini::JournalStepScope step("creation of " + file);
        if (extension == ".mnu") theme::createMenuFile(state_.themePath, name->toStdString());
        else theme::createScriptFile(state_.themePath, name->toStdString());
    } catch (const UserError& e) {
        dialogs_.showError(this, qs(e.what()));
        return;
    }
    rebuildAndSelect(file, file);
}

void MainWindow::createPlugin(const QString& name) {
    const std::string plugin = name.toStdString();
    std::optional<std::string> source =
        theme::findProgramFile(theme::editorFolders(state_), "plugins/" + plugin + ".ini");
    // The template is looked up at the moment of creation, as it may have gone since the name was
    // offered.
    if (!source) {
        dialogs_.showError(this, qs("The plug-in \"" + plugin + "\" cannot be made: its template plugins/" + plugin +
                                    ".ini is not in the editor's folder any more."));
        return;
    }
    try {
        ini::JournalStepScope step("creation of the plug-in " + plugin);
        if (theme::createPluginInstance(state_.themePath, plugin, *source) == theme::PluginCreation::AlreadyThere) {
            const std::string label = i18n::labelText(interfaceLanguageSource(state_), 60);
            // A label of fewer than 5 characters is taken as no usable translation, and the
            // English words stand in for it.
            dialogs_.showNotice(this, qs("Plugin " + plugin + (label.size() < 5 ? " already exists in this theme!" : label)));
            return;
        }
        // A plug-in counts as a theme-wide change, not as a change of objects, and is marked
        // inside the step that made it.
        ini::changeJournal().markThemeWide();
    } catch (const UserError& e) {
        dialogs_.showError(this, qs(e.what()));
        return;
    }
    // Set once the files are written; an error or an existing plug-in returns earlier and leaves
    // the flag alone.
    state_.themeWideChanged = true;
    rebuildAndSelect(plugin, plugin);
}

}  // namespace kae::app
