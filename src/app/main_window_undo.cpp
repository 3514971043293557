// Undo and Redo in the main window: the steps of the change journal put
// back or forward, the trees rebuilt and the shell told, as "Redraw" would.

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "core/error.h"
#include "core/i18n/language.h"
#include "core/files/change_journal.h"
#include "core/theme/program_settings.h"
#include "core/theme/edit_cycle.h"
#include "core/theme/object_menu.h"
#include "core/files/theme_folder.h"

namespace kae::app {

// Wires the Undo and Redo buttons and shortcuts to the change journal, and keeps both buttons in
// step with it through the journal's listener. A click or key leads to stepJournal(), which asks
// its questions first, then lets the journal change the files, and last rebuilds the trees and
// selects the same node again. The buttons must exist before the listener is set, because
// showUndoState() uses them without a check.
void MainWindow::buildUndoButtons(QHBoxLayout* row) {
    auto make = [&](const char* name, const QString& glyph, const QString& caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(glyph);
        b->setAccessibleName(caption);
        b->setToolTip(caption);
        row->addWidget(b);
        return b;
    };
    undoButton_ = make("b_undo", QStringLiteral("↶"), "Undo");
    redoButton_ = make("b_redo", QStringLiteral("↷"), "Redo");
    connect(undoButton_, &QToolButton::clicked, this, [this] { undoStep(); });
    connect(redoButton_, &QToolButton::clicked, this, [this] { redoStep(); });
    // A field's own Ctrl+Z undoes its typing first; the window's undoes applies.
    auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    connect(undo, &QShortcut::activated, this, [this] { undoStep(); });
    for (QKeySequence keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        auto* redo = new QShortcut(keys, this);
        connect(redo, &QShortcut::activated, this, [this] { redoStep(); });
    }
    // A window is a run of the editor on one theme: the journal starts empty.
    ini::changeJournal().clear();
    ini::changeJournal().setListener([this] { showUndoState(); });
    showUndoState();
}

// A null step means there is nothing to undo or redo that way; the button is then disabled and its
// tip falls back to the bare word.
void MainWindow::showUndoState() {
    const ini::ChangeJournal& journal = ini::changeJournal();
    const ini::JournalStep* undo = journal.nextUndo();
    const ini::JournalStep* redo = journal.nextRedo();
    undoButton_->setEnabled(undo != nullptr);
    redoButton_->setEnabled(redo != nullptr);
    undoButton_->setToolTip(undo ? QString::fromStdString("Undo: " + undo->description) : QString("Undo"));
    redoButton_->setToolTip(redo ? QString::fromStdString("Redo: " + redo->description) : QString("Redo"));
}

void MainWindow::undoStep() { stepJournal(true); }
void MainWindow::redoStep() { stepJournal(false); }

void MainWindow::stepJournal(bool undo) {
    ini::ChangeJournal& journal = ini::changeJournal();
    const ini::JournalStep* step = undo ? journal.nextUndo() : journal.nextRedo();
    if (!step) return;
    const QString what = QString::fromStdString((undo ? "Undo " : "Redo ") + step->description);
    if (editedSinceApply_ && !dialogs_.askYesNo(this, what + "? The changes on the page that are not applied yet are dropped."))
        return;
    for (const std::string& path : undo ? journal.changedSinceUndoStep() : journal.changedSinceRedoStep()) {
        QString question = QString::fromStdString(path) +
                           " was changed by another program since. " + what + " all the same, and lose that change?";
        if (!dialogs_.askYesNo(this, question)) return;
    }
    const std::string ownerFile = state_.ownerFile, section = state_.currentSection, element = state_.currentElement;
    const bool themeWide = themeTree_->isVisible();
    std::optional<ini::JournalStep> done;
    try {
        done = undo ? journal.undo() : journal.redo();
    } catch (const UserError& e) {
        dialogs_.showError(this, QString::fromStdString(e.what()));
        return;
    }
    if (!done) return;
    // A language choice put back or forward: the window speaks the language stored now.
    try {
        if (i18n::languageName(theme::storedSettingText(theme::setting::Language)) != state_.language) applyTexts();
    } catch (const UserError&) {
        // A settings file that cannot be read is named where it is read for the program page.
    }
    buildTrees();
    reselect(ownerFile, section, element, themeWide);
    setDirty(false);
    // The shell is told what the step's apply told it (the hot keys' 7), or
    // else rereads what "Redraw" would make it reread.
    if (!done->notifications.empty() && !done->objectsChanged) {
        for (int code : done->notifications) notifyShell(code);
        return;
    }
    notifyShell(done->objectsChanged ? theme::notify::FullReload
                                     : theme::redrawNotification(done->themeWide));
}

void MainWindow::reselect(const std::string& ownerFile, const std::string& section, const std::string& element,
                          bool themeWide) {
    QTreeWidget* tree = themeWide ? themeTree_ : objectTree_;
    const std::vector<theme::TreeNode>& nodes = themeWide ? trees_.themeWide.nodes : trees_.objects.nodes;
    for (int i = 0; i < int(nodes.size()); ++i) {
        bool found = themeWide ? theme::loaderForNode(nodes[size_t(i)].image, true).element == element
                               : theme::equalsIgnoringCase(nodes[size_t(i)].text, section) &&
                                     theme::equalsIgnoringCase(theme::ownerOfNode(nodes, i), ownerFile);
        if (!found) continue;
        QuietTrees quiet(*this);  // loaded just below
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, kNodeIndexRole).toInt() == i) tree->setCurrentItem(*it);
        if (themeWide) loadThemeWideNode(i);
        else loadObjectNode(i);
        return;
    }
}

}  // namespace kae::app
