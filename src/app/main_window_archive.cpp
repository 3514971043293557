// Theme archives: "Export theme..." packs the files the theme uses into a zip
// archive after showing what the check finds; "Open theme archive..." unpacks
// one safely into a folder the user chooses and opens the theme there.

#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include <filesystem>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/property_page.h"
#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/files/theme_jail.h"
#include "core/theme/icon_reference.h"
#include "core/theme/menu_file.h"
#include "core/theme/theme_check.h"
#include "core/files/theme_folder.h"
#include "core/theme/theme_pack.h"

namespace kae::app {

namespace {

// Both actions share one pattern: the page's pending edits are applied first, then the user is
// asked for paths, and only then is work handed to the theme functions. A cancelled dialog ends
// the action silently, while a UserError from checking, packing or unpacking is shown in a dialog.
// Exporting leaves the editor on the current theme; opening an archive moves it to the unpacked
// one.
const QString kArchiveFilter = "Theme archives (*.zip)";
// Caps the question's length: with 15 findings, 12 are listed and the last line reads "... and 3
// more".
constexpr size_t kFindingsShown = 12;

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The findings as the question before an export lists them.
QString findingsList(const std::vector<theme::Finding>& findings) {
    QString out;
    for (size_t i = 0; i < findings.size() && i < kFindingsShown; ++i) {
        const theme::Finding& f = findings[i];
        // Section and key are added only when present, so a finding about a whole file shows just
        // the file name, and a full one reads as file [section] key.
        std::string where = f.file + (f.section.empty() ? "" : " [" + f.section + "]") + (f.key.empty() ? "" : " " + f.key);
        out += qs(std::string(theme::severityName(f.severity)) + ": " + where + ": " + f.message) + "\n";
    }
    if (findings.size() > kFindingsShown) out += QString("... and %1 more\n").arg(findings.size() - kFindingsShown);
    return out;
}

// Expects the path of a file inside the theme folder: "/themes/Blue/x.ini" gives "Blue".
std::string themeFolderName(const std::string& themePath) {
    return std::filesystem::path(themePath).parent_path().filename().string();
}

}  // namespace

void MainWindow::buildArchiveButton(QHBoxLayout* row) {
    auto* b = new QToolButton(this);
    b->setObjectName("b_archive");
    b->setText(QStringLiteral("⇅"));
    b->setAccessibleName("Theme archive");
    b->setToolTip("Export the theme as an archive, or open a theme archive");
    // The button has no action of its own, so a plain click opens the menu at once.
    b->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(b);
    menu->setObjectName("archivemenu");
    QAction* exportAction = menu->addAction("Export theme...");
    exportAction->setObjectName("a_export");
    QAction* openAction = menu->addAction("Open theme archive...");
    openAction->setObjectName("a_openarchive");
    b->setMenu(menu);
    row->addWidget(b);
    connect(exportAction, &QAction::triggered, this, [this] { exportTheme(); });
    connect(openAction, &QAction::triggered, this, [this] { openThemeArchive(); });
}

void MainWindow::exportTheme() {
    // The check and the packing work from the theme's path, not from the page's controls, so edits
    // must be written first. If that fails, the export stops, the message having been shown
    // already.
    if (!applyIfDirty()) return;
    const std::string themePath = state_.themePath;
    try {
        const std::vector<theme::Finding> findings = theme::checkTheme(themePath, theme::iconSearchFolders(state_));
        if (!findings.empty()) {
            // Errors change only the wording of the question; the user may still export. Without
            // findings no question is asked.
            const bool errors = theme::hasErrors(findings);
            const QString question = (errors ? "The check finds errors the shell will stumble over:\n\n"
                                             : "The check finds warnings:\n\n") +
                                     findingsList(findings) +
                                     (errors ? "\nExport the theme anyway?" : "\nExport the theme?");
            if (!dialogs_.askYesNo(this, question)) return;
        }
        const QString proposed = QDir::homePath() + "/" + qs(themeFolderName(themePath)) + ".zip";
        const QString chosen = dialogs_.chooseSaveFile(this, "Export theme...", proposed, kArchiveFilter);
        if (chosen.isEmpty()) return;
        const std::string archive = theme::exportFileName(chosen.toStdString(), ".zip");
        // The same result drives the packing and the notice, so the count and the unused names
        // reported match what packTheme was given.
        const theme::ThemeFileUse files = theme::themeFileUse(themePath);
        {
            // The folder the user chose is the export's write root.
            const ini::ChosenFileFolder chosenFolder(archive);
            // The archive is packed completely before the replacement begins, so a failure while
            // packing leaves an existing file of that name untouched.
            ini::replaceFileAtomically(archive, theme::packTheme(themePath, files));
        }
        QString notice = QString("The theme was exported to %1 (%2 %3).")
                             .arg(qs(archive))
                             .arg(files.used.size())
                             .arg(files.used.size() == 1 ? "file" : "files");
        if (!files.unused.empty()) {
            notice += "\n\nLeft out as unused:";
            for (const std::string& name : files.unused) notice += "\n" + qs(name);
        }
        dialogs_.showNotice(this, notice);
    } catch (const UserError& e) {
        dialogs_.showError(this, qs(e.what()));
    }
}

void MainWindow::openThemeArchive() {
    if (!applyIfDirty()) return;
    const QString archive = dialogs_.chooseOpenFile(this, "Open theme archive...", QDir::homePath(), kArchiveFilter);
    if (archive.isEmpty()) return;
    // The themes folder the current theme lies in is the likely place.
    const QString parent = qs(std::filesystem::path(state_.themePath).parent_path().parent_path().string());
    // The dialog starts two levels above the theme's file: for "/themes/Blue/x.ini" that is
    // "/themes", which puts the new theme beside the current one.
    const QString folder = dialogs_.chooseFolder(this, "Unpack the theme into...", parent);
    if (folder.isEmpty()) return;
    // Declared outside the try block because the switch to the new theme happens after it, once
    // unpacking has succeeded.
    std::string made;
    try {
        made = theme::unpackThemeArchive(archive.toStdString(), folder.toStdString());
    } catch (const UserError& e) {
        dialogs_.showError(this, qs(e.what()));
        return;
    }
    // Whether the theme can be written was settled for the previous one, so it is checked again,
    // but only if the new theme was taken on.
    if (pageServices().takeOnTheme(made)) checkThemeWritable();
}

}  // namespace kae::app
