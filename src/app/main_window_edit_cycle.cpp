// The edit cycle of the main window: a chosen node is loaded into its page,
// the active page is written back, and the shell is told what changed.

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/desktop_canvas.h"
#include "app/dialogs.h"
#include "app/interface_texts.h"
#include "app/interface_texts_applier.h"
#include "app/main_window.h"
#include "app/main_window_pages.h"
#include "app/property_page.h"
#include "app/shell_link.h"
#include "app/command_builder.h"
#include "core/theme/shell_messages.h"
#include "core/error.h"
#include "core/files/change_journal.h"
#include "core/files/file_calls.h"
#include "core/i18n/language.h"
#include "core/theme/catalogue.h"
#include "core/theme/edit_cycle.h"
#include "core/theme/object_tree.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {
QString qs(const std::string& text) { return QString::fromStdString(text); }
constexpr int kRoleIndex = MainWindow::kNodeIndexRole;
const QString kReadOnlyMark = QStringLiteral("   (read-only)");

// "\n\nWritten before this error: a.vbtn, b.bmp", names relative to the theme.
std::string writtenBefore(const std::vector<std::string>& paths, const std::string& themePath) {
    std::string list;
    for (const std::string& path : paths) {
        std::string name = path.rfind(themePath, 0) == 0 ? path.substr(themePath.size()) : path;
        list += (list.empty() ? "" : ", ") + name;
    }
    return list.empty() ? "" : "\n\nWritten before this error: " + list;
}
}  // namespace

void MainWindow::registerPage(PropertyPage* page) {
    for (int i = 0; i < notebook_->count(); ++i) {
        QWidget* standIn = notebook_->widget(i);
        if (standIn->objectName().compare(page->objectName(), Qt::CaseInsensitive) != 0) continue;
        bool current = notebook_->currentIndex() == i;
        notebook_->removeWidget(standIn);
        standIn->deleteLater();
        notebook_->insertWidget(i, page);
        if (current) notebook_->setCurrentIndex(i);
        pages_.insert(page->objectName().toLower(), page);
        return;
    }
}

PropertyPage* MainWindow::page(const QString& name) const { return pages_.value(name.toLower(), nullptr); }

PageServices MainWindow::pageServices() {
    PageServices services{state_, dialogs_, [this] {
                              if (fillingPage_ > 0) return;
                              setDirty(true);
                              editedSinceApply_ = true;
                          }};
    services.pageFilling = [this] { return fillingPage_ > 0; };
    services.openDefaultButtonEditor = [this](const QString& origin, std::function<void()> reloadOrigin) {
        return editDefaultButton(*this, origin, std::move(reloadOrigin));
    };
    services.writeDefaultButtonKeys = [this](ini::IniFile& file, const std::string& ownerFile,
                                             const std::string& section) {
        if (PropertyPage* button = page("Button")) button->writeDefaultButtonKeysInto(file, ownerFile, section);
    };
    services.openListFileEditor = [this](const std::string& listField, std::function<void()> reloadOrigin, int row) {
        return editListFile(*this, listField, std::move(reloadOrigin), row);
    };
    services.htmlViews = [this] { return htmlViews_; };
    services.notifyShell = [this](int code) { notifyShell(code); };
    services.takeOnTheme = [this](const std::string& themePath) {
        if (!applyIfDirty()) return false;
        state_.themePath = themePath;
        state_.themeIconLibrary = themePath + "icons32.icl";
        ini::changeJournal().clear();  // its steps belong to the other folder
        bool themeWideShown = themeTree_->isVisible();
        buildTrees();
        if (themeWideShown) showThemeWideTree();
        return true;
    };
    services.openCommandMenu = [this](const CommandTarget& target) { commandBuilder_->openMenu(target); };
    services.openScriptWindow = [this](const CommandTarget& target) { commandBuilder_->openScriptWindow(target); };
    services.changeLanguage = [this](const QString& language) { return changeLanguage(language); };
    services.repaintPreviews = [this](uint32_t colourRef) {
        for (PropertyPage* p : pages_) p->showPreviewColour(colourRef);
    };
    services.previewTick = &previewTick_;
    services.takeScreenshot = [this](int timeoutMs) { return takeScreenshot(timeoutMs); };
    return services;
}

// While a page is loaded or written back, its change handlers see the
// controls change without an edit of the user's.
class MainWindow::FillingPage {
public:
    explicit FillingPage(MainWindow& window) : window_(window) { ++window_.fillingPage_; }
    ~FillingPage() { --window_.fillingPage_; }
    FillingPage(const FillingPage&) = delete;
    FillingPage& operator=(const FillingPage&) = delete;

private:
    MainWindow& window_;
};

void MainWindow::loadNode(const PageLoad& load, const QString& caption) {
    QString pageName = qs(theme::loaderForNode(load.image, load.fromThemeWideTree).page);
    if (pageName.isEmpty()) return;  // a kind without a page loads nothing
    header_->show();
    notebook_->show();
    showPage(pageName);
    QString header = load.fromThemeWideTree ? "   " + caption
                     : load.image == theme::image::MenuFile || load.image == theme::image::Script ||
                               load.image == theme::image::Plugin
                         ? qs(theme::menuFileHeader(caption.toStdString(), load.nodeText))
                         : qs(theme::pageHeader(caption.toStdString(), load.nodeText));
    PropertyPage* p = page(pageName);
    previewTick_.stop();  // a clock page starts it again when it is loaded
    pageFiles_.forget();
    clearMixedMarks();  // the next node's values are its own
    if (p) {
        p->setEnabled(true);
        try {
            FillingPage filling(*this);
            // The files read now are the page's: an apply compares their stamps.
            ini::PageFiles::Recording remembered(pageFiles_, load.element.empty() ? load.nodeText : load.element);
            p->loadNode(load);
        } catch (const UserError& e) {
            dialogs_.showError(this, QString::fromStdString(e.what()));
        }
    } else {
        // Nothing is loaded, so nothing is written back either.
        state_.currentSection = load.nodeText;
        state_.ownerFile = load.ownerFile;
        state_.currentElement = load.element.empty() ? load.nodeText : load.element;
        header += QStringLiteral("   (this page is not available yet)");
    }
    showHeader(header);
    setDirty(false);
    watchThemeFolder();
    canvasFollowPage();
    if (canvas_ && !arranging_ && canvas_->chosen().size() > 1) {
        QStringList chosen;
        for (const std::string& s : canvas_->chosen()) chosen << QString::fromStdString(s);
        markMixedControls(chosen);
    }
}

void MainWindow::showHeader(const QString& text) {
    header_->setText(state_.themeReadOnly ? text + kReadOnlyMark : text);
}

void MainWindow::loadObjectNode(int index) {
    if (index < 0 || index >= int(trees_.objects.nodes.size())) return;
    const theme::TreeNode& node = trees_.objects.nodes[size_t(index)];
    PageLoad load;
    load.image = node.image;
    load.nodeText = node.text;
    load.ownerFile = theme::ownerOfNode(trees_.objects.nodes, index);
    load.element = theme::loaderForNode(node.image, false).element;
    if (theme::loaderForNode(node.image, false).objectLoader) {
        state_.currentSection = node.text;
        state_.currentElement = node.text;
        state_.ownerFile = load.ownerFile;
    }
    QString caption = node.image == theme::image::Flash ? QString("Flash")
                      : node.image == theme::image::Timer ? QString("Timer")
                                                          : nodeCaption(state_, node.image);
    loadNode(load, caption);
}

void MainWindow::loadThemeWideNode(int index) {
    if (index < 0 || index >= int(trees_.themeWide.nodes.size())) return;
    const theme::TreeNode& node = trees_.themeWide.nodes[size_t(index)];
    PageLoad load;
    load.image = node.image;
    load.fromThemeWideTree = true;
    load.nodeText = node.text;
    load.element = theme::loaderForNode(node.image, true).element;
    state_.currentElement = load.element;
    loadNode(load, qs(node.text));
}

bool MainWindow::chooseNode(QTreeWidget* tree) {
    QTreeWidgetItem* item = tree->currentItem();
    if (!item) return true;
    if (!applyIfDirty()) return false;
    {
        QuietTrees quiet(*this);
        if (tree == themeTree_) objectTree_->setCurrentItem(nullptr);
        else themeTree_->setCurrentItem(nullptr);
    }
    for (PropertyPage* p : pages_) p->clearSubEditorMarks();
    int index = item->data(0, kRoleIndex).toInt();
    if (tree == themeTree_) loadThemeWideNode(index);
    else loadObjectNode(index);
    return true;
}

void MainWindow::currentNodeChanged(QTreeWidget* tree, QTreeWidgetItem* now, QTreeWidgetItem* before) {
    if (quietTrees_ > 0 || !now) return;
    // Ctrl or Shift with a click or a key chooses one more object with the one
    // on the page: the page and the current node stay.
    if (tree == objectTree_ && before && (extendingTreeSelection_ & (Qt::ControlModifier | Qt::ShiftModifier))) {
        QuietTrees quiet(*this);
        tree->selectionModel()->setCurrentIndex(tree->indexFromItem(before), QItemSelectionModel::NoUpdate);
        return;
    }
    if (chooseNode(tree)) return;
    // The page kept its edits: the highlight goes back to the node on the page
    // once the view has finished the click or key that moved it (a press
    // selects after it makes current).
    QTimer::singleShot(0, this, [this, tree, before] {
        QTreeWidgetItem* back = nullptr;  // `before` is only used while it is still in the tree
        for (QTreeWidgetItemIterator it(tree); *it && !back; ++it)
            if (*it == before) back = *it;
        QuietTrees quiet(*this);
        tree->setCurrentItem(back);
    });
}

void MainWindow::makeCurrent(QTreeWidget* tree, QTreeWidgetItem* item) {
    if (tree->currentItem() == item) chooseNode(tree);
    else tree->setCurrentItem(item);
}

void MainWindow::applyPage() {
    previewTick_.stop();  // the clock previews wait for their page's next load
    // The program settings and the hot keys live in the settings file, not in
    // the theme: a read-only theme does not stop them (nor is it stamped for them).
    PropertyPage* shown = page(activePage());
    const bool settingsOnly =
        theme::applyRoute(activePage().toStdString(), state_.currentElement, shown && shown->showsMenuFileGrid())
            .settingsOnly;
    if (state_.themeReadOnly && !settingsOnly)
        throw UserError("The theme folder " + state_.themePath +
                        " cannot be written: it is read-only. Nothing was saved; your changes are still on the page. "
                        "Use \"Save theme as...\" to go on editing a copy of the theme in a folder of your own.");
    if (!settingsOnly && !settleOutsideChanges()) return;  // the other program's version was taken
    // One step of the change journal: what Undo puts back.
    // Object pages name their section as the element; theme-wide pages name the element.
    const bool objectOnPage = !state_.ownerFile.empty() && state_.currentElement == state_.currentSection;
    ini::JournalStepScope step(objectOnPage ? "apply of " + state_.currentSection + " in " + state_.ownerFile + ".ini"
                                            : "apply of " + state_.currentElement);
    if (!state_.themeReadOnly) theme::stampThemeVersion(state_.themePath);
    // A writer that fails after writing other files says which they were.
    ini::ReplacedFiles written;
    const SectionKeys before = objectOnPage ? chosenKeysOnPage() : SectionKeys{};
    try {
        runPageWriter();
        if (objectOnPage) writeChangedKeysIntoChosen(before);
    } catch (const FileError& e) {
        throw FileError(e.what() + writtenBefore(written.paths(), state_.themePath));
    }
    editedSinceApply_ = false;
    canvasFollowPage();
}

void MainWindow::runPageWriter() {
    QString pageName = activePage();
    PropertyPage* p = page(pageName);
    theme::ApplyRoute route =
        theme::applyRoute(pageName.toStdString(), state_.currentElement, p && p->showsMenuFileGrid());
    if (route.askBeforeWriting &&
        !dialogs_.askYesNo(this, qs(i18n::messageText(interfaceLanguageSource(state_), 1))))
        return;
    if (route.raisesReloadLevel && state_.reloadLevel == 0) state_.reloadLevel = 1;
    if (!p) return;
    {
        FillingPage filling(*this);
        p->apply();
    }
    if (route.resetsReloadLevel) state_.reloadLevel = 0;
    if (route.themeWide) {
        state_.themeWideChanged = true;
        ini::changeJournal().markThemeWide();
    }
}

void MainWindow::checkThemeWritable() {
    state_.themeReadOnly = !ini::fileCalls().folderWritable(state_.themePath.c_str());
    saveAsButton_->setVisible(state_.themeReadOnly);
    QString header = header_->text();
    if (!state_.themeReadOnly && header.endsWith(kReadOnlyMark)) header_->setText(header.chopped(kReadOnlyMark.size()));
}

void MainWindow::saveThemeAs() {
    QString chosen = dialogs_.chooseFolder(this, "Save theme as...", QDir::homePath());
    if (chosen.isEmpty()) return;
    std::string target = chosen.toStdString();
    std::error_code error;
    if (std::filesystem::exists(target, error) && !std::filesystem::is_empty(target, error)) {
        // A folder with files in it gets the copy in a folder of the theme's name.
        std::string themeName = std::filesystem::path(state_.themePath).parent_path().filename().string();
        target = (std::filesystem::path(target) / themeName).string();
    }
    try {
        theme::copyThemeFolder(state_.themePath, target);
    } catch (const UserError& e) {
        dialogs_.showError(this, qs(e.what()));
        return;
    }
    state_.themePath = theme::normaliseFolderPath(target, "/");
    ini::changeJournal().clear();  // its steps belong to the other folder
    checkThemeWritable();
    dialogs_.showNotice(this, qs("The theme was copied to " + state_.themePath +
                                 ". Your changes are saved there from now on."));
}

bool MainWindow::applyShowingErrors() {
    try {
        applyPage();
        return true;
    } catch (const UserError& e) {
        dialogs_.showError(this, QString::fromStdString(e.what()));
        return false;
    }
}

bool MainWindow::applyIfDirty() { return !isDirty() || applyShowingErrors(); }

void MainWindow::notifyShell(int code) {
    ini::changeJournal().markNotification(code);  // an undo of the open step tells the same
    if (shell_) shell_->postNotification(code);
}

void MainWindow::pressClose() {
    if (!applyIfDirty()) return;
    if (shell_ && shell_->shellRunning())
        for (int code : theme::closeNotifications(state_.themeWideChanged, state_.reloadLevel)) notifyShell(code);
    close();
}

void MainWindow::pressRestore() {
    if (!isFullLayout()) {
        close();  // the Cancel role of the compact layout: nothing is applied, nothing is told
        return;
    }
    bool themeWideShown = themeTree_->isVisible();
    buildTrees();
    setDirty(false);
    if (themeWideShown) showThemeWideTree();
}

void MainWindow::pressRedraw() {
    if (!applyShowingErrors()) return;
    notifyShell(theme::redrawNotification(state_.themeWideChanged));
}

void MainWindow::closeByShell() { close(); }

void MainWindow::showByShell(qint64 desktop, qint64 selectorOrMode) {
    state_.desktopNumber = int(desktop);
    state_.objectSelector = int(selectorOrMode);
    state_.startMode = 0;
    if (desktop != shell::kShowStartMode) {
        // The object is looked up in the file of the desktop or form the shell names.
        state_.currentFile = theme::currentFileForDesktop(state_.desktopNumber);
        buildTrees();
        return;
    }
    // Modes 2 to 9 open their theme-wide page; the creation modes clear the
    // selector first; any other value only rebuilds the trees.
    theme::StartModeAction action = theme::startModeAction(int(selectorOrMode));
    if (selectorOrMode >= 2 && selectorOrMode <= 9) {
        showPage(qs(action.page));
        if (!action.element.empty()) state_.currentElement = action.element;
    } else if (action.createKind >= 0) {
        state_.objectSelector = 0;
    }
    buildTrees();
    // The creation modes make their object in the desktop or form of currentFile.
    if (action.createKind >= 0) createObject(action.createKind);
}

void MainWindow::openListRowByShell(qint64 row) {
    if (activePage().compare("List", Qt::CaseInsensitive) != 0) return;
    // The page decides whether it edits a list file; opening it applies a dirty page first.
    if (PropertyPage* p = page("List")) p->openListRow(int(row));
}

}  // namespace kae::app
