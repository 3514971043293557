// The main window: start modes, layouts, trees and the context menu,
// driven through the real widgets by their names.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>

#include "app/main_window.h"
#include "core/ini/registry.h"
#include "core/theme/command_line.h"
#include "core/theme/startup.h"
#include "scripted_dialogs.h"

using kae::app::MainWindow;

// Starts a real MainWindow on a small theme in a temporary folder and checks its widgets, the
// editor state and the registry file. initTestCase writes the theme once and all tests share it,
// so a test that changed those files would affect the ones after it. The registry file is removed
// before each test, so a saved layout or language reaches only later starts within the same test.
// Each test calls start, looks widgets up through child by object name, and acts through clicks,
// keys or direct window calls.
class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Has no trailing slash, so write adds one; the state's themePath is expected to end in one.
    QString theme_;
    QString registry_;

    void write(const QString& name, const char* text) {
        // Binary mode keeps the "\r\n" of the literals as written on every platform.
        std::ofstream out((theme_ + "/" + name).toStdString(), std::ios::binary);
        out << text;
    }

    // The window is declared last so that it is destroyed first, while the state and dialogs
    // handed to it still exist.
    struct Editor {
        kae::EditorState state;
        kae::test::ScriptedDialogs dialogs;
        std::unique_ptr<MainWindow> window;
    };

    // Takes the theme path and three numbers, as on the command line, and runs them through the
    // parser and the start plan. The Editor lives on the heap, so the state and dialogs keep their
    // addresses when the returned pointer is moved.
    std::unique_ptr<Editor> start(QStringList args) {
        auto editor = std::make_unique<Editor>();
        std::vector<std::string> arguments;
        for (const QString& a : args) arguments.push_back(a.toStdString());
        editor->state.programPath = KAE_SOURCE_DIR "/data/";
        auto plan = kae::theme::planStart(kae::theme::parseCommandLine(arguments), "", "/", editor->state);
        editor->window = std::make_unique<MainWindow>(editor->state, editor->dialogs, plan);
        // Without show, isVisible would be false for every child widget, and the visibility checks
        // would mean nothing.
        editor->window->show();
        return editor;
    }

    template <class T>
    static T* child(QWidget* w, const char* name) {
        // Finds hidden widgets too, at any depth, but only if both name and type match. A miss
        // ends the whole run, so callers use the result without a null check.
        T* found = w->findChild<T*>(name);
        if (!found) qFatal("no control %s", name);
        return found;
    }

    static QString selectedText(QTreeWidget* tree) {
        return tree->currentItem() ? tree->currentItem()->text(0) : QString();
    }

private slots:
    void initTestCase() {
        theme_ = dir_.path() + "/My Theme";
        QDir().mkpath(theme_);
        registry_ = dir_.path() + "/registry.reg";
        // Must be set before the first window starts, so that settings go to the temporary file.
        qputenv("VARNISK_REGISTRY", registry_.toUtf8());
        // The order of the sections matters: the start tests count objects from button_1 as 0,
        // which makes text_1 number 2, and the keyboard test steps down the same order.
        write("desktop0.ini",
              "[desktop0]\r\ntype=0\r\n[button_1]\r\ntype=1\r\n[picture_1]\r\ntype=3\r\n[text_1]\r\ntype=18\r\n"
              "[taskbar]\r\ntype=11\r\n[aclock_1]\r\ntype=27\r\n[aclock_2]\r\ntype=27\r\n");
        write("desktop1.ini", "[desktop1]\r\ntype=0\r\n[button_1]\r\ntype=1\r\n[picture_1]\r\ntype=3\r\n");
        write("form3.ini", "[form3]\r\ntype=10\r\n[button_1]\r\ntype=1\r\n");
        write("tools.mnu", "[menu]\r\n");
    }

    // Qt Test calls this before each test function, not before each start.
    void init() { QFile::remove(registry_); }

    void normalStartSelectsTheRequestedObject() {
        // A space in the path is passed as '#', so "My Theme" arrives as "My#Theme" and themePath
        // must come back with the space.
        QString shellPath = QString(theme_).replace(' ', '#');
        auto e = start({shellPath, "1003", "0", "0"});
        auto* tree = child<QTreeWidget>(e->window.get(), "tv_objects");
        QCOMPARE(e->state.themePath, (theme_ + "/").toStdString());
        QCOMPARE(selectedText(tree), QString("form3"));
        QVERIFY(tree->isVisible());
        QCOMPARE(e->window->width(), MainWindow::kFullWidth);
        QCOMPARE(e->window->windowTitle(), QString("Properties"));

        e = start({theme_, "0", "2", "0"});
        // The assignment above destroyed the first window, so the old tree pointer is dangling and
        // has to be fetched again.
        tree = child<QTreeWidget>(e->window.get(), "tv_objects");
        QCOMPARE(selectedText(tree), QString("text_1"));
        QCOMPARE(e->state.currentSection, std::string("text_1"));
        QCOMPARE(e->state.ownerFile, std::string("desktop0"));
        QVERIFY(child<QLabel>(e->window.get(), "l_header")->text().contains(":  \"text_1\""));
    }

    void compactStartModeOpensOnePage() {
        auto e = start({theme_, "0", "0", "3"});
        QCOMPARE(e->window->activePage(), QString("taskbar"));
        QCOMPARE(e->state.currentElement, std::string("systray"));
        QCOMPARE(e->window->width(), MainWindow::kCompactWidth);
        QVERIFY(!child<QTreeWidget>(e->window.get(), "tv_objects")->isVisible());
        QVERIFY(!child<QTreeWidget>(e->window.get(), "tv_themewide")->isVisible());
        QVERIFY(!child<QToolButton>(e->window.get(), "but_kaesize")->isVisible());
        QCOMPARE(child<QPushButton>(e->window.get(), "b_close")->text(), QString("Ok"));
        auto* themeWide = child<QTreeWidget>(e->window.get(), "tv_themewide");
        // The current row is set even though this tree is hidden in compact mode.
        QCOMPARE(themeWide->indexOfTopLevelItem(themeWide->currentItem()), 2);  // the tray
        e->window->close();
        // The tree-size button was hidden: the layout setting stays unwritten.
        QVERIFY(!kae::ini::Registry(registry_.toStdString()).hasValue("kaesize"));
    }

    void analogClockMode() {
        // 1001 selects the second of the two clocks in desktop0.
        auto e = start({theme_, "0", "0", "1001"});
        QCOMPARE(selectedText(child<QTreeWidget>(e->window.get(), "tv_objects")), QString("aclock_2"));
        QCOMPARE(e->window->activePage(), QString("aclock"));
    }

    void layoutToggleAndItsSetting() {
        auto e = start({theme_, "0", "0", "0"});
        QTest::mouseClick(child<QToolButton>(e->window.get(), "but_kaesize"), Qt::LeftButton);
        QCOMPARE(e->window->width(), MainWindow::kCompactWidth);
        QVERIFY(!child<QPushButton>(e->window.get(), "b_redraw")->isVisible());
        // The layout setting is read back only after close.
        e->window->close();
        QCOMPARE(kae::ini::Registry(registry_.toStdString()).readString("kaesize"), std::string("small"));

        // init does not run between these two starts, so the "small" just stored is still there.
        e = start({theme_, "0", "0", "0"});  // "small" starts compact
        QCOMPARE(e->window->width(), MainWindow::kCompactWidth);
        QTest::mouseClick(child<QToolButton>(e->window.get(), "but_kaesize"), Qt::LeftButton);
        QCOMPARE(e->window->width(), MainWindow::kFullWidth);
        QCOMPARE(child<QPushButton>(e->window.get(), "b_close")->text(), QString("Close"));
        e->window->close();
        QCOMPARE(kae::ini::Registry(registry_.toStdString()).readString("kaesize"), std::string("big"));
    }

    void treeSwitchButtons() {
        auto e = start({theme_, "0", "0", "0"});
        auto* objects = child<QTreeWidget>(e->window.get(), "tv_objects");
        auto* themeWide = child<QTreeWidget>(e->window.get(), "tv_themewide");
        QCOMPARE(themeWide->topLevelItemCount(), 9);
        QTest::mouseClick(child<QToolButton>(e->window.get(), "b_themetree"), Qt::LeftButton);
        QVERIFY(themeWide->isVisible() && !objects->isVisible());
        QVERIFY(!child<QToolButton>(e->window.get(), "b_new")->isVisible());
        QTest::mouseClick(child<QToolButton>(e->window.get(), "b_objecttree"), Qt::LeftButton);
        QVERIFY(objects->isVisible() && !themeWide->isVisible());
        // Showing one tree must also release the other tree's button.
        QVERIFY(!child<QToolButton>(e->window.get(), "b_themetree")->isChecked());
    }

    void keyboardLoadsNodes() {
        auto e = start({theme_, "0", "0", "0"});
        auto* tree = child<QTreeWidget>(e->window.get(), "tv_objects");
        tree->setFocus();
        // The start arguments select desktop0, so the first Down reaches button_1.
        QTest::keyClick(tree, Qt::Key_Down);  // press and release: the release loads
        QCOMPARE(e->state.currentSection, std::string("button_1"));
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(e->state.currentSection, std::string("picture_1"));
    }

    void languageChange() {
        QTemporaryDir overlay;
        auto e = start({theme_, "0", "0", "0"});
        // The overlay is set after the window was built, so the texts are applied again before
        // anything is compared.
        e->state.overlayPath = (overlay.path() + "/").toStdString();
        e->window->applyTexts();
        auto* themeWide = child<QTreeWidget>(e->window.get(), "tv_themewide");
        QCOMPARE(themeWide->topLevelItem(3)->text(0), QString("Taskbar"));
        e->window->changeLanguage("German");
        QCOMPARE(e->state.language, std::string("German"));
        QCOMPARE(e->state.reloadLevel, 2);
        QVERIFY(e->window->isDirty());
        QCOMPARE(child<QPushButton>(e->window.get(), "b_close")->text(), QString::fromUtf8("Schließen"));
        // The same tree pointer still serves: the items are found at their old positions with new
        // texts.
        QCOMPARE(themeWide->topLevelItem(3)->text(0), QString("Taskleiste"));
        QCOMPARE(themeWide->topLevelItem(0)->text(0), QString("Programmeinstellungen"));
        // Opened after the change and without an apply or close, so the language must already be
        // stored.
        kae::ini::Registry registry(registry_.toStdString());
        QCOMPARE(registry.readString("language"), std::string("German"));
        QCOMPARE(registry.readString("mmenu"), std::string("German.mnu"));
    }

    void contextMenuRules() {
        auto e = start({theme_, "0", "0", "0"});
        QMenu* menu = e->window->objectMenu();
        // Reads the action's own flag, so the menu need not be popped up.
        auto visible = [&](const char* name) {
            for (QAction* a : menu->actions())
                if (a->objectName() == name) return a->isVisible();
            qFatal("no item %s", name);
        };
        // Rows count the desktop itself: 0 is desktop0, 1 button_1, 2 picture_1.
        e->window->prepareObjectMenu(1);  // button_1, first object of desktop0
        QVERIFY(!visible("om_up") && visible("om_down") && visible("om_rename"));
        e->window->prepareObjectMenu(0);  // the first desktop
        QVERIFY(!visible("om_delete") && !visible("om_copy") && visible("om_paste"));
        // clipboard() gives access to the window's own entry, so this assignment stands in for a
        // copy made through the menu.
        e->window->clipboard() = {2, "desktop0", "button_1"};
        e->window->prepareObjectMenu(2);
        for (QAction* a : menu->actions())
            if (a->objectName() == "om_paste") {
                QVERIFY(a->isEnabled());
                // Only the ending is compared, which names the source as file and section.
                QVERIFY(a->text().endsWith("  (desktop0.button_1)"));
            }
    }
};

// Supplies main with the application object the widgets need; the moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
