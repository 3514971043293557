// "Check theme" through the real window: the button and Ctrl+Shift+C list
// the theme's problems without holding up the editor, and choosing one
// selects its node and opens its page.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTableView>
#include <QTreeWidget>

#include "app/windows/check_window.h"
#include "page_fixture.h"

using kae::app::CheckWindow;
using kae::test::PageEditor;

namespace {

// Drives the real editor window over a small theme with known faults and compares the check's
// findings with fixed expectations. The tests mostly follow one path: build a PageEditor from this
// text, start a check by button, shortcut or direct call, wait for it to end, then read the list's
// model. Row numbers used below follow the order of the sections here: picture_1 is row 0, text_1
// row 1, taskbar row 2, so adding or moving a section shifts them. The first two faults are
// expected as errors, the misspelt key as a warning.
const char* kFaults =
    "[picture_1]\r\ntype=3\r\npicture=gone.png\r\n"
    "[text_1]\r\ntype=18\r\nx=ten\r\n"
    "[taskbar]\r\ntype=11\r\nx=0\r\nheigth=20\r\n";

// Waits for the check under way to end; the list then shows its findings.
void waitForCheck(CheckWindow* window) {
    // The wait keeps the event loop running, for up to 10 seconds, so the window can go on working
    // while the test polls.
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isChecking(), 10000);
}

QTableView* listOf(CheckWindow* window) { return window->findChild<QTableView*>("lv_check"); }

// Joins the first four columns of each row with spaces, as in "error desktop0.ini text_1 x". The
// fifth column, the message, is left out, so these comparisons don't depend on its wording.
QStringList rows(CheckWindow* window) {
    QAbstractItemModel* model = listOf(window)->model();
    QStringList out;
    for (int i = 0; i < model->rowCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < 4; ++c) cells << model->index(i, c).data().toString();
        out << cells.join(" ");
    }
    return out;
}

}  // namespace

// Each slot builds its own PageEditor, so edits and findings don't carry over from one test to the
// next.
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
        QCOMPARE(check->findChild<QLabel*>("l_check")->text(), QString("2 errors, 1 warnings"));
        // Checking alone must not leave the page with unsaved changes.
        QVERIFY(!e.window->isDirty());
    }

    void everyControlHasANameAndATabPlace() {
        PageEditor e(kFaults);
        e.window->checkTheme();
        CheckWindow* check = e.window->checkWindow();
        waitForCheck(check);
        QVERIFY2(kae::test::unnamedControls(check).isEmpty(), qPrintable(kae::test::unnamedControls(check).join(", ")));
        QStringList missed = kae::test::outsideTheFocusChain(check, listOf(check));
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(", ")));
    }

    // The rows are taken as 1, 2, 0, so the tree that must be visible changes from tv_objects to
    // tv_themewide and back. A null node asks only that the tree has some current item.
    void choosingAProblemShowsItsNode() {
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
        QTableView* list = listOf(check);
        for (const Case& c : cases) {
            QRect cell = list->visualRect(list->model()->index(c.row, 0));
            // visualRect answers in viewport coordinates, so the click goes to the viewport and
            // not to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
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
        e.type("E_left", "12");
        QVERIFY(e.window->isDirty());
        // The first check must end before the second starts, so that the later wait and rows
        // belong to the second. With x typed as 12 in place of "ten", the text_1 row goes and
        // three findings become two.
        waitForCheck(check);
        e.window->pressRedraw();
        check->findChild<QPushButton*>("b_checkagain")->click();
        waitForCheck(check);
        QCOMPARE(rows(check),
                 QStringList({"error desktop0.ini picture_1 picture", "warning desktop0.ini taskbar heigth"}));
    }

    // A cell cut by its column shows its whole text as its tooltip; the
    // columns are the user's to widen; the selected rows copy as lines of
    // tab-separated fields, by Ctrl+C and by the list's context menu.
    void longTextsCanBeReadAndCopied() {
        // With 120 letters the message comes to 141 characters, far longer than the other cells.
        const std::string longName(120, 'n');
        PageEditor e(std::string(kFaults) + "[picture_2]\r\ntype=3\r\npicture=" + longName + ".png\r\n");
        e.window->checkTheme();
        CheckWindow* check = e.window->checkWindow();
        waitForCheck(check);
        QTableView* list = listOf(check);
        QAbstractItemModel* model = list->model();
        QCOMPARE(model->rowCount(), 4);
        const QString message = QString::fromStdString("file '" + longName + ".png' not found");
        QCOMPARE(model->index(3, 4).data().toString(), message);
        QCOMPARE(model->index(3, 4).data(Qt::ToolTipRole).toString(), message);
        QCOMPARE(model->index(3, 2).data(Qt::ToolTipRole).toString(), QString("picture_2"));
        for (int c = 0; c < 4; ++c) QCOMPARE(list->horizontalHeader()->sectionResizeMode(c), QHeaderView::Interactive);

        list->selectionModel()->clearSelection();
        // Rows are selected as 3, then 0, yet the expected text has row 0 first: the copy follows
        // list order, not the order of selection.
        for (int row : {3, 0})
            list->selectionModel()->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const QString expected = "error\tdesktop0.ini\tpicture_1\tpicture\tfile 'gone.png' not found\n"
                                 "error\tdesktop0.ini\tpicture_2\tpicture\t" + message + "\n";
        QCOMPARE(check->selectedText(), expected);
        QApplication::clipboard()->clear();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), expected);

        // Emptied again so that the text left by Ctrl+C can't pass for the action's copy.
        QApplication::clipboard()->clear();
        auto* copy = list->findChild<QAction*>("a_checkcopy");
        // Under the ActionsContextMenu policy Qt builds the menu from the widget's own actions, so
        // these two checks cover the menu without opening it.
        QVERIFY(copy && list->actions().contains(copy));
        QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
        copy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), expected);
    }
};

QTEST_MAIN(CheckWindowTest)
#include "test_check_window.moc"
