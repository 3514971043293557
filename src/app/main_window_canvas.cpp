// The desktop canvas in the main window: shown beside the notebook by
// b_canvas or F4 (remembered in the registry), following the node on the
// page, choosing nodes for clicks on it and making its drags into edits of
// the position panel, applied as one step each.

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QRegularExpression>
#include <QTreeWidgetItemIterator>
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
#include "core/text/charset.h"
#include "core/i18n/language.h"
#include "core/files/change_journal.h"
#include "core/ini/ini_file.h"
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
    connect(canvas_, &DesktopCanvas::editsRequested, this,
            [this](const std::vector<CanvasEdit>& edits) { editsFromCanvas(edits); });
    connect(canvas_, &DesktopCanvas::chosenChanged, this, [this](const QStringList& s) { showChosen(s); });
    connect(canvas_, &DesktopCanvas::copyRequested, this, [this] { copyFromCanvas(); });
    connect(canvas_, &DesktopCanvas::pasteRequested, this, [this] { pasteFromCanvas(false); });
    connect(canvas_, &DesktopCanvas::duplicateRequested, this, [this] {
        copyFromCanvas();
        pasteFromCanvas(true);
    });
    // Several objects are chosen in the object tree as on the canvas.
    objectTree_->setSelectionMode(QAbstractItemView::ExtendedSelection);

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
    if (!canvas_ || arranging_) return;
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

int MainWindow::canvasNode(const std::string& section) const {
    const auto& nodes = trees_.objects.nodes;
    const std::string& file = canvas_->fileBase();
    for (int i = 0; i < int(nodes.size()); ++i)
        if (nodes[size_t(i)].depth == 1 && nodes[size_t(i)].text == section && theme::ownerOfNode(nodes, i) == file)
            return i;
    // Analog clocks are listed apart from the objects of desktop0.ini.
    if (file == "desktop0")
        for (int i = 0; i < int(nodes.size()); ++i)
            if (nodes[size_t(i)].image == theme::image::AnalogClock && nodes[size_t(i)].text == section) return i;
    return -1;
}

void MainWindow::showChosen(const QStringList& sections) {
    static const QRegularExpression kCount(QStringLiteral("   \\(\\d+ objects chosen\\)$"));
    QString header = header_->text().remove(kCount);
    if (sections.size() > 1) header += QString("   (%1 objects chosen)").arg(sections.size());
    header_->setText(header);
    markMixedControls(sections);
    QuietTrees quiet(*this);
    objectTree_->clearSelection();
    for (const QString& s : sections) {
        const int index = canvasNode(s.toStdString());
        for (QTreeWidgetItemIterator it(objectTree_); *it && index >= 0; ++it)
            if ((*it)->data(0, kNodeIndexRole).toInt() == index) (*it)->setSelected(true);
    }
}

void MainWindow::clearMixedMarks() {
    for (const QMetaObject::Connection& c : mixedEnds_) disconnect(c);
    mixedEnds_.clear();
    for (const QPointer<QWidget>& w : mixedControls_) {
        if (!w) continue;
        w->setProperty("mixed", false);
        w->setStyleSheet({});
        w->setAccessibleDescription({});
    }
    mixedControls_.clear();
}

void MainWindow::markMixedControls(const QStringList& sections) {
    clearMixedMarks();
    PropertyPage* shown = page(activePage());
    if (!shown || sections.size() < 2 || state_.currentSection.empty()) return;
    const ini::IniFile file(theme::objectFilePath(state_.themePath, state_.ownerFile));
    const std::string& section = state_.currentSection;
    const std::string type = file.readString(section, "type");
    for (const auto& [key, control] : shown->controlsOfKeys(section)) {
        const std::optional<std::string> here = file.value(section, key);
        bool mixed = false;
        for (const QString& s : sections) {
            const std::string other = s.toStdString();
            if (other == section || file.readString(other, "type") != type) continue;  // the page's kind only
            mixed = mixed || file.value(other, key) != here;
        }
        if (!mixed) continue;
        // The value of the object on the page stays shown (and is what an apply
        // leaves): the mark says the others differ, until the control is changed.
        control->setProperty("mixed", true);
        control->setStyleSheet(QStringLiteral("background-color: #fff1bf;"));
        control->setAccessibleDescription(QStringLiteral("mixed: the chosen objects hold different values"));
        mixedControls_ << control;
        auto end = [this, w = QPointer<QWidget>(control)] {
            if (!w || !w->property("mixed").toBool()) return;
            w->setProperty("mixed", false);
            w->setStyleSheet({});
            w->setAccessibleDescription({});
        };
        // Every change ends it, typed or made through the accessibility interface;
        // loads clear the marks before they fill the page.
        if (auto* e = qobject_cast<QLineEdit*>(control)) mixedEnds_ << connect(e, &QLineEdit::textChanged, this, end);
        else if (auto* b = qobject_cast<QAbstractButton*>(control))
            mixedEnds_ << connect(b, &QAbstractButton::toggled, this, end);
        else if (auto* n = qobject_cast<QSpinBox*>(control))
            mixedEnds_ << connect(n, &QSpinBox::valueChanged, this, end);
        else if (auto* d = qobject_cast<QAbstractSlider*>(control))
            mixedEnds_ << connect(d, &QAbstractSlider::valueChanged, this, end);
        else if (auto* c = qobject_cast<QComboBox*>(control))
            mixedEnds_ << connect(c, &QComboBox::currentIndexChanged, this, end);
    }
}

void MainWindow::chosenFromTree() {
    if (!canvas_ || state_.currentSection.empty()) return;
    std::vector<std::string> sections{state_.currentSection};
    const auto& nodes = trees_.objects.nodes;
    for (QTreeWidgetItemIterator it(objectTree_, QTreeWidgetItemIterator::Selected); *it; ++it) {
        const int i = (*it)->data(0, kNodeIndexRole).toInt();
        if (i < 0 || i >= int(nodes.size())) continue;
        if (canvasNode(nodes[size_t(i)].text) == i) sections.push_back(nodes[size_t(i)].text);
    }
    canvas_->setChosen(sections);
}

MainWindow::SectionKeys MainWindow::chosenKeysOnPage() const {
    if (!canvas_ || arranging_ || canvas_->chosen().size() < 2 || canvas_->selected() != state_.currentSection ||
        canvas_->fileBase() != state_.ownerFile)
        return {};
    const ini::IniFile file(theme::objectFilePath(state_.themePath, state_.ownerFile));
    SectionKeys keys;
    for (const std::string& key : file.keys(state_.currentSection))
        keys.emplace_back(key, file.value(state_.currentSection, key).value_or(""));
    return keys;
}

void MainWindow::writeChangedKeysIntoChosen(const SectionKeys& before) {
    if (before.empty()) return;
    const std::string path = theme::objectFilePath(state_.themePath, state_.ownerFile);
    ini::IniFile file(path);
    const std::string& section = state_.currentSection;
    // The keys the apply changed, and only those: an apply writes a key the
    // section lacked only when the user set it.
    SectionKeys changed;
    for (const std::string& key : file.keys(section)) {
        const std::optional<std::string> now = file.value(section, key);
        auto was = std::find_if(before.begin(), before.end(), [&](const auto& kv) { return kv.first == key; });
        if (now && (was == before.end() || was->second != *now)) changed.emplace_back(key, *now);
    }
    if (changed.empty()) return;
    const std::string type = file.readString(section, "type");
    ini::update(path, [&](ini::IniFile& f) {
        for (const std::string& other : canvas_->chosen()) {
            if (other == section || f.readString(other, "type") != type) continue;  // the same kind only
            for (const auto& [key, value] : changed) f.writeString(other, key, value);
        }
    });
}

void MainWindow::copyFromCanvas() {
    canvasClipboard_.clear();
    for (const std::string& section : canvas_->chosen())
        if (const int index = canvasNode(section); index >= 0)
            canvasClipboard_.push_back(theme::copyNode(trees_.objects.nodes, index));
}

void MainWindow::pasteFromCanvas(bool offsetByGrid) {
    const int target = operatedNode();
    if (canvasClipboard_.empty() || target < 0 || !applyIfDirty()) return;
    const std::vector<theme::TreeNode> nodes = trees_.objects.nodes;
    std::vector<theme::PastedNode> pasted;
    // One step: the copies, and for a duplicate their moves by the grid.
    ini::JournalStepScope step("paste of " + std::to_string(canvasClipboard_.size()) + " objects");
    try {
        // Each copy goes just before the object on the page, as a paste in the tree does.
        for (const theme::ObjectClipboard& copied : canvasClipboard_)
            if (std::optional<theme::PastedNode> p = theme::pasteNode(state_.themePath, nodes, target, copied))
                pasted.push_back(*p);
        if (!pasted.empty()) ini::changeJournal().markObjectsChanged();
    } catch (const UserError& e) {
        dialogs_.showError(this, QString::fromStdString(e.what()));
    }
    if (pasted.empty()) return;
    if (state_.reloadLevel == 0) state_.reloadLevel = 1;
    if (pasted.front().owner != pasted.front().section) state_.currentFile = pasted.front().owner + ".ini";
    rebuildAndSelect(pasted.front().owner, pasted.front().section);
    std::vector<std::string> copies;
    for (const theme::PastedNode& p : pasted) copies.push_back(p.section);
    canvas_->setChosen(copies);
    if (!offsetByGrid) return;
    const int grid = std::max(1, canvas_->drawing().grid);
    std::vector<CanvasEdit> moves;
    for (const std::string& section : canvas_->chosen())
        for (const theme::PlacedObject& o : canvas_->drawing().objects)
            if (o.geometry.section == section) {
                theme::PositionEdit edit = theme::moveEdit(o, grid, grid, 1, false);
                if (!edit.empty()) moves.push_back({section, edit});
            }
    editsFromCanvas(moves);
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
    const int index = canvasNode(wanted);
    if (index < 0) return;
    showObjectTree();
    for (QTreeWidgetItemIterator it(objectTree_); *it; ++it)
        if ((*it)->data(0, kNodeIndexRole).toInt() == index) return makeCurrent(objectTree_, *it);
}

void MainWindow::editFromCanvas(const QString& section, const theme::PositionEdit& edit) {
    if (section.toStdString() != state_.currentSection) return;  // only the object on the page is edited
    if (!applyIfDirty()) return;                                 // its own edits first, as a step of their own
    if (typePosition(edit)) applyShowingErrors();                // the apply redraws the canvas
}

bool MainWindow::typePosition(const theme::PositionEdit& edit) {
    QWidget* shown = page(activePage());
    if (!shown) return false;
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
    return set;
}

void MainWindow::editsFromCanvas(const std::vector<CanvasEdit>& edits) {
    if (edits.empty() || !applyIfDirty()) return;  // the page's own edits first, as a step of their own
    const std::string onPage = state_.currentSection;
    const std::vector<std::string> chosen = canvas_->chosen();
    {
        // Each object is loaded into its page, its new place typed in and the
        // page applied: what typing the same places would write, as one step.
        ini::JournalStepScope step("arrangement of " + std::to_string(edits.size()) + " objects in " +
                                   canvas_->fileBase() + ".ini");
        arranging_ = true;
        try {
            for (const CanvasEdit& e : edits) {
                const int index = canvasNode(e.section);
                if (index < 0) continue;
                loadObjectNode(index);
                if (typePosition(e.edit)) applyPage();
            }
        } catch (const UserError& e) {
            dialogs_.showError(this, QString::fromStdString(e.what()));
        }
        arranging_ = false;
    }
    // Back to the object on the page, the others still chosen with it.
    if (const int index = canvasNode(onPage); index >= 0) loadObjectNode(index);
    canvas_->setChosen(chosen);
    QStringList names;
    for (const std::string& s : canvas_->chosen()) names << QString::fromStdString(s);
    showChosen(names);
}

}  // namespace kae::app
