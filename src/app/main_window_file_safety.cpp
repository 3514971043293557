// The theme's files against what can happen to them while the editor runs:
// changes made by another program (an apply never writes over them untold,
// and while nothing is edited the editor shows them), and a step cut off by
// a crash (put back at the next start, and the user told).

#include <QDir>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QTreeWidget>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "core/error.h"
#include "core/files/change_journal.h"

namespace kae::app {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

std::string shownName(const std::string& path, const std::string& themePath) {
    return path.rfind(themePath, 0) == 0 ? path.substr(themePath.size()) : path;
}

// The theme's own files, each with its size and time.
std::map<std::string, ini::PageFiles::OwnChange> folderFiles(const std::string& themePath) {
    std::map<std::string, ini::PageFiles::OwnChange> files;
    const QDir folder(qs(themePath));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.contains(".kae-tmp-")) continue;  // a write of this editor (or another) in progress
        const std::string path = themePath + name.toStdString();
        files[path] = ini::PageFiles::timesOf(path);
    }
    return files;
}

}  // namespace

void MainWindow::recoverCutOffStep() {
    // Never while a step of this editor is under way: its journal is its own.
    if (recoveredTheme_ == state_.themePath || state_.themePath.empty() || ini::changeJournal().persisting()) return;
    recoveredTheme_ = state_.themePath;
    try {
        std::optional<ini::InterruptedStep> step = ini::recoverInterruptedStep(state_.themePath);
        if (!step) return;
        QStringList files;
        for (const std::string& file : step->files) files << qs(file);
        dialogs_.showNotice(this, "The editor was stopped in the middle of \"" + qs(step->description) +
                                      "\". Its files were put back as they were before it: " + files.join(", ") + ".");
    } catch (const UserError& e) {
        dialogs_.showError(this, "The editor was stopped in the middle of a change, which cannot be put back: " +
                                     qs(e.what()));
    }
}

bool MainWindow::settleOutsideChanges() {
    QStringList changed;
    for (const ini::PageFiles::Change& change : pageFiles_.changedOutside())
        if (change.sectionChanged) changed << qs(shownName(change.path, state_.themePath));
    // Only other sections changed: the write reads the file anew and keeps them.
    if (changed.isEmpty()) return true;
    if (!editedSinceApply_ && !isDirty()) {
        reloadFromDisk();  // nothing of the page is the user's: the other program's version stands
        return false;
    }
    const QString question =
        changed.join(", ") +
        " was changed by another program since this page was loaded.\n\n"
        "Yes: take the other program's version and reload the page (the changes on the page are dropped).\n"
        "No: write the page's values over it.";
    if (dialogs_.askYesNo(this, question)) {
        reloadFromDisk();
        return false;
    }
    return true;
}

void MainWindow::reloadFromDisk() {
    const std::string ownerFile = state_.ownerFile, section = state_.currentSection, element = state_.currentElement;
    const bool themeWideShown = themeTree_->isVisible();
    buildTrees();
    if (themeWideShown) showThemeWideTree();
    reselect(ownerFile, section, element, themeWideShown);
    setDirty(false);
    editedSinceApply_ = false;
    folderSnapshot_ = folderFiles(state_.themePath);
    pageFiles_.takeOwnChanges();
}

void MainWindow::watchThemeFolder() {
    if (!themeWatcher_) {
        themeWatcher_ = new QFileSystemWatcher(this);
        outsideChangeTimer_ = new QTimer(this);
        outsideChangeTimer_->setSingleShot(true);
        outsideChangeTimer_->setInterval(300);  // a checkout writes many files: one reload for them all
        connect(themeWatcher_, &QFileSystemWatcher::directoryChanged, outsideChangeTimer_, qOverload<>(&QTimer::start));
        connect(themeWatcher_, &QFileSystemWatcher::fileChanged, outsideChangeTimer_, qOverload<>(&QTimer::start));
        connect(outsideChangeTimer_, &QTimer::timeout, this, &MainWindow::themeChangedOutside);
    }
    if (watchedTheme_ != state_.themePath) {
        if (!themeWatcher_->directories().isEmpty()) themeWatcher_->removePaths(themeWatcher_->directories());
        watchedTheme_ = state_.themePath;
        if (!watchedTheme_.empty() && QDir(qs(watchedTheme_)).exists()) themeWatcher_->addPath(qs(watchedTheme_));
        folderSnapshot_ = folderFiles(state_.themePath);
        pageFiles_.takeOwnChanges();
    }
    // A replace puts a new file in place of the old: the page's files are watched again each time.
    if (!themeWatcher_->files().isEmpty()) themeWatcher_->removePaths(themeWatcher_->files());
    for (const std::string& path : pageFiles_.paths())
        if (QFile::exists(qs(path))) themeWatcher_->addPath(qs(path));
}

void MainWindow::themeChangedOutside() {
    if (watchedTheme_ != state_.themePath) return watchThemeFolder();
    // What the editor wrote itself is no change from outside.
    std::map<std::string, ini::PageFiles::OwnChange> own = pageFiles_.takeOwnChanges();
    std::map<std::string, ini::PageFiles::OwnChange> now = folderFiles(state_.themePath);
    bool outside = false;
    for (const auto& [path, times] : now) {
        auto before = folderSnapshot_.find(path);
        if (before != folderSnapshot_.end() && before->second == times) continue;
        auto ours = own.find(path);
        if (ours == own.end() || !(ours->second == times)) outside = true;
    }
    for (const auto& [path, times] : folderSnapshot_)
        if (!now.count(path) && !own.count(path)) outside = true;
    folderSnapshot_ = std::move(now);
    // While the page holds an edit, the apply asks instead.
    if (!outside || isDirty() || editedSinceApply_ || fillingPage_ > 0) {
        watchThemeFolder();
        return;
    }
    reloadFromDisk();
    watchThemeFolder();
}

}  // namespace kae::app
