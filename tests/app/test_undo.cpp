// Undo and Redo through the real window: applied edits put back byte for
// byte, with the questions that keep unapplied edits and others' changes.

#include <QComboBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "app/shell_link.h"
#include "core/files/change_journal.h"
#include "page_fixture.h"
#include "test_bus.h"

using kae::test::PageEditor;

class UndoTest : public QObject {
    Q_OBJECT

private slots:
    void applyUndoRedo() {
        PageEditor e("[taskbar]\r\ntversion=3003\r\n");
        e.writeFile("form1.ini", "[form1]\r\ntype=10\r\ngrid=2\r\n");
        e.window->buildTrees();
        const std::string before = PageEditor::readAt(e.theme() + "form1.ini");
        auto* undo = e.control<QToolButton>("b_undo");
        auto* redo = e.control<QToolButton>("b_redo");
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());

        e.choose("form1");
        e.type("E_grid", "8");
        e.window->pressRedraw();
        const std::string after = PageEditor::readAt(e.theme() + "form1.ini");
        QVERIFY(after != before);
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->toolTip(), QString("Undo: apply of form1 in form1.ini"));

        // Unapplied edits are dropped only on a yes.
        e.type("E_grid", "9");
        e.dialogs.yesNoAnswers = {false};
        undo->click();
        QCOMPARE(PageEditor::readAt(e.theme() + "form1.ini"), after);
        QCOMPARE(e.control("E_grid")->text(), QString("9"));
        e.dialogs.yesNoAnswers = {true};
        undo->click();
        QCOMPARE(PageEditor::readAt(e.theme() + "form1.ini"), before);
        QCOMPARE(e.control("E_grid")->text(), QString("2"));  // the page shows the file again
        QVERIFY(!e.window->isDirty());
        QCOMPARE(redo->toolTip(), QString("Redo: apply of form1 in form1.ini"));

        QTest::keyClick(e.window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(PageEditor::readAt(e.theme() + "form1.ini"), after);
        QCOMPARE(e.control("E_grid")->text(), QString("8"));
    }

    // The shell rereads after an undo and a redo what "Redraw" made it reread:
    // 1 for an object's apply, 4 for an object created or removed.
    void theShellIsToldAsRedrawWouldTellIt() {
        kae::test::TestBus bus;
        if (!bus.start()) QSKIP("no bus for the shell");
        QVERIFY(bus.startShell());
        kae::ShellLink link(bus.bus());
        PageEditor e("[taskbar]\r\ntversion=3003\r\n", &link);
        e.choose("desktop0");
        e.type("E_grid", "6");
        e.window->pressRedraw();
        e.control<QToolButton>("b_undo")->click();
        e.control<QToolButton>("b_redo")->click();
        QCOMPARE(bus.waitForShellLog(3),
                 QStringList({"PostMessage 3790 0 1", "PostMessage 3790 0 1", "PostMessage 3790 0 1"}));
        QCOMPARE(e.value("desktop0", "grid"), std::string("6"));
    }

    // The hot keys' apply tells the shell 7 and nothing more: so do its Undo and Redo.
    void hotKeysAreUndoneWithTheirOwnNotification() {
        kae::test::TestBus bus;
        if (!bus.start()) QSKIP("no bus for the shell");
        QVERIFY(bus.startShell());
        kae::ShellLink link(bus.bus());
        PageEditor e("", &link);
        e.control<QToolButton>("b_themetree")->click();
        e.choose("Hot Keys");
        auto* grid = e.control<QTableWidget>("hkgrid");
        grid->item(0, 1)->setText("run");
        grid->item(0, 0)->setText("Ctrl+R");
        e.window->applyPage();
        const std::string registry = qEnvironmentVariable("VARNISK_REGISTRY").toStdString();
        const std::string written = PageEditor::readAt(registry);
        e.control<QToolButton>("b_undo")->click();
        QVERIFY(PageEditor::readAt(registry) != written);
        QCOMPARE(grid->item(0, 0)->text(), QString());
        e.control<QToolButton>("b_redo")->click();
        QCOMPARE(PageEditor::readAt(registry), written);
        QCOMPARE(bus.waitForShellLog(3),
                 QStringList({"PostMessage 3790 0 7", "PostMessage 3790 0 7", "PostMessage 3790 0 7"}));

        // A language choice makes the shell reread everything, and so does its undo.
        e.choose("Program Settings");
        e.control<QComboBox>("cb_lang")->setCurrentText("German");
        e.dialogs.yesNoAnswers = {true};
        e.control<QToolButton>("b_undo")->click();
        QCOMPARE(e.state.language, std::string("English"));
        QCOMPARE(bus.waitForShellLog(4).last(), QString("PostMessage 3790 0 4"));
    }

    // A step that made a new form file (as creating a form does) is undone
    // by removing the file, and its node goes with it.
    void undoingACreatedFileRemovesItsNode() {
        PageEditor e("");
        {
            kae::ini::JournalStepScope step("creation of form2");
            kae::ini::update(e.theme() + "form2.ini", [](kae::ini::IniFile& f) { f.writeString("form2", "type", "10"); });
        }
        e.window->buildTrees();
        auto nodeCount = [&] { return e.window->trees().objects.nodes.size(); };
        const size_t withForm = nodeCount();
        e.control<QToolButton>("b_undo")->click();
        QVERIFY(!std::filesystem::exists(e.theme() + "form2.ini"));
        QCOMPARE(nodeCount(), withForm - 1);
        e.control<QToolButton>("b_redo")->click();
        QCOMPARE(nodeCount(), withForm);
    }

    // A file someone else changed since is not put back without a yes.
    void anOutsideChangeIsAskedAbout() {
        PageEditor e("[taskbar]\r\ntversion=3003\r\n");
        e.choose("desktop0");
        e.type("E_grid", "5");
        e.window->pressRedraw();
        const std::string outside = PageEditor::readAt(e.theme() + "desktop0.ini") + "[shell]\r\nmark=1\r\n";
        e.writeFile("desktop0.ini", outside);
        e.dialogs.yesNoAnswers = {false};
        e.control<QToolButton>("b_undo")->click();
        QVERIFY(e.dialogs.asked.last().startsWith(QString::fromStdString("question: " + e.theme() + "desktop0.ini")));
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"), outside);
        QVERIFY(e.control<QToolButton>("b_undo")->isEnabled());
    }
};

QTEST_MAIN(UndoTest)
#include "test_undo.moc"
