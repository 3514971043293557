// The canvas as a layout editor through the real window: several objects
// chosen by rubber band, Ctrl+click (on the canvas and in the tree) and
// Ctrl+A; arranged, dragged and nudged together; each arrangement one undo
// step writing what typing the same places into each page writes.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include "accessible_edit.h"
#include "app/desktop_canvas.h"
#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

const char* const kRow =
    "grid=1\r\n"
    "[shape_1]\r\ntype=16\r\nx=100\r\ny=100\r\nwidth=50\r\nheight=40\r\nlocked=0\r\n"
    "[shape_2]\r\ntype=16\r\nx=210\r\ny=130\r\nwidth=30\r\nheight=30\r\nlocked=0\r\n"
    "[text_1]\r\ntype=18\r\nx=330\r\ny=90\r\nwidth=60\r\nheight=20\r\nlocked=0\r\n"
    "[shape_3]\r\ntype=16\r\nx=500\r\ny=400\r\nwidth=40\r\nheight=40\r\nlocked=1\r\n";

kae::app::DesktopCanvas* shownCanvas(PageEditor& e) {
    e.window->buildTrees();
    e.window->setCanvasShown(true);
    kae::app::DesktopCanvas* canvas = e.window->canvas();
    canvas->setScreenSize({800, 600});
    canvas->setFitsWindow(false);
    return canvas;
}

void mouse(kae::app::DesktopCanvas* canvas, QEvent::Type type, QPoint desktop, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* view = canvas->view();
    const QPoint at = canvas->viewPoint(desktop.x(), desktop.y());
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(view, &event);
}

void drag(kae::app::DesktopCanvas* canvas, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    mouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    mouse(canvas, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, modifiers);
    mouse(canvas, QEvent::MouseMove, to, Qt::LeftButton, modifiers);
    mouse(canvas, QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
}

std::vector<std::string> chosen(kae::app::DesktopCanvas* canvas) { return canvas->chosen(); }

QStringList treeSelection(PageEditor& e) {
    QStringList names;
    for (QTreeWidgetItem* item : e.control<QTreeWidget>("tv_objects")->selectedItems()) names << item->text(0);
    names.sort();
    return names;
}

QAction* tool(kae::app::DesktopCanvas* canvas, const char* name) {
    auto* action = canvas->findChild<QAction*>(name);
    if (!action) qFatal("no action %s", name);
    return action;
}

}  // namespace

class CanvasArrangeTest : public QObject {
    Q_OBJECT

private slots:
    // A band chooses what lies inside it, with Alt what it touches; the
    // page shows the first, the header counts them, the tree selects them.
    void theRubberBandChoosesWhatItHolds() {
        struct Case {
            QPoint from, to;
            Qt::KeyboardModifiers modifiers;
            std::vector<std::string> chosen;
        } const cases[] = {
            {{90, 80}, {260, 170}, Qt::NoModifier, {"shape_1", "shape_2"}},
            {{90, 80}, {250, 150}, Qt::NoModifier, {"shape_1"}},  // shape_2 sticks out
            {{90, 80}, {250, 150}, Qt::AltModifier, {"shape_1", "shape_2"}},
            {{120, 95}, {340, 120}, Qt::AltModifier, {"shape_1", "text_1"}},
        };
        for (const Case& c : cases) {
            PageEditor e(kRow);
            auto* canvas = shownCanvas(e);
            drag(canvas, c.from, c.to, c.modifiers);
            QCOMPARE(chosen(canvas), c.chosen);
            QCOMPARE(e.state.currentSection, c.chosen.front());
            QStringList names;
            for (const std::string& s : c.chosen) names << QString::fromStdString(s);
            names.sort();
            QCOMPARE(treeSelection(e), names);
            const QString header = e.control<QLabel>("l_header")->text();
            QCOMPARE(header.contains(QString("(%1 objects chosen)").arg(c.chosen.size())), c.chosen.size() > 1);
        }
    }

    // Ctrl+click adds on the canvas and in the tree alike; Ctrl+A takes the whole desktop.
    void ctrlClickAndSelectAll() {
        PageEditor e(kRow);
        auto* canvas = shownCanvas(e);
        drag(canvas, {110, 110}, {110, 110});
        drag(canvas, {350, 95}, {350, 95}, Qt::ControlModifier);
        QCOMPARE(chosen(canvas), (std::vector<std::string>{"shape_1", "text_1"}));
        QCOMPARE(e.state.currentSection, std::string("shape_1"));
        QCOMPARE(treeSelection(e), QStringList({"shape_1", "text_1"}));

        // In the tree: Ctrl+click one more; the page stays on shape_1.
        auto* tree = e.control<QTreeWidget>("tv_objects");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == "shape_2")
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, tree->visualItemRect(*it).center());
        QCOMPARE(e.state.currentSection, std::string("shape_1"));
        QCOMPARE(tree->currentItem()->text(0), QString("shape_1"));
        QCOMPARE(chosen(canvas), (std::vector<std::string>{"shape_1", "shape_2", "text_1"}));

        // Ctrl+click again takes one out.
        drag(canvas, {350, 95}, {350, 95}, Qt::ControlModifier);
        QCOMPARE(chosen(canvas), (std::vector<std::string>{"shape_1", "shape_2"}));

        tool(canvas, "a_select_all")->trigger();
        QCOMPARE(chosen(canvas), (std::vector<std::string>{"shape_1", "shape_2", "text_1", "shape_3"}));
        QVERIFY(e.control<QLabel>("l_header")->text().endsWith("(4 objects chosen)"));
    }

    // Each tool writes what typing the same places into each page writes, as
    // one step; one undo puts every byte back. Locked objects stay.
    void toolsWriteWhatThePagesWrite() {
        struct Case {
            const char* tool;
            const char* caption;
            std::vector<std::pair<const char*, const char*>> typed;  // section, "E_left=..;E_top=.."
        } const cases[] = {
            {"a_align_left", "Align Left", {{"shape_2", "E_left=100"}, {"text_1", "E_left=100"}}},
            {"a_align_right", "Align Right", {{"shape_2", "E_left=120"}, {"text_1", "E_left=90"}}},
            {"a_align_top", "Align Top", {{"shape_2", "E_top=100"}, {"text_1", "E_top=100"}}},
            {"a_align_bottom", "Align Bottom", {{"shape_2", "E_top=110"}, {"text_1", "E_top=120"}}},
            {"a_align_hcentre", "Align Horizontal Centers", {{"shape_2", "E_left=110"}, {"text_1", "E_left=95"}}},
            {"a_align_vcentre", "Align Vertical Centers", {{"shape_2", "E_top=105"}, {"text_1", "E_top=110"}}},
            {"a_distribute_h", "Distribute Horizontally", {{"shape_2", "E_left=225"}}},  // gaps of 75
            {"a_distribute_v", "Distribute Vertically", {}},  // gaps of -10 already: nothing is written
            {"a_same_width", "Same Width", {{"shape_2", "E_width=50"}, {"text_1", "E_width=50"}}},
            {"a_same_height", "Same Height", {{"shape_2", "E_height=40"}, {"text_1", "E_height=40"}}},
            {"a_same_size", "Same Size",
             {{"shape_2", "E_width=50;E_height=40"}, {"text_1", "E_width=50;E_height=40"}}},
        };
        for (const Case& c : cases) {
            PageEditor arranged(kRow), typed(kRow);
            auto* canvas = shownCanvas(arranged);
            shownCanvas(typed);
            const std::string before = PageEditor::readAt(arranged.theme() + "desktop0.ini");
            drag(canvas, {90, 80}, {400, 170});  // shape_1, shape_2 and text_1; shape_3 is far
            QCOMPARE(chosen(canvas).size(), size_t(3));
            QAction* action = tool(canvas, c.tool);
            QCOMPARE(action->text(), QString(c.caption));
            action->trigger();
            const std::string after = PageEditor::readAt(arranged.theme() + "desktop0.ini");
            QCOMPARE(arranged.state.currentSection, std::string("shape_1"));
            QCOMPARE(chosen(canvas).size(), size_t(3));
            // One undo puts every byte back (before the other editor's steps join the journal).
            if (after != before) {
                arranged.window->undoStep();
                QCOMPARE(PageEditor::readAt(arranged.theme() + "desktop0.ini"), before);
            }

            for (const auto& [section, fields] : c.typed) {
                typed.choose(section);
                for (const QString& field : QString(fields).split(';')) {
                    const QStringList kv = field.split('=');
                    typed.type(qPrintable(kv[0]), kv[1]);
                }
                QVERIFY(typed.window->applyIfDirty());
            }
            QCOMPARE(after, PageEditor::readAt(typed.theme() + "desktop0.ini"));
        }
    }

    // A drag moves every chosen object but the locked; the arrow keys nudge
    // them by 1, with Shift by the grid.
    void theChosenMoveTogether() {
        PageEditor e(std::string(kRow).replace(0, 8, "grid=10\r\n"));
        auto* canvas = shownCanvas(e);
        drag(canvas, {110, 110}, {110, 110});
        drag(canvas, {510, 410}, {510, 410}, Qt::ControlModifier);  // the locked one
        drag(canvas, {215, 135}, {215, 135}, Qt::ControlModifier);
        drag(canvas, {110, 110}, {113, 128}, Qt::AltModifier);  // free: no guide, no grid
        QCOMPARE(e.value("shape_1", "x"), std::string("103"));
        QCOMPARE(e.value("shape_1", "y"), std::string("118"));
        QCOMPARE(e.value("shape_2", "x"), std::string("213"));
        QCOMPARE(e.value("shape_2", "y"), std::string("148"));
        QCOMPARE(e.value("shape_3", "x"), std::string("500"));
        QTest::keyClick(canvas->view(), Qt::Key_Left);
        QCOMPARE(e.value("shape_1", "x"), std::string("102"));
        QCOMPARE(e.value("shape_2", "x"), std::string("212"));
        QTest::keyClick(canvas->view(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(e.value("shape_1", "y"), std::string("128"));
        QCOMPARE(e.value("shape_2", "y"), std::string("158"));
        QCOMPARE(e.value("shape_3", "y"), std::string("400"));
        // Each move was one step.
        e.window->undoStep();
        QCOMPARE(e.value("shape_1", "y"), std::string("118"));
        QCOMPARE(e.value("shape_2", "y"), std::string("148"));
    }

    // Near another object's edge the drag snaps onto it and shows the guide.
    void aDragSnapsToTheGuides() {
        PageEditor e(kRow);
        auto* canvas = shownCanvas(e);
        drag(canvas, {220, 140}, {220, 140});
        mouse(canvas, QEvent::MouseButtonPress, {220, 140}, Qt::LeftButton);
        // The corner at 142, 103: its bottom edge 2 px off shape_1's centre line, nothing near across.
        mouse(canvas, QEvent::MouseMove, {152, 113}, Qt::LeftButton);
        QCOMPARE(canvas->guides(), (std::vector<kae::theme::SnapGuide>{{false, 120}}));
        // At 147: its left edge 3 px off shape_1's right edge.
        mouse(canvas, QEvent::MouseMove, {157, 113}, Qt::LeftButton);
        QCOMPARE(canvas->guides(), (std::vector<kae::theme::SnapGuide>{{true, 150}, {false, 120}}));
        mouse(canvas, QEvent::MouseButtonRelease, {157, 113}, Qt::NoButton);
        QCOMPARE(e.value("shape_2", "x"), std::string("150"));
        QCOMPARE(e.value("shape_2", "y"), std::string("105"));
        QVERIFY(canvas->guides().empty());
    }

    // Copy, paste and duplicate take the whole selection by the tree's copy
    // rules; a duplicate stands one grid step off; each is one undo step.
    void copyPasteAndDuplicate() {
        PageEditor e(std::string(kRow).replace(0, 8, "grid=10\r\n"));
        auto* canvas = shownCanvas(e);
        const std::string before = PageEditor::readAt(e.theme() + "desktop0.ini");
        drag(canvas, {110, 110}, {110, 110});
        drag(canvas, {215, 135}, {215, 135}, Qt::ControlModifier);
        canvas->view()->setFocus();
        QTest::keyClick(canvas->view(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(chosen(canvas), (std::vector<std::string>{"shape_1_1", "shape_2_1"}));
        QCOMPARE(e.value("shape_1_1", "x"), std::string("110"));
        QCOMPARE(e.value("shape_1_1", "y"), std::string("110"));
        QCOMPARE(e.value("shape_2_1", "x"), std::string("220"));
        QCOMPARE(e.value("shape_2_1", "y"), std::string("140"));
        QCOMPARE(e.value("shape_1", "x"), std::string("100"));
        e.window->undoStep();
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"), before);

        drag(canvas, {110, 110}, {110, 110});
        drag(canvas, {215, 135}, {215, 135}, Qt::ControlModifier);
        canvas->view()->setFocus();
        QTest::keyClick(canvas->view(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(canvas->view(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.value("shape_1_1", "x"), std::string("100"));
        QCOMPARE(e.value("shape_2_1", "x"), std::string("210"));
        QCOMPARE(e.keyLines("shape_2_1"), e.keyLines("shape_2"));
    }

    // With several objects of one kind chosen, a property edited on the page
    // reaches every chosen section of that kind, that key alone, in one step.
    void aPropertyEditReachesEveryChosenObject() {
        PageEditor e(kRow);
        auto* canvas = shownCanvas(e);
        drag(canvas, {90, 80}, {400, 170});  // shape_1, shape_2 and text_1
        QCOMPARE(chosen(canvas).size(), size_t(3));
        const QStringList shape2 = e.keyLines("shape_2"), text1 = e.keyLines("text_1"), shape3 = e.keyLines("shape_3");
        const std::string before = PageEditor::readAt(e.theme() + "desktop0.ini");
        e.control<QAbstractButton>("cb_lock")->click();  // Locked
        QVERIFY(e.window->applyIfDirty());
        QCOMPARE(e.value("shape_1", "locked"), std::string("1"));
        QStringList locked = shape2;
        locked.replaceInStrings("locked=0", "locked=1");
        QCOMPARE(e.keyLines("shape_2"), locked);
        QCOMPARE(e.keyLines("text_1"), text1);    // another kind
        QCOMPARE(e.keyLines("shape_3"), shape3);  // not chosen
        e.window->undoStep();
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"), before);

        // A key the sections lack, set on the page, joins every chosen one of the kind.
        drag(canvas, {90, 80}, {400, 170});
        QCOMPARE(chosen(canvas).size(), size_t(3));
        e.type("e_shape_border", "3");
        QVERIFY(e.window->applyIfDirty());
        QCOMPARE(e.value("shape_1", "border width"), std::string("3"));
        QCOMPARE(e.value("shape_2", "border width"), std::string("3"));
        QCOMPARE(e.keyLines("text_1"), text1);
        QCOMPARE(e.keyLines("shape_3"), shape3);
    }

    // A property the chosen objects of the page's kind hold differently shows
    // as mixed (the page keeps the first one's value) until it is changed;
    // one they share, or another kind holds differently, does not.
    void aPropertyHeldDifferentlyShowsAsMixed() {
        PageEditor e(kRow);
        auto* canvas = shownCanvas(e);
        drag(canvas, {90, 80}, {400, 170});  // shape_1, shape_2 and text_1
        QCOMPARE(chosen(canvas).size(), size_t(3));
        auto mixed = [&](const char* name) { return e.control<QWidget>(name)->property("mixed").toBool(); };
        QVERIFY(mixed("E_left"));    // 100 and 210
        QVERIFY(mixed("E_width"));   // 50 and 30
        QVERIFY(!mixed("cb_lock"));  // both 0; text_1 is another kind
        QCOMPARE(e.control<QLineEdit>("E_left")->text(), QString("100"));
        QVERIFY(!e.control<QWidget>("E_left")->accessibleDescription().isEmpty());
        e.type("E_left", "120");
        QVERIFY(!mixed("E_left"));
        QVERIFY(mixed("E_width"));
        QVERIFY(mixed("E_height"));  // 40 and 30
        // A change through the accessibility interface ends the mark as a typed one does.
        QVERIFY(kae::test::editAccessibly(e.control<QWidget>("E_height"), kae::test::AccessibleEdit::replace("41")));
        QVERIFY(!mixed("E_height"));
        QVERIFY(e.window->applyIfDirty());
        QCOMPARE(e.value("shape_2", "x"), std::string("120"));
        QCOMPARE(e.value("shape_2", "width"), std::string("30"));  // mixed and unchanged: as it was
        // Another object alone chosen: nothing is mixed.
        mouse(canvas, QEvent::MouseButtonPress, {520, 420}, Qt::LeftButton);
        mouse(canvas, QEvent::MouseButtonRelease, {520, 420}, Qt::NoButton);
        QCOMPARE(chosen(canvas).size(), size_t(1));
        QVERIFY(!mixed("E_width"));
    }

    // Ctrl+wheel zooms about the cursor through the listed steps; Ctrl+0 is 100 %.
    void zoom() {
        PageEditor e(kRow);
        auto* canvas = shownCanvas(e);
        QCOMPARE(canvas->scale(), 1.0);
        auto wheel = [&](int delta) {
            const QPoint at = canvas->viewPoint(200, 150);
            QWheelEvent event(at, canvas->view()->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(canvas->view(), &event);
        };
        wheel(120);
        QCOMPARE(canvas->scale(), 1.5);
        wheel(120);
        QCOMPARE(canvas->scale(), 2.0);
        wheel(-120);
        wheel(-120);
        wheel(-120);
        QCOMPARE(canvas->scale(), 0.75);
        for (int i = 0; i < 6; ++i) wheel(-120);
        QCOMPARE(canvas->scale(), kae::app::DesktopCanvas::kMinZoom);
        tool(canvas, "a_zoom_actual")->trigger();
        QCOMPARE(canvas->scale(), 1.0);
        // Zoomed, a click still finds its object.
        canvas->setZoom(4.0);
        drag(canvas, {215, 135}, {215, 135});
        QCOMPARE(e.state.currentSection, std::string("shape_2"));
    }
};

QTEST_MAIN(CanvasArrangeTest)
#include "test_canvas_arrange.moc"
