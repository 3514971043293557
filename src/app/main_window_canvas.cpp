// The desktop canvas in the main window: shown beside the notebook by
// b_canvas or F4 (remembered in the registry), following the node on the
// page, choosing nodes for clicks on it and making its drags into edits of
// the position panel, applied as one step each.

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>

#include "app/desktop_canvas.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/property_page.h"
#include "core/error.h"
#include "core/i18n/charset.h"
#include "core/i18n/language.h"
#include "core/theme/catalogue.h"
#include "core/theme/icon_reference.h"
#include "core/theme/object_menu.h"
#include "core/theme/program_settings.h"
#include "core/theme/theme_files.h"

namespace kae::app {

void MainWindow::buildCanvas(QHBoxLayout* outer, QHBoxLayout* buttons) {
    canvas_ = new DesktopCanvas(this);
    canvas_->hide();
    canvas_->setClockSource(&previewTick_);
    outer->addWidget(canvas_, 2);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        canvas_->setScreenSize({screen->size().width(), screen->size().height()});
    connect(canvas_, &DesktopCanvas::objectChosen, this, [this](const QString& s) { chooseFromCanvas(s); });
    connect(canvas_, &DesktopCanvas::editRequested, this,
            [this](const QString& s, const theme::PositionEdit& edit) { editFromCanvas(s, edit); });

    canvasButton_ = new QToolButton(this);
    canvasButton_->setObjectName("b_canvas");
    canvasButton_->setCheckable(true);
    canvasButton_->setText("Canvas");
    canvasButton_->setToolTip("Show/Hide the desktop canvas (F4)");
    canvasButton_->setAccessibleName("Desktop canvas");
    connect(canvasButton_, &QToolButton::toggled, this, [this](bool on) { setCanvasShown(on); });
    buttons->insertWidget(1, canvasButton_);
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, [this] { setCanvasShown(!canvasShown()); });
}

int MainWindow::canvasRoom(int without) {
    QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    int available = shownOn ? shownOn->availableGeometry().width() : without + kCanvasWidth;
    // The window's frame stands on the screen too.
    if (isWindow() && isVisible()) available -= frameGeometry().width() - geometry().width();
    const int room = std::clamp(available - without, 0, kCanvasWidth);
    canvas_->setMinimumWidth(std::max(0, room - 6));  // the layout's spacing
    return room;
}

bool MainWindow::canvasShown() const { return canvasButton_->isChecked(); }

void MainWindow::setCanvasShown(bool shown) {
    if (canvasButton_->isChecked() != shown) {
        canvasButton_->setChecked(shown);  // comes back here through toggled
        return;
    }
    if (canvas_->isHidden() != shown) return;
    canvasFollowPage();
    canvas_->setVisible(shown);
    setFullLayout(isFullLayout());  // the window's width takes the canvas in or out
    try {
        theme::storeSettingBool(theme::setting::CanvasShown, shown);
    } catch (const UserError& e) {
        dialogs_.showError(this, QString::fromStdString(e.what()));
    }
}

void MainWindow::canvasFollowPage() {
    if (!canvas_) return;
    canvas_->setThemePath(state_.themePath);
    canvas_->setIconFolders(theme::iconSearchFolders(state_));
    canvas_->setCodePage(i18n::codePageForLanguage(i18n::languageName(state_.language)));
    // Objects and desktops name their file; theme-wide elements of desktop0.ini
    // (taskbar, tray) are outlined on it; other pages keep the desktop shown.
    // The taskbar and tray stand on every desktop: the one shown stays.
    if (state_.currentElement == "taskbar" || state_.currentElement == "systray") {
        const std::string& shown = canvas_->fileBase();
        canvas_->showFile(shown.rfind("desktop", 0) == 0 ? shown : "desktop0", state_.currentSection);
        return;
    }
    std::string file = state_.ownerFile;
    if (file.empty() || !std::filesystem::is_regular_file(theme::objectFilePath(state_.themePath, file))) {
        if (canvas_->fileBase().empty()) file = "desktop0";
        else file = canvas_->fileBase();
        canvas_->showFile(file, {});
        return;
    }
    canvas_->showFile(file, state_.currentSection == file ? std::string() : state_.currentSection);
}

void MainWindow::chooseFromCanvas(const QString& section) {
    const std::string wanted = section.toStdString();
    const std::string file = canvas_->fileBase();
    // The taskbar, tray and clock are nodes of the theme-wide tree.
    if (wanted == "taskbar" || wanted == "tray" || wanted == "clock") {
        int image = wanted == "taskbar" ? theme::image::Taskbar
                    : wanted == "tray"  ? theme::image::Tray
                                        : theme::image::Clock;
        for (QTreeWidgetItemIterator it(themeTree_); *it; ++it) {
            int index = (*it)->data(0, kNodeIndexRole).toInt();
            if (index >= 0 && index < int(trees_.themeWide.nodes.size()) &&
                trees_.themeWide.nodes[size_t(index)].image == image) {
                showThemeWideTree();
                makeCurrent(themeTree_, *it);
                return;
            }
        }
        return;
    }
    const auto& nodes = trees_.objects.nodes;
    auto choose = [&](int i) {
        showObjectTree();
        for (QTreeWidgetItemIterator it(objectTree_); *it; ++it)
            if ((*it)->data(0, kNodeIndexRole).toInt() == i) return makeCurrent(objectTree_, *it);
    };
    for (int i = 0; i < int(nodes.size()); ++i) {
        if (nodes[size_t(i)].depth != 1 || nodes[size_t(i)].text != wanted) continue;
        if (theme::ownerOfNode(nodes, i) == file) return choose(i);
    }
    // Analog clocks are listed apart from the objects of desktop0.ini.
    if (file != "desktop0") return;
    for (int i = 0; i < int(nodes.size()); ++i)
        if (nodes[size_t(i)].image == theme::image::AnalogClock && nodes[size_t(i)].text == wanted) return choose(i);
}

void MainWindow::editFromCanvas(const QString& section, const theme::PositionEdit& edit) {
    if (section.toStdString() != state_.currentSection) return;  // only the object on the page is edited
    if (!applyIfDirty()) return;                                 // its own edits first, as a step of their own
    QWidget* shown = page(activePage());
    if (!shown) return;
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"E_left", &edit.x}, {"E_top", &edit.y}, {"E_width", &edit.width}, {"E_height", &edit.height}};
    bool set = false;
    for (const auto& [name, value] : fields) {
        if (!*value) continue;
        auto* field = shown->findChild<QLineEdit*>(name);
        if (!field || !field->isEnabled()) continue;
        field->setText(QString::fromStdString(**value));
        set = true;
    }
    if (set) applyShowingErrors();  // the apply redraws the canvas
}

}  // namespace kae::app
