// Moving in the object tree: every key, type-ahead and click makes the node
// it reaches current through one path, which writes the page back and loads
// the node; edits, Delete and the shortcuts then act on that node.

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

const char* const kShapes =
    "[shape_1]\r\ntype=16\r\nx=1\r\ny=1\r\nwidth=10\r\nheight=10\r\n"
    "[shape_2]\r\ntype=16\r\nx=2\r\ny=2\r\nwidth=10\r\nheight=10\r\n"
    "[text_1]\r\ntype=18\r\nx=3\r\ny=3\r\nwidth=10\r\nheight=10\r\n"
    "[shape_3]\r\ntype=16\r\nx=4\r\ny=4\r\nwidth=10\r\nheight=10\r\n";

QTreeWidget* objectTree(PageEditor& e) { return e.control<QTreeWidget>("tv_objects"); }

}  // namespace

class TreeNavigationTest : public QObject {
    Q_OBJECT

private slots:
    // Each key moves to a node and the page shows that node.
    void everyKeyLoadsTheNodeItReaches() {
        PageEditor e(kShapes);
        QTreeWidget* tree = objectTree(e);
        e.choose("shape_2");
        tree->setFocus();
        struct Step {
            std::vector<int> keys;
            const char* typed;  // type-ahead, after the keys
            const char* section;
        } const steps[] = {
            {{Qt::Key_End}, "", "shape_3"},     {{Qt::Key_Home}, "", "desktop0"},
            {{Qt::Key_PageDown}, "", "shape_3"}, {{Qt::Key_PageUp}, "", "desktop0"},
            {{Qt::Key_Down}, "", "shape_1"},     {{Qt::Key_Down, Qt::Key_Down}, "", "text_1"},
            {{Qt::Key_Up}, "", "shape_2"},       {{}, "text", "text_1"},
        };
        for (const Step& s : steps) {
            for (int key : s.keys) QTest::keyClick(tree, Qt::Key(key));
            if (*s.typed) QTest::keyClicks(tree, s.typed);
            QCOMPARE(tree->currentItem()->text(0), QString(s.section));
            QCOMPARE(e.state.currentSection, std::string(s.section));
            QVERIFY(e.window->page(e.window->activePage())->isEnabled());
        }
    }

    // An edit made after a key moved on goes into the node it was made on,
    // and the next node is loaded from its own section.
    void anEditGoesToTheNodeItWasMadeOn() {
        PageEditor e(kShapes);
        QTreeWidget* tree = objectTree(e);
        e.choose("shape_1");
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_End);
        e.type("E_left", "333");
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Home);
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(e.value("shape_3", "x"), std::string("333"));
        QCOMPARE(e.value("shape_1", "x"), std::string("1"));
        QCOMPARE(e.control("E_left")->text(), QString("1"));
    }

    // Delete takes the node that is current, after the keys moved there.
    void deleteTakesTheCurrentNode() {
        PageEditor e(kShapes);
        QTreeWidget* tree = objectTree(e);
        e.choose("shape_1");
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_End);
        QTest::keyClick(tree, Qt::Key_Up);
        e.dialogs.yesNoAnswers.push_back(true);
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(e.value("text_1", "type"), std::string("<absent>"));
        QCOMPARE(e.value("shape_3", "type"), std::string("16"));
        QCOMPARE(e.value("shape_2", "type"), std::string("16"));
    }

    // A page that cannot be written keeps the node: the highlight goes back to it.
    void aRefusedApplyKeepsTheNode() {
        PageEditor e(kShapes);
        QTreeWidget* tree = objectTree(e);
        e.choose("shape_1");
        e.type("E_left", "wide");
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(e.dialogs.asked.filter("error").size(), 1);
        QTRY_COMPARE(tree->currentItem()->text(0), QString("shape_1"));
        QCOMPARE(e.state.currentSection, std::string("shape_1"));
        QCOMPARE(e.control("E_left")->text(), QString("wide"));
        QCOMPARE(e.dialogs.asked.filter("error").size(), 1);
    }

    // The shortcuts of the tree, shown in the context menu's items too.
    void shortcutsOfTheTree() {
        PageEditor e(kShapes);
        QTreeWidget* tree = objectTree(e);
        struct Item {
            const char* name;
            QKeySequence keys;
        } const items[] = {
            {"om_copy", QKeySequence(Qt::CTRL | Qt::Key_C)}, {"om_paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
            {"om_rename", QKeySequence(Qt::Key_F2)},          {"om_delete", QKeySequence(Qt::Key_Delete)},
            {"om_new", QKeySequence(Qt::CTRL | Qt::Key_N)},
        };
        for (const Item& item : items) {
            QAction* found = nullptr;
            for (QAction* a : e.window->objectMenu()->actions())
                if (a->objectName() == item.name) found = a;
            QVERIFY2(found, item.name);
            QCOMPARE(found->shortcut(), item.keys);
        }

        // Copy and paste by keys: a copy of shape_2 named by the naming rule.
        e.choose("shape_2");
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(tree, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.value("shape_2_1", "x"), std::string("2"));

        // F2 renames the current node.
        e.choose("shape_1");
        tree->setFocus();
        e.dialogs.textAnswers.push_back("shape_9");
        QTest::keyClick(tree, Qt::Key_F2);
        QCOMPARE(e.value("shape_9", "x"), std::string("1"));
        QCOMPARE(e.value("shape_1", "x"), std::string("<absent>"));

        // Ctrl+N opens the New menu at the node.
        tree->setFocus();
        QMenu* opened = nullptr;
        QTimer::singleShot(0, [&] {
            opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (opened) opened->close();
        });
        QTest::keyClick(tree, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(opened);
    }
};

QTEST_MAIN(TreeNavigationTest)
#include "test_tree_navigation.moc"
