#pragma once
// One editor on a theme folder of its own, offscreen, with dialogs answered
// by script: the tests of the property pages drive it by control names.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/property_page.h"
#include "app/pages/page_registry.h"
#include "core/ini/ini_file.h"
#include "core/theme/command_line.h"
#include "core/theme/startup.h"
#include "scripted_dialogs.h"

namespace kae::test {

class PageEditor {
    QTemporaryDir dir_;  // first made, last removed
    std::string theme_;

public:
    // A theme whose desktop0.ini holds "[desktop0]" and then `sections`; the
    // registry is a file of the test's own folder. `shell` is the link the
    // window tells the shell through (null: one on the session bus).
    explicit PageEditor(const std::string& sections, ShellLink* shell = nullptr) {
        makeFolders();
        writeFile("desktop0.ini", "[desktop0]\r\ntype=0\r\n" + sections);
        start(shell);
    }
    // A copy of the theme in `folder` (its files, not its sub-folders).
    struct CopyOf {
        std::filesystem::path folder;
    };
    explicit PageEditor(const CopyOf& theme, ShellLink* shell = nullptr) {
        makeFolders();
        for (const auto& entry : std::filesystem::directory_iterator(theme.folder))
            if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), theme_ + entry.path().filename().string());
        start(shell);
    }

private:
    void makeFolders() {
        theme_ = dir_.path().toStdString() + "/theme/";
        std::filesystem::create_directories(theme_);
        std::filesystem::create_directories(outside());
        qputenv("VARNISK_REGISTRY", (dir_.path() + "/registry.reg").toUtf8());
    }
    void start(ShellLink* shell) {
        state.programPath = KAE_SOURCE_DIR "/data/";
        // What the editor writes beside itself lands in the test's folder, never in the source tree.
        state.overlayPath = dir_.path().toStdString() + "/overlay/";
        theme::StartPlan plan =
            theme::planStart(theme::parseCommandLine({theme_, "0", "0", "0"}), "", "/", state);
        window = std::make_unique<app::MainWindow>(state, dialogs, plan, shell);
        app::registerPages(*window);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) qWarning("the editor window is not active");
    }

public:
    // Clicks the node of the object tree that reads `text`.
    void choose(const char* text) {
        for (QTreeWidget* tree : window->findChildren<QTreeWidget*>())
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->text(0) == text) {
                    tree->scrollToItem(*it);
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
                    return;
                }
        qFatal("no node %s", text);
    }

    // Shows the theme-wide tree and clicks its node of kind `image`.
    void chooseThemeWide(int image) {
        control<QToolButton>("b_themetree")->click();
        auto* tree = control<QTreeWidget>("tv_themewide");
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            int index = (*it)->data(0, app::MainWindow::kNodeIndexRole).toInt();
            if (window->trees().themeWide.nodes[size_t(index)].image != image) continue;
            tree->scrollToItem(*it);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
            return;
        }
        qFatal("no theme-wide node of kind %d", image);
    }

    // A control of the page on show (pages share names such as "E_width"),
    // else of the whole window.
    template <class T = QLineEdit>
    T* control(const char* name) const {
        T* w = nullptr;
        if (QWidget* shown = window->page(window->activePage())) w = shown->findChild<T*>(name);
        if (!w) w = window->findChild<T*>(name);
        if (!w) qFatal("no control %s", name);
        return w;
    }
    // Types into a field as the user does, then leaves it.
    void type(const char* name, const QString& text) const {
        auto* e = control(name);
        e->setFocus();
        e->selectAll();
        if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
        else QTest::keyClicks(e, text);
        e->clearFocus();
    }

    // The theme folder (ending in '/'), and a folder outside it.
    const std::string& theme() const { return theme_; }
    std::string outside() const { return dir_.path().toStdString() + "/elsewhere/"; }

    void writeFile(const std::string& name, const std::string& bytes) const { writeAt(theme_ + name, bytes); }
    static void writeAt(const std::string& path, const std::vector<uint8_t>& bytes) {
        writeAt(path, std::string(bytes.begin(), bytes.end()));
    }
    static void writeAt(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string readAt(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The keys of a section in file order, each as key=value.
    QStringList keyLines(const char* section, const char* file = "desktop0.ini") const {
        ini::IniFile ini(theme_ + file);
        QStringList lines;
        for (const std::string& key : ini.keys(section))
            lines << QString::fromStdString(key + "=" + ini.readString(section, key, ""));
        return lines;
    }
    std::string value(const char* section, const char* key, const char* file = "desktop0.ini") const {
        return ini::IniFile(theme_ + file).readString(section, key, "<absent>");
    }

    EditorState state;
    ScriptedDialogs dialogs;
    std::unique_ptr<app::MainWindow> window;
};

// The controls of a page that take the keyboard focus but that a screen
// reader could not name: no accessible name, no caption label, no text.
inline QStringList unnamedControls(QWidget* page) {
    QStringList unnamed;
    QList<QLabel*> labels = page->findChildren<QLabel*>();
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(page) || !w->accessibleName().isEmpty()) continue;
        if (qobject_cast<QLabel*>(w)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) continue;
        bool captioned = std::any_of(labels.begin(), labels.end(), [w](QLabel* l) { return l->buddy() == w; });
        if (!captioned) unnamed << w->objectName() + " (" + w->metaObject()->className() + ")";
    }
    return unnamed;
}

// The focusable, shown and enabled controls of a page that the focus chain
// from `first` does not come round to.
inline QStringList outsideTheFocusChain(QWidget* page, QWidget* first) {
    QSet<QWidget*> reached;
    QWidget* at = first;
    do {
        reached << at;
        at = at->nextInFocusChain();
    } while (at != first);
    QStringList missed;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(page) && w->isEnabled() && !reached.contains(w))
            missed << w->objectName();
    return missed;
}

}  // namespace kae::test
