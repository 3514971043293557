// "Check theme" through the real window: the button and Ctrl+Shift+C list
// the theme's problems without holding up the editor, and choosing one
// selects its node and opens its page.

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/windows/check_window.h"
#include "page_fixture.h"

using kae::app::CheckWindow;
using kae::test::PageEditor;

namespace {

// One fault per section: a picture file that these tests never create, an x that is not a number,
// and a misspelt key. The expected rows below depend on these sections and their order.
const char* kFaults =
    "[picture_1]\r\ntype=3\r\npicture=gone.png\r\n"
    "[text_1]\r\ntype=18\r\nx=ten\r\n"
    "[taskbar]\r\ntype=11\r\nx=0\r\nheigth=20\r\n";

// Waits for the check under way to end; the list then shows its findings.
void waitForCheck(CheckWindow* window) {
    QVERIFY(window);
    // Keeps the event loop running while it polls, for up to ten seconds, so the window can go on
    // working during the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isChecking(), 10000);
    // Delivers whatever is still queued once the check has ended, before a caller reads the list.
    QCoreApplication::processEvents();
}

// Joins the four columns of each top-level item with spaces, as in "error desktop0.ini text_1 x".
// Rows keep the list's order, so comparing them checks the order too.
QStringList rows(CheckWindow* window) {
    auto* list = window->findChild<QTreeWidget*>("lv_check");
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        out << item->text(0) + " " + item->text(1) + " " + item->text(2) + " " + item->text(3);
    }
    return out;
}

}  // namespace

// Each test builds its own PageEditor from kFaults, so none relies on another having run.
class CheckWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theButtonListsTheProblems() {
        PageEditor e(kFaults);
        e.control<QToolButton>("b_check")->click();
        CheckWindow* check = e.window->checkWindow();
        waitForCheck(check);
        QVERIFY(check->isVisible());
        QCOMPARE(rows(check), QStringList({"error desktop0.ini picture_1 picture", "error desktop0.ini text_1 x",
                                           "warning desktop0.ini taskbar heigth"}));
        // picture_1 and text_1 make the two errors, taskbar the warning; the wording stays plural
        // for one.
        QCOMPARE(check->findChild<QLabel*>("l_check")->text(), QString("2 errors, 1 warnings"));
        QVERIFY(!e.window->isDirty());
    }

    void everyControlHasANameAndATabPlace() {
        PageEditor e(kFaults);
        e.window->checkTheme();
        CheckWindow* check = e.window->checkWindow();
        waitForCheck(check);
        QVERIFY2(kae::test::unnamedControls(check).isEmpty(), qPrintable(kae::test::unnamedControls(check).join(", ")));
        QStringList missed = kae::test::outsideTheFocusChain(check, check->findChild<QTreeWidget*>("lv_check"));
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(", ")));
    }

    void choosingAProblemShowsItsNode() {
        // The rows are taken as 1, 2, 0 so that the choice moves from the object tree to the
        // theme-wide one and back. A null node leaves the item's text uncompared.
        struct Case {
            int row;
            const char* tree;
            const char* node;
            const char* page;
        } const cases[] = {
            {1, "tv_objects", "text_1", "Text"},
            {2, "tv_themewide", nullptr, "taskbar"},
            {0, "tv_objects", "picture_1", "Picture"},
        };
        PageEditor e(kFaults);
        QTest::keyClick(e.window.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        CheckWindow* check = e.window->checkWindow();
        waitForCheck(check);
        auto* list = check->findChild<QTreeWidget*>("lv_check");
        for (const Case& c : cases) {
            QTreeWidgetItem* item = list->topLevelItem(c.row);
            // visualItemRect gives viewport coordinates, so the click goes to the viewport and not
            // to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            auto* tree = e.control<QTreeWidget>(c.tree);
            QVERIFY2(tree->isVisible(), c.tree);
            QVERIFY(tree->currentItem());
            if (c.node) QCOMPARE(tree->currentItem()->text(0), QString(c.node));
            QCOMPARE(e.window->activePage(), QString(c.page));
        }
    }

    void editingGoesOnWhileItChecksAndCheckingAgainSeesTheEdits() {
        PageEditor e(kFaults);
        e.choose("text_1");
        e.control<QToolButton>("b_check")->click();
        CheckWindow* check = e.window->checkWindow();
        // The window takes edits at once, whether the check has ended or not.
        QVERIFY(e.window->isEnabled());
        // Replaces the "ten" that the first check reports for text_1.
        e.type("E_left", "12");
        QVERIFY(e.window->isDirty());
        waitForCheck(check);
        // Applies the edit before the second check starts.
        e.window->pressRedraw();
        check->findChild<QPushButton*>("b_checkagain")->click();
        waitForCheck(check);
        // The text_1 row is gone, and the other two keep their order.
        QCOMPARE(rows(check),
                 QStringList({"error desktop0.ini picture_1 picture", "warning desktop0.ini taskbar heigth"}));
    }
};

QTEST_MAIN(CheckWindowTest)
#include "test_check_window.moc"
