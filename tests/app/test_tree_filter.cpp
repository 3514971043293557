// The filter above the trees and "Find references" through the real window:
// typing a query leaves the nodes it finds with their parents and counts
// them, F3 and Shift+F3 make the matches current as a click does (the page
// before is applied), and the references of a file open their nodes.

#include <QContextMenuEvent>
#include <QLabel>
#include <QTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/tree_filter.h"
#include "app/windows/check_window.h"
#include "app/windows/references_window.h"
#include "page_fixture.h"

using kae::app::TreeFilter;
using kae::test::PageEditor;

namespace {

// The order and spelling matter to the tests. text_1 stands between two users of sky.png, which
// gives F3 a place to start from, and picture_2 writes Sky.PNG, so that finding it shows that case
// is ignored in file names. The taskbar section appears in the theme-wide tree, not among the
// objects.
const char* kObjects =
    "[picture_1]\r\ntype=3\r\npicture=sky.png\r\n"
    "[text_1]\r\ntype=18\r\nx=5\r\ntext=Home\r\n"
    "[button_1]\r\ntype=1\r\ntext=Home page\r\ncommand=%notepad.exe%\r\npicture=sky.png\r\n"
    "[picture_2]\r\ntype=3\r\npicture=Sky.PNG\r\n"
    "[taskbar]\r\ntype=11\r\nx=0\r\n";

TreeFilter* filter(PageEditor& e) { return e.window->treeFilter(); }

// Types into the filter as the user does and waits for the trees to show the result.
void typeFilter(PageEditor& e, const QString& text) {
    auto* field = e.control<QLineEdit>("e_filter");
    // Ctrl+F goes to the window, not to the field, so the shortcut itself has to move the focus. A
    // QVERIFY that fails here returns from this helper only; the test is marked as failed but its
    // caller goes on.
    QTest::keyClick(e.window.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(field->hasFocus());
    // Selects the old query so that the new one replaces it. An empty text has no keys to send, so
    // Delete removes the selection instead.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
    else QTest::keyClicks(field, text);
    // The search does not finish within the key press, so the trees may be read only once it is
    // over and the events still queued have been handled.
    QTRY_VERIFY_WITH_TIMEOUT(!filter(e)->isSearching(), 10000);
    QCoreApplication::processEvents();
}

// The nodes a tree shows, each indented by its depth.
QStringList shownNodes(PageEditor& e, const char* treeName) {
    QStringList shown;
    // The iterator visits hidden items too. Hiding a parent does not set the flag of its children,
    // so the parent is asked as well. A node with a parent gets two blanks, however deep it lies.
    for (QTreeWidgetItemIterator it(e.control<QTreeWidget>(treeName)); *it; ++it)
        if (!(*it)->isHidden() && !((*it)->parent() && (*it)->parent()->isHidden()))
            shown << QString((*it)->parent() ? "  " : "") + (*it)->text(0);
    return shown;
}

// Gives an empty string for a hidden label as well, so comparing with QString() means that no
// count is shown.
QString countText(PageEditor& e) {
    auto* label = e.control<QLabel>("l_filtercount");
    return label->isVisible() ? label->text() : QString();
}

}  // namespace

class TreeFilterTest : public QObject {
    Q_OBJECT

private slots:
    void typingShowsTheMatchesWithTheirParents() {
        struct Case {
            const char* query;
            // Expected in the form shownNodes() gives: children start with two blanks, and
            // desktop0 is listed as their parent even where it is no match itself.
            QStringList objects;
            QStringList themeWide;
            // Counts matches, not visible nodes: "kind:picture" shows three nodes but says "2
            // matches".
            const char* count;
        } const cases[] = {
            {"kind:picture", {"desktop0", "  picture_1", "  picture_2"}, {}, "2 matches"},
            {"text:home", {"desktop0", "  text_1", "  button_1"}, {}, "2 matches"},
            {"command:\"notepad.exe\\\"\"", {"desktop0", "  button_1"}, {}, "1 match"},
            {"uses:sky.png", {"desktop0", "  picture_1", "  button_1", "  picture_2"}, {}, "3 matches"},
            {"desktop0", {"desktop0"}, {}, "1 match"},
            {"kind:taskbar", {}, {"Taskbar"}, "1 match"},
            {"nothing", {}, {}, "No match"},
        };
        PageEditor e(kObjects);
        // Taken before the first query, to compare with once the filter is cleared.
        const QStringList all = shownNodes(e, "tv_objects");
        for (const Case& c : cases) {
            typeFilter(e, c.query);
            QCOMPARE(shownNodes(e, "tv_objects"), c.objects);
            QStringList themeWide = shownNodes(e, "tv_themewide");
            // filter() keeps the entries that contain "Taskbar"; the size check after it rules out
            // that other nodes are shown beside them.
            QCOMPARE(themeWide.filter("Taskbar"), c.themeWide);
            QCOMPARE(themeWide.size(), c.themeWide.size());
            QCOMPARE(countText(e), QString(c.count));
        }
        // A bad expression is said, and the trees keep what they show.
        e.control<QLineEdit>("e_filter")->setText("kind:spaceship");
        // No wait is needed here: the complaint stands in the count label as soon as the text is
        // set.
        QVERIFY2(countText(e).startsWith("no kind 'spaceship'"), qPrintable(countText(e)));
        // The query before was "nothing", so the state that is kept is an empty tree.
        QCOMPARE(shownNodes(e, "tv_objects"), QStringList());
        // Escape clears the filter: every node again.
        QTest::keyClick(e.control<QLineEdit>("e_filter"), Qt::Key_Escape);
        QTRY_VERIFY(!filter(e)->isSearching());
        QCOMPARE(e.control<QLineEdit>("e_filter")->text(), QString());
        QCOMPARE(shownNodes(e, "tv_objects"), all);
        QCOMPARE(countText(e), QString());
    }

    void f3ChoosesTheMatchesThroughTheEditCycle() {
        PageEditor e(kObjects);
        e.choose("text_1");
        // Left unapplied on purpose: x goes from 5 to 12, and only moving on with F3 may write it.
        e.type("E_left", "12");
        QVERIFY(e.window->isDirty());
        // text_1 does not name sky.png, so the filter leaves it out, yet the first F3 still counts
        // from it.
        typeFilter(e, "uses:sky.png");
        auto* objects = e.control<QTreeWidget>("tv_objects");
        struct Step {
            Qt::KeyboardModifiers modifiers;
            const char* node;
            const char* page;
        } const steps[] = {
            {Qt::NoModifier, "button_1", "Button"},      // the first match after text_1
            {Qt::NoModifier, "picture_2", "Picture"},
            {Qt::NoModifier, "picture_1", "Picture"},    // round to the first
            {Qt::ShiftModifier, "picture_2", "Picture"}, // and back
        };
        for (const Step& s : steps) {
            // The key is sent to the window, not to the tree, so F3 has to work wherever the focus
            // is.
            QTest::keyClick(e.window.get(), Qt::Key_F3, s.modifiers);
            QVERIFY(objects->currentItem());
            QCOMPARE(objects->currentItem()->text(0), QString(s.node));
            QCOMPARE(e.window->activePage(), QString(s.page));
            // The highlight alone is not enough: the editor's own state has to have moved to the
            // same node.
            QCOMPARE(e.state.currentSection, std::string(s.node));
        }
        // The page left was applied on the way.
        QCOMPARE(e.value("text_1", "x"), std::string("12"));
        QVERIFY(!e.window->isDirty());

        // Matches only in the theme-wide tree show that tree; F3 goes there too.
        typeFilter(e, "kind:taskbar");
        auto* themeWide = e.control<QTreeWidget>("tv_themewide");
        QVERIFY(themeWide->isVisible());
        // The button does what F3 does, and the match it opens is in the other tree.
        e.control<QToolButton>("b_findnext")->click();
        QCOMPARE(e.window->activePage(), QString("taskbar"));
        typeFilter(e, "kind:picture");
        QVERIFY(objects->isVisible());
    }

    void aRebuildKeepsTheFilter() {
        PageEditor e(kObjects);
        typeFilter(e, "kind:picture");
        // picture_2 goes and picture_3 comes while the query stays as typed, so the old result
        // would show the wrong nodes. The count is 2 before and after; only the list of nodes
        // tells the results apart.
        e.writeFile("desktop0.ini", "[desktop0]\r\ntype=0\r\n[picture_1]\r\ntype=3\r\n[picture_3]\r\ntype=3\r\n");
        e.window->buildTrees();
        QTRY_VERIFY_WITH_TIMEOUT(!filter(e)->isSearching(), 10000);
        QTRY_COMPARE(shownNodes(e, "tv_objects"), QStringList({"desktop0", "  picture_1", "  picture_3"}));
        QCOMPARE(countText(e), QString("2 matches"));
    }

    void everyControlHasANameAndATabPlace() {
        PageEditor e(kObjects);
        QWidget* panel = e.control<QWidget>("p_filter");
        QVERIFY2(kae::test::unnamedControls(panel).isEmpty(), qPrintable(kae::test::unnamedControls(panel).join(", ")));
        QStringList missed = kae::test::outsideTheFocusChain(panel, e.control<QLineEdit>("e_filter"));
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(", ")));
        // The filter and its buttons come before the trees.
        QStringList order;
        // The focus chain is a ring, so the walk goes on until four stops are collected. Hidden
        // widgets and those that Tab does not reach are passed over.
        for (QWidget* at = e.control<QLineEdit>("e_filter"); order.size() < 4; at = at->nextInFocusChain())
            if (at->focusPolicy() & Qt::TabFocus && at->isVisible()) order << at->objectName();
        QCOMPARE(order, QStringList({"e_filter", "b_findprev", "b_findnext", "tv_objects"}));
    }

    void findReferencesListsTheKeysAndOpensTheirNodes() {
        PageEditor e(kObjects);
        e.writeFile("sky.png", "");
        // The node's context menu names the files its section names.
        int index = -1;
        // The menu is prepared by an index into this list of nodes, not by a row of the tree
        // widget.
        const auto& nodes = e.window->trees().objects.nodes;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].text == "button_1") index = int(i);
        e.window->prepareObjectMenu(index);
        auto* menu = e.window->objectMenu()->findChild<QMenu*>("om_references");
        QVERIFY(menu && menu->menuAction()->isVisible());
        // button_1 also has a command, but only the file of its picture key is offered.
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().front()->text(), QString("sky.png"));
        menu->actions().front()->trigger();

        kae::app::ReferencesWindow* window = e.window->referencesWindow();
        QVERIFY(window && window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!window->isSearching(), 10000);
        QCoreApplication::processEvents();
        QStringList rows;
        for (const kae::app::FoundKey& k : window->references())
            rows << QString::fromStdString(k.section + " " + k.key + "=" + k.value);
        // The keys come in the order of the file, and the values as they are written there:
        // Sky.PNG is found by a search for sky.png but keeps its spelling.
        QCOMPARE(rows, QStringList({"picture_1 picture=sky.png", "button_1 picture=sky.png",
                                    "picture_2 picture=Sky.PNG"}));
        QCOMPARE(window->findChild<QLabel*>("l_references")->text(), QString("3 keys name sky.png."));
        QVERIFY(kae::test::unnamedControls(window).isEmpty());

        auto* list = window->findChild<QTreeWidget*>("lv_references");
        QTreeWidgetItem* item = list->topLevelItem(2);
        // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not
        // to the list. Row 2 is the third reference, the one of picture_2.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QCOMPARE(e.control<QTreeWidget>("tv_objects")->currentItem()->text(0), QString("picture_2"));
        QCOMPARE(e.window->activePage(), QString("Picture"));

        // A page field that names a file of the theme offers the same in its context menu.
        auto* field = e.control<QLineEdit>("e_pic");
        QCOMPARE(field->text(), QString("Sky.PNG"));
        QString offered;
        // Has to be armed before the event is sent: the menu holds up sendEvent() until it closes,
        // so only a timer that fires meanwhile can work it.
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a popup, "offered" stays empty and the comparison below fails.
            if (!popup) return;
            for (QAction* a : popup->actions())
                if (a->objectName() == "a_findreferences") {
                    offered = a->text();
                    // Makes the entry current, so that the Return sent after the loop triggers it
                    // and closes the menu.
                    popup->setActiveAction(a);
                }
            QTest::keyClick(popup, Qt::Key_Return);
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, field->rect().center(),
                                field->mapToGlobal(field->rect().center()));
        QApplication::sendEvent(field, &event);
        QCOMPARE(offered, QString("Find references to Sky.PNG"));
        QTRY_VERIFY_WITH_TIMEOUT(!window->isSearching(), 10000);
        QCoreApplication::processEvents();
        QCOMPARE(int(window->references().size()), 3);

        // A finding of the check about a key that names a file (for the check window).
        e.window->findReferencesOfFinding({kae::theme::Severity::Error, "desktop0.ini", "picture_2", "picture", "", 0});
        QTRY_VERIFY_WITH_TIMEOUT(!window->isSearching(), 10000);
        QCoreApplication::processEvents();
        // The finding passed in carries only the section and the key, with an empty message. The
        // name in the title therefore has to come from the value of that key.
        QCOMPARE(window->windowTitle(), QString("References to Sky.PNG"));
        QCOMPARE(int(window->references().size()), 3);

        // The same from the check window's context menu, on the finding of picture_2's name.
        e.writeFile("sky.png", "not yet a picture");
        // Closed so that its being visible at the end proves that the action showed it again. The
        // same pointer is used afterwards, so closing must not delete the window.
        window->close();
        e.window->checkTheme();
        kae::app::CheckWindow* check = e.window->checkWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!check->isChecking(), 10000);
        int row = -1;
        // The position in findings() is used as the row of the table below, so both have to keep
        // the same order.
        for (size_t i = 0; i < check->findings().size(); ++i)
            if (check->findings().at(i).section == "picture_2" && check->findings().at(i).key == "picture") row = int(i);
        QVERIFY(row >= 0);
        auto* findings = check->findChild<QTableView*>("lv_check");
        // The action takes no argument and works on the current row, so the row has to be set
        // before the trigger.
        findings->setCurrentIndex(findings->model()->index(row, 0));
        auto* action = findings->findChild<QAction*>("a_checkreferences");
        // Being a child of the table is not enough: the action also has to be among the table's
        // own actions.
        QVERIFY(action && findings->actions().contains(action));
        action->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isSearching(), 10000);
        QCoreApplication::processEvents();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QString("References to Sky.PNG"));
    }
};

// Supplies main() with the application object that the widgets need, and runs the private slots as
// tests in the order they are declared.
QTEST_MAIN(TreeFilterTest)
#include "test_tree_filter.moc"
