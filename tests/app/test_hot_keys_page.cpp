// The hot-key page through the real main window, offscreen: the grid of hot
// keys and commands from the registry's HotKeys subkey, the hot-key editor,
// adding and deleting rows, the two switches, and the shell told of the new
// hot keys.

#include <QCheckBox>
#include <QDBusConnectionInterface>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/pages/hot_keys_page.h"
#include "app/shell_link.h"
#include "app/widgets/hot_key_edit.h"
#include "core/ini/registry.h"
#include "page_fixture.h"
#include "test_bus.h"

using kae::test::PageEditor;

namespace {

std::string registryPath() { return qEnvironmentVariable("VARNISK_REGISTRY").toStdString(); }
kae::ini::Registry registry() { return kae::ini::Registry(registryPath()); }

// The settings holding these hot keys, in this order.
void storeHotKeys(const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk\\HotKeys]\r\n";
    for (const auto& [key, command] : keys) text += "\"" + key + "\"=\"" + command + "\"\r\n";
    PageEditor::writeAt(registryPath(), text);
}

void openHotKeysPage(PageEditor& e) {
    e.control<QToolButton>("b_themetree")->click();
    e.choose("Hot Keys");
    QCOMPARE(e.window->activePage(), QString("hotkeys"));
}

QTableWidget* grid(const PageEditor& e) { return e.control<QTableWidget>("hkgrid"); }

// The grid as rows of "hot key = command".
QStringList shownRows(const PageEditor& e) {
    QStringList rows;
    QTableWidget* g = grid(e);
    for (int r = 0; r < g->rowCount(); ++r) {
        auto text = [&](int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); };
        rows << text(0) + "=" + text(1);
    }
    return rows;
}

// The stored hot keys as "hot key = command", in the registry's order.
QStringList storedHotKeys() {
    QStringList keys;
    kae::ini::Registry r = registry();
    for (const std::string& name : r.valueNames("HotKeys"))
        keys << QString::fromStdString(name + "=" + r.readString(name, "", "HotKeys"));
    return keys;
}

// Types into a cell of the Command column, as the grid's editor takes it.
void setCommand(PageEditor& e, int row, const QString& text) { grid(e)->item(row, 1)->setText(text); }

}  // namespace

class HotKeysPageTest : public QObject {
    Q_OBJECT

private slots:
    void theGridShowsTheStoredHotKeys() {
        PageEditor e("");
        storeHotKeys({{"Ctrl+A", "run a"}, {"Alt+F2", "showform f"}});
        openHotKeysPage(e);
        QTableWidget* g = grid(e);
        QCOMPARE(shownRows(e), QStringList({"Ctrl+A=run a", "Alt+F2=showform f"}));
        QCOMPARE(g->columnCount(), 2);
        QCOMPARE(g->columnWidth(0), 150);
        QCOMPARE(g->columnWidth(1), 371);
        QCOMPARE(g->rowHeight(0), 21);
        QCOMPARE(g->currentColumn(), 1);
        QVERIFY(!g->findChild<kae::app::HotKeyEdit*>());  // no editor open
        QVERIFY(e.control<QCheckBox>("cb_hotkeys")->isChecked() && e.control<QCheckBox>("cb_winkeys")->isChecked());
        QVERIFY(!e.window->isDirty());
    }

    // No stored hot key: one empty row.
    void noHotKeysShowOneEmptyRow() {
        PageEditor e("");
        openHotKeysPage(e);
        QCOMPARE(shownRows(e), QStringList({"="}));
    }

    // Only rows with both a hot key and a command are written.
    void onlyCompleteRowsAreWritten() {
        PageEditor e("");
        storeHotKeys({{"Alt+X", "old"}});
        openHotKeysPage(e);
        grid(e)->item(0, 0)->setText("Ctrl+A");
        setCommand(e, 0, "cmd1");
        e.control<QPushButton>("BitBtn4")->click();
        setCommand(e, 1, "cmd2");
        e.control<QPushButton>("BitBtn4")->click();
        grid(e)->item(2, 0)->setText("Ctrl+B");
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(storedHotKeys(), QStringList({"Ctrl+A=cmd1"}));
    }

    // A hot key in two rows keeps its first place and the command of its last row.
    void aHotKeyTwiceKeepsItsLastCommand() {
        PageEditor e("");
        storeHotKeys({{"Ctrl+A", "first"}, {"Alt+B", "b"}, {"Ctrl+A", "last"}});
        openHotKeysPage(e);
        QCOMPARE(shownRows(e), QStringList({"Ctrl+A=last", "Alt+B=b"}));  // the registry holds it once
        e.control<QPushButton>("BitBtn4")->click();
        grid(e)->item(2, 0)->setText("Alt+B");
        setCommand(e, 2, "b2");
        e.window->applyPage();
        QCOMPARE(storedHotKeys(), QStringList({"Ctrl+A=last", "Alt+B=b2"}));
    }

    void deletingTheMiddleRowMovesTheOthersUp() {
        PageEditor e("");
        storeHotKeys({{"Ctrl+1", "one"}, {"Ctrl+2", "two"}, {"Ctrl+3", "three"}});
        openHotKeysPage(e);
        grid(e)->setCurrentCell(1, 1);
        e.window->setDirty(false);
        e.control<QPushButton>("BitBtn3")->click();
        QCOMPARE(shownRows(e), QStringList({"Ctrl+1=one", "Ctrl+3=three"}));
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(storedHotKeys(), QStringList({"Ctrl+1=one", "Ctrl+3=three"}));
    }

    void deletingTheOnlyRowLeavesAnEmptyRow() {
        PageEditor e("");
        storeHotKeys({{"Ctrl+1", "one"}});
        openHotKeysPage(e);
        e.control<QPushButton>("BitBtn3")->click();
        QCOMPARE(shownRows(e), QStringList({"="}));
        e.window->applyPage();
        QCOMPARE(storedHotKeys(), QStringList());
    }

    // Selecting a cell of the HotKey column opens HotKey1 over it, preset with
    // the cell's hot key; a combination pressed goes into the cell, a key
    // without a modifier taken with Alt.
    void theHotKeyEditorTakesCombinations() {
        PageEditor e("");
        storeHotKeys({{"Shift+Ctrl+PgUp", "up"}, {"Ctrl+2", "two"}});
        openHotKeysPage(e);
        QTableWidget* g = grid(e);
        g->setFocus();
        g->setCurrentCell(0, 0);
        auto* editor = g->findChild<kae::app::HotKeyEdit*>("HotKey1");
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("Shift+Ctrl+PgUp"));
        QVERIFY(editor->geometry().intersects(g->visualItemRect(g->item(0, 0))));
        struct Press {
            int key;
            Qt::KeyboardModifiers modifiers;
            const char* taken;
        } const presses[] = {
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
            {Qt::Key_B, Qt::NoModifier, "Alt+B"},
            {Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, "Shift+Ctrl+1"},
            {Qt::Key_F5, Qt::AltModifier, "Alt+F5"},
            {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
            {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},  // not the window's Undo
            {Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+Enter"},
            {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+BkSp"},
        };
        for (const Press& p : presses) {
            QTest::keyClick(editor, Qt::Key(p.key), p.modifiers);
            QCOMPARE(editor->text(), QString(p.taken));
        }
        QTest::keyClick(editor, Qt::Key_Control, Qt::ControlModifier);  // a modifier alone changes nothing
        QCOMPARE(editor->text(), QString("Ctrl+BkSp"));
        QVERIFY(!e.window->isDirty());
        g->setCurrentCell(1, 1);  // HotKey1 loses the focus
        QTRY_VERIFY(!g->findChild<kae::app::HotKeyEdit*>("HotKey1"));
        QCOMPARE(g->item(0, 0)->text(), QString("Ctrl+BkSp"));
        QVERIFY(e.window->isDirty());
    }

    // A cell passed through without a key pressed keeps even a hot key the
    // editor cannot show.
    void aCellPassedThroughKeepsItsHotKey() {
        PageEditor e("");
        storeHotKeys({{"Win+E", "explorer"}});
        openHotKeysPage(e);
        QTableWidget* g = grid(e);
        g->setFocus();
        g->setCurrentCell(0, 0);
        QCOMPARE(g->findChild<kae::app::HotKeyEdit*>("HotKey1")->text(), QString());
        g->setCurrentCell(0, 1);
        QCOMPARE(g->item(0, 0)->text(), QString("Win+E"));
        QVERIFY(!e.window->isDirty());
    }

    // The switches, written under the main key with the hot keys.
    void theSwitchesAreWritten() {
        PageEditor e("");
        openHotKeysPage(e);
        e.control<QCheckBox>("cb_winkeys")->click();
        e.window->applyPage();
        QCOMPARE(registry().readInteger("enable hotkeys", 7), 1);
        QCOMPARE(registry().readInteger("enable winkeys", 7), 0);
    }

    // Written, the hot keys are announced to the shell with code 7, and the
    // shell has nothing more to reload.
    void theShellIsToldOfTheNewHotKeys() {
        kae::test::TestBus bus;
        if (!bus.start()) QSKIP("no bus for the shell");
        QVERIFY(bus.startShell());
        kae::ShellLink link(bus.bus());
        PageEditor e("", &link);
        openHotKeysPage(e);
        setCommand(e, 0, "run");
        grid(e)->item(0, 0)->setText("Ctrl+R");
        e.state.reloadLevel = 1;
        e.window->applyPage();
        QCOMPARE(e.state.reloadLevel, 0);
        QCOMPARE(storedHotKeys(), QStringList({"Ctrl+R=run"}));
        QCOMPARE(bus.waitForShellLog(1), QStringList({"PostMessage 3790 0 7"}));
    }
};

QTEST_MAIN(HotKeysPageTest)
#include "test_hot_keys_page.moc"
