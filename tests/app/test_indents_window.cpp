// The Indents window: a window of its own that disables the main window
// while it is shown, and whose "Ok" writes the four indents at once.

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app/widgets/position_panel.h"
#include "app/windows/indents_window.h"
#include "core/ini/ini_file.h"
#include "scripted_dialogs.h"

using kae::app::IndentsWindow;

// The tests share one temporary folder, and each starts by building an Editor, which overwrites
// desktop0.ini with the content that test needs.
class IndentsWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Members are destroyed in reverse order, so state, dialogs and dirtyMarks outlive mainWindow,
    // which owns the panel as its child. Keep them declared before it.
    struct Editor {
        kae::EditorState state;
        kae::test::ScriptedDialogs dialogs;
        int dirtyMarks = 0;
        QWidget mainWindow;
        kae::app::PositionPanel* panel;
        IndentsWindow* indents;
        Editor(const QString& folder, const std::string& ini) {
            // The slash is needed because file names are appended to this path directly.
            state.themePath = folder.toStdString() + "/";
            state.programPath = KAE_SOURCE_DIR "/data/";
            state.ownerFile = "desktop0";
            state.currentSection = "shape_1";
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the panel is built. Binary mode keeps the \r\n line ends as given.
            std::ofstream(state.themePath + "desktop0.ini", std::ios::binary) << ini;
            // The callback counts how often the panel reports a change. It captures this, so the
            // Editor must stay where it was built.
            panel = new kae::app::PositionPanel({state, dialogs, [this] { ++dirtyMarks; }}, &mainWindow);
            indents = &panel->indents();
            mainWindow.show();
        }
        QLineEdit* field(const char* name) const { return indents->findChild<QLineEdit*>(name); }
        QPushButton* button(const char* name) const { return indents->findChild<QPushButton*>(name); }
        // Opens the file anew on each call, so it sees what is on disk and not what the fields
        // show. The fallback text tells a key that was never written from one with an empty value.
        std::string value(const char* key) const {
            return kae::ini::IniFile(state.themePath + "desktop0.ini").readString("shape_1", key, "<absent>");
        }
        void fill(const char* l, const char* t, const char* r, const char* b) const {
            field("E_left")->setText(l);
            field("E_top")->setText(t);
            field("E_right")->setText(r);
            field("E_bot")->setText(b);
        }
    };

private slots:
    // Runs before the first test, so the registry path points into the temporary folder before any
    // Editor exists.
    void initTestCase() { qputenv("VARNISK_REGISTRY", (dir_.path() + "/registry.reg").toUtf8()); }

    void ownWindowDisablesTheMainWindow() {
        Editor e(dir_.path(), "[shape_1]\r\ntype=16\r\nileft=4\r\n");
        kae::ini::IniFile file(e.state.themePath + "desktop0.ini");
        e.indents->loadFrom(file, "shape_1");
        QCOMPARE(e.field("E_left")->text(), QString("4"));
        QCOMPARE(e.field("E_bot")->text(), QString("0"));  // absent keys read "0"
        e.panel->openIndents();
        QVERIFY(e.indents->isWindow());
        QVERIFY(e.indents->isVisible());
        QCOMPARE(e.indents->windowTitle(), QString("Indents"));
        QVERIFY(!e.mainWindow.isEnabled());
        e.button("b_cancel")->click();
        QVERIFY(!e.indents->isVisible());
        QVERIFY(e.mainWindow.isEnabled());
        QCOMPARE(e.value("itop"), std::string("<absent>"));  // Cancel writes nothing
        QCOMPARE(e.dirtyMarks, 0);
    }

    // "Ok" writes the four keys into the file at once, without an apply.
    void okWritesTheFourKeys() {
        Editor e(dir_.path(), "[shape_1]\r\ntype=16\r\n");
        e.panel->openIndents();
        // The values cover a negative number and a leading space: "-3" is stored unchanged, while
        // " 4" is stored as "4".
        e.fill("1", "2", "-3", " 4");
        e.button("b_ok")->click();
        QCOMPARE(e.value("ileft"), std::string("1"));
        QCOMPARE(e.value("itop"), std::string("2"));
        QCOMPARE(e.value("iright"), std::string("-3"));
        QCOMPARE(e.value("ibot"), std::string("4"));
        QVERIFY(!e.indents->isVisible());
        QVERIFY(e.mainWindow.isEnabled());
        // One press of Ok marks the theme dirty once, not once for each of the four keys.
        QCOMPARE(e.dirtyMarks, 1);
    }

    // A field that is not an integer stops at that key with the message and
    // leaves the window open; the keys before it stay written.
    void nonIntegerKeepsTheWindowOpen() {
        Editor e(dir_.path(), "[shape_1]\r\ntype=16\r\n");
        e.panel->openIndents();
        // The keys are written in the order left, top, right, bottom. Here 5 and 6 are accepted,
        // "x7" stops the write at iright, and ibot is not reached although 8 is valid.
        e.fill("5", "6", "x7", "8");
        e.button("b_ok")->click();
        QCOMPARE(e.dialogs.asked, QStringList{"error: 'x7' is not a valid integer value"});
        QVERIFY(e.indents->isVisible());
        QVERIFY(!e.mainWindow.isEnabled());
        QCOMPARE(e.value("itop"), std::string("6"));
        QCOMPARE(e.value("iright"), std::string("<absent>"));
        QCOMPARE(e.value("ibot"), std::string("<absent>"));
        // The change callback is not called when the write stops early, even though itop is
        // already in the file.
        QCOMPARE(e.dirtyMarks, 0);
        // Leaves through Cancel so that the Editor is not destroyed while the Indents window is
        // still open.
        e.indents->pressCancel();
    }
};

QTEST_MAIN(IndentsWindowTest)
#include "test_indents_window.moc"
