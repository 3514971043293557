// The panel page through the real main window, offscreen: the visibility of
// the system elements, the reserved work area with the screen's strips as
// defaults, the theme's position, the start and close commands, and what the
// shell is asked to reload.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

#include "app/pages/panel_page.h"
#include "core/theme/catalogue.h"
#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

// A screen of 1024 x 768 whose panels take 24 pixels at the top, 24 at the
// right and 28 at the bottom.
void useTestScreen(PageEditor& e) {
    e.state.screen = {0, 0, 1024, 768};
    e.state.workArea = {0, 24, 1000, 740};
}

void openPanel(PageEditor& e) {
    e.chooseThemeWide(kae::theme::image::Panel);
    QCOMPARE(e.window->activePage(), QString("syspad"));
}

QString text(const PageEditor& e, const char* name) { return e.control(name)->text(); }
bool checked(const PageEditor& e, const char* name) { return e.control<QAbstractButton>(name)->isChecked(); }

}  // namespace

class PanelPageTest : public QObject {
    Q_OBJECT

private slots:
    // A theme without panel keys shows the screen's strips and the defaults;
    // applying writes every key, the visibility keys into their own sections.
    void aThemeWithoutKeysWritesThemInOrder() {
        PageEditor e("");
        useTestScreen(e);
        openPanel(e);
        QCOMPARE(QStringList({text(e, "e_top_wa"), text(e, "e_left_wa"), text(e, "e_width_wa"), text(e, "e_height_wa")}),
                 QStringList({"24", "0", "24", "28"}));
        for (const char* box : {"cbox1", "CBox2", "CBox5", "CBox3"}) QVERIFY2(checked(e, box), box);
        QVERIFY(!checked(e, "cb_wa"));
        QVERIFY(!checked(e, "cb_locktheme"));
        QCOMPARE(e.control<QComboBox>("cb_themepos")->currentText(), QString("Theme Always on Back"));
        QCOMPARE(e.state.currentElement, std::string("theme"));
        QVERIFY(!e.window->isDirty());
        e.window->page(e.window->activePage())->writeAbsentKeys();
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked, QStringList());
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"),
                 std::string("[desktop0]\r\ntype=0\r\n"
                             "[taskbar]\r\ntversion=3003\r\nvisible=1\r\nwindowstaskbar=1\r\n"  // stamped first
                             "[theme]\r\ntype=15\r\nwx=0\r\nwy=24\r\nwr=24\r\nwb=28\r\nuseworkarea=0\r\nlocktheme=0\r\n"
                             "onback=1\r\nautostart=\r\nclosetheme=\r\n"
                             "[tray]\r\nvisible=1\r\n"
                             "[clock]\r\nvisible=1\r\n"));
        QVERIFY(e.state.themeWideChanged);
    }

    // Without a test screen the strips are those of the screen the editor runs on.
    void theStripsOfTheCurrentScreen() {
        PageEditor e("");
        QScreen* screen = QGuiApplication::primaryScreen();
        QRect all = screen->geometry(), free = screen->availableGeometry();
        openPanel(e);
        QCOMPARE(text(e, "e_left_wa").toInt(), free.x() - all.x());
        QCOMPARE(text(e, "e_top_wa").toInt(), free.y() - all.y());
        QCOMPARE(text(e, "e_width_wa").toInt(), (all.x() + all.width()) - (free.x() + free.width()));
        QCOMPARE(text(e, "e_height_wa").toInt(), (all.y() + all.height()) - (free.y() + free.height()));
    }

    // Stored keys win over the screen; commands show their double quotes and
    // are stored with percent signs; a position no item stands for is kept.
    void storedKeysAndCommands() {
        PageEditor e("[theme]\r\ntype=15\r\nwx=5\r\nwy=-6\r\nwr=7\r\nwb=8\r\nuseworkarea=1\r\nlocktheme=1\r\nonback=2\r\n"
                     "autostart=%/opt/start me% --now\r\nclosetheme=\r\n"
                     "[taskbar]\r\nvisible=0\r\nwindowstaskbar=0\r\n[tray]\r\nvisible=1\r\n[clock]\r\nvisible=0\r\n");
        useTestScreen(e);
        openPanel(e);
        QCOMPARE(QStringList({text(e, "e_left_wa"), text(e, "e_top_wa"), text(e, "e_width_wa"), text(e, "e_height_wa")}),
                 QStringList({"5", "-6", "7", "8"}));
        QCOMPARE(QList<bool>({checked(e, "cbox1"), checked(e, "CBox2"), checked(e, "CBox5"), checked(e, "CBox3"),
                              checked(e, "cb_wa"), checked(e, "cb_locktheme")}),
                 QList<bool>({false, true, false, false, true, true}));
        QCOMPARE(e.control<QComboBox>("cb_themepos")->currentIndex(), 2);
        QCOMPARE(text(e, "e_syspad"), QString("\"/opt/start me\" --now"));

        e.type("ef_syspad", "notify-send \"Good bye\" \"see you\"");
        e.window->pressRedraw();
        QCOMPARE(e.value("theme", "closetheme"), std::string("notify-send %Good bye% %see you%"));
        QCOMPARE(e.value("theme", "autostart"), std::string("%/opt/start me% --now"));

        // A position no item stands for: nothing chosen, written back as
        // stored until the user chooses.
        for (const char* stored : {"7", "-1", "back"}) {
            e.writeFile("desktop0.ini", std::string("[desktop0]\r\ntype=0\r\n[theme]\r\nonback=") + stored + "\r\n");
            e.window->buildTrees();
            openPanel(e);
            QCOMPARE(e.control<QComboBox>("cb_themepos")->currentIndex(), -1);
            e.window->pressRedraw();
            QCOMPARE(e.value("theme", "onback"), std::string(stored));
            e.control<QComboBox>("cb_themepos")->setCurrentIndex(0);
            QVERIFY(e.window->isDirty());
            e.window->pressRedraw();
            QCOMPARE(e.value("theme", "onback"), std::string("0"));
        }
    }

    // The shell reloads only its objects (reloadLevel 1, whatever it was)
    // unless a work-area field, "Use Screen Workarea" or a visibility box changed.
    void whatTheShellReloads() {
        struct Case {
            const char* what;
            std::function<void(PageEditor&)> edit;
            int reloadLevel;
        } const cases[] = {
            {"nothing", [](PageEditor&) {}, 1},
            {"the autostart command", [](PageEditor& e) { e.type("e_syspad", "xterm"); }, 1},
            {"the lock", [](PageEditor& e) { e.control<QCheckBox>("cb_locktheme")->click(); }, 1},
            {"the position", [](PageEditor& e) { e.control<QComboBox>("cb_themepos")->setCurrentIndex(2); }, 1},
            {"a work-area field", [](PageEditor& e) { e.type("e_top_wa", "30"); }, 2},
            {"Use Screen Workarea", [](PageEditor& e) { e.control<QCheckBox>("cb_wa")->click(); }, 2},
            {"the taskbar", [](PageEditor& e) { e.control<QCheckBox>("cbox1")->click(); }, 2},
            {"the tray", [](PageEditor& e) { e.control<QCheckBox>("CBox2")->click(); }, 2},
            {"the clock", [](PageEditor& e) { e.control<QCheckBox>("CBox5")->click(); }, 2},
            {"the system's taskbar", [](PageEditor& e) { e.control<QCheckBox>("CBox3")->click(); }, 2},
        };
        for (const Case& c : cases) {
            PageEditor e("");
            openPanel(e);
            e.state.reloadLevel = 2;
            c.edit(e);
            e.window->pressRedraw();
            QVERIFY2(e.state.reloadLevel == c.reloadLevel, c.what);
            // The change is forgotten once applied.
            e.state.reloadLevel = 2;
            e.window->pressRedraw();
            QVERIFY2(e.state.reloadLevel == 1, c.what);
        }
        // A load forgets a change that was never applied.
        PageEditor e("");
        openPanel(e);
        e.type("e_left_wa", "12");
        e.window->pressRestore();
        QCOMPARE(e.window->activePage(), QString("syspad"));
        e.state.reloadLevel = 2;
        e.window->pressRedraw();
        QCOMPARE(e.state.reloadLevel, 1);
        QCOMPARE(e.value("theme", "wx"), std::string("<absent>"));
    }

    // A work-area field that holds no integer stops the apply with the
    // message; the keys before it are written (stored or edited ones; an
    // unchanged absent one stays absent), the ones after it are not.
    void aFieldThatIsNoIntegerStops() {
        PageEditor e("[theme]\r\nwx=5\r\n");
        useTestScreen(e);
        openPanel(e);
        e.type("e_top_wa", "30");
        e.control<QCheckBox>("CBox3")->click();
        e.type("e_width_wa", "12px");
        e.control<QCheckBox>("cb_locktheme")->click();
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked, QStringList({"error: '12px' is not a valid integer value"}));
        QCOMPARE(e.keyLines("theme"), QStringList({"wx=5", "wy=30"}));
        QCOMPARE(e.value("theme", "type"), std::string("<absent>"));
        QCOMPARE(e.keyLines("taskbar"), QStringList({"tversion=3003", "windowstaskbar=0"}));
        QCOMPARE(e.value("theme", "locktheme"), std::string("<absent>"));
    }

    // The arrow keys step a field within its range, and count as a work-area change.
    void theArrowKeysStepWithinTheRange() {
        struct Case {
            const char* field;
            const char* typed;
            Qt::Key key;
            const char* shown;
        } const cases[] = {
            {"e_top_wa", "5", Qt::Key_Up, "6"},          {"e_top_wa", "-3000", Qt::Key_Down, "-3000"},
            {"e_left_wa", "3000", Qt::Key_Up, "3000"},   {"e_left_wa", "0", Qt::Key_Down, "-1"},
            {"e_width_wa", "0", Qt::Key_Down, "0"},      {"e_width_wa", "2999", Qt::Key_Up, "3000"},
            {"e_height_wa", "4000", Qt::Key_Down, "3000"}, {"e_height_wa", "1", Qt::Key_Down, "0"},
        };
        PageEditor e("");
        openPanel(e);
        for (const Case& c : cases) {
            e.type(c.field, c.typed);
            QTest::keyClick(e.control(c.field), c.key);
            QVERIFY2(text(e, c.field) == c.shown, qPrintable(QString("%1 %2: %3").arg(c.field, c.typed, text(e, c.field))));
        }
        e.window->pressRedraw();
        e.window->pressRestore();
        e.control<QLineEdit>("e_top_wa")->setFocus();
        QTest::keyClick(e.control("e_top_wa"), Qt::Key_Up);
        QVERIFY(e.window->isDirty());
        e.state.reloadLevel = 2;
        e.window->pressRedraw();
        QCOMPARE(e.state.reloadLevel, 2);
        QCOMPARE(e.value("theme", "wy"), std::string("-2999"));
    }

    // The command fields' "+" edits the field's command in the Script
    // window, "..." opens the command menu.
    void theCommandButtons() {
        PageEditor e("[theme]\r\nclosetheme=showdesktop\r\n");
        openPanel(e);
        e.control<QToolButton>("b_browse_addsyspad2")->click();
        QWidget* script = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "ScriptWindow") script = w;
        QVERIFY(script && script->isVisible());
        auto* lines = script->findChild<QPlainTextEdit*>("Memo1");
        QCOMPARE(lines->toPlainText(), QString("showdesktop"));
        lines->setPlainText("showdesktop\nrun \"my app\"");
        script->findChild<QPushButton*>("b_scriptok")->click();
        QCOMPARE(text(e, "ef_syspad"), QString("showdesktop&run \"my app\""));
        QVERIFY(e.window->isDirty());
        e.window->pressRedraw();
        QCOMPARE(e.value("theme", "closetheme"), std::string("showdesktop&run %my app%"));

        auto* menu = e.window->findChild<QWidget*>("CommandMenu");
        e.control<QToolButton>("b_browse_s")->click();
        QVERIFY(menu && menu->isVisible());
        menu->close();
    }

    // Every edit control marks the page dirty.
    void everyChangeSetsTheDirtyMark() {
        struct Case {
            const char* control;
            std::function<void(PageEditor&)> edit;
        } const cases[] = {
            {"e_top_wa", [](PageEditor& e) { e.type("e_top_wa", "1"); }},
            {"e_left_wa", [](PageEditor& e) { e.type("e_left_wa", "1"); }},
            {"e_width_wa", [](PageEditor& e) { e.type("e_width_wa", "1"); }},
            {"e_height_wa", [](PageEditor& e) { e.type("e_height_wa", "1"); }},
            {"e_syspad", [](PageEditor& e) { e.type("e_syspad", "a"); }},
            {"ef_syspad", [](PageEditor& e) { e.type("ef_syspad", "a"); }},
            {"cb_wa", [](PageEditor& e) { e.control<QCheckBox>("cb_wa")->click(); }},
            {"cb_locktheme", [](PageEditor& e) { e.control<QCheckBox>("cb_locktheme")->click(); }},
            {"cbox1", [](PageEditor& e) { e.control<QCheckBox>("cbox1")->click(); }},
            {"cb_themepos", [](PageEditor& e) { e.control<QComboBox>("cb_themepos")->setCurrentIndex(0); }},
        };
        PageEditor e("");
        for (const Case& c : cases) {
            openPanel(e);
            QVERIFY(!e.window->isDirty());
            c.edit(e);
            QVERIFY2(e.window->isDirty(), c.control);
            e.window->pressRestore();
        }
    }
};

QTEST_MAIN(PanelPageTest)
#include "test_panel_page.moc"
