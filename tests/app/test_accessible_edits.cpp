// Edits made without key events — by dictation or a screen reader, through
// the accessibility interface — set the dirty mark like typed ones, so
// "Close" or choosing another node writes them; a load alone writes nothing.

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "accessible_edit.h"
#include "app/pages/button_page.h"
#include "app/widgets/position_panel.h"
#include "app/windows/indents_window.h"
#include "core/formats/vbtn.h"
#include "core/image/empty_picture.h"
#include "page_fixture.h"

using kae::test::AccessibleEdit;
using kae::test::editAccessibly;
using kae::test::PageEditor;

namespace {

const std::string kButtons =
    "[button_1]\r\ntype=1\r\ntext=Old\r\nhint=Tip\r\ncommand=run\r\nx=12\r\nwidth=77\r\nopacity=80\r\nlocked=0\r\n"
    "showicon=1\r\npicture=\r\n"
    "[button_2]\r\ntype=1\r\ntext=Other\r\nwidth=33\r\nshowicon=0\r\nalign=48\r\n";

// Leaves the page: "Close" pressed through its accessible action, or another node chosen.
enum class Leave { Close, OtherNode };

void leave(PageEditor& e, Leave how) {
    if (how == Leave::OtherNode) {
        e.choose("button_2");
        return;
    }
    QVERIFY(editAccessibly(e.control<QPushButton>("b_close"), AccessibleEdit::press()));
    QTRY_VERIFY(!e.window->isVisible());
}

}  // namespace

class AccessibleEditsTest : public QObject {
    Q_OBJECT

private slots:
    // Every kind of control of the Button page and its position panel.
    void buttonPageEditsAreWritten() {
        struct Case {
            const char* control;
            AccessibleEdit edit;
            const char* key;
            const char* written;
        } const cases[] = {
            {"E_hint", AccessibleEdit::replace("Go"), "text", "Go"},
            {"E_hint2", AccessibleEdit::erase(0, 1), "hint", "ip"},
            {"e_comm", AccessibleEdit::insert(3, " me"), "command", "run me"},
            {"e_comm2", AccessibleEdit::replace("enter"), "command2", "enter"},  // a hidden event's field
            {"E_path", AccessibleEdit::replace("/tmp"), "path", "/tmp"},
            {"E_icon", AccessibleEdit::replace("home.ico"), "icon", "home.ico"},
            {"e_picture", AccessibleEdit::replace("other.bmp"), "picture", "other.bmp"},
            {"e_label_x", AccessibleEdit::replace("7"), "x label", "7"},
            {"E_left", AccessibleEdit::replace("25"), "x", "25"},
            {"E_top", AccessibleEdit::insert(0, "-"), "y", "-10"},
            {"TrackBar3", AccessibleEdit::setValue(40), "opacity", "40"},
            {"cb_lock", AccessibleEdit::toggle(), "locked", "1"},
            {"CheckBox2", AccessibleEdit::toggle(), "showicon", "0"},
            {"bf100", AccessibleEdit::toggle(), "align", "5"},  // left (align 0) and right
        };
        for (Leave how : {Leave::Close, Leave::OtherNode})
            for (const Case& c : cases) {
                PageEditor e(kButtons);
                e.choose("button_1");
                QVERIFY(!e.window->isDirty());
                QVERIFY2(editAccessibly(e.control<QWidget>(c.control), c.edit), c.control);
                QVERIFY2(e.window->isDirty(), c.control);
                leave(e, how);
                QCOMPARE(e.value("button_1", c.key), std::string(c.written));
            }
    }

    // A plain load, and a load of another node after it, write nothing and
    // leave no dirty mark; the loads show the stored size (no size rule runs).
    // A node selected through the tree's accessible items (no click, no key)
    // is chosen: the page's edits are written and the node is loaded.
    void nodeSelectedAccessiblyIsChosen() {
        PageEditor e(kButtons);
        e.choose("button_1");
        QVERIFY(editAccessibly(e.control<QWidget>("E_hint"), AccessibleEdit::replace("Go")));
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(e.window->findChild<QWidget*>("tv_objects"));
        QAccessibleInterface* item = nullptr;
        for (int i = 0; i < tree->childCount() && !item; ++i)
            if (tree->child(i)->text(QAccessible::Name) == "button_2") item = tree->child(i);
        QVERIFY(item && item->actionInterface());
        item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(e.value("button_1", "text"), std::string("Go"));
        QCOMPARE(e.control("E_hint")->text(), QString("Other"));
    }

    void plainLoadWritesNothing() {
        for (Leave how : {Leave::Close, Leave::OtherNode}) {
            PageEditor e(kButtons);
            std::string before = e.readAt(e.theme() + "desktop0.ini");
            e.choose("button_1");
            QVERIFY(!e.window->isDirty());
            QCOMPARE(e.control("E_width")->text(), QString("77"));
            leave(e, how);
            QVERIFY(!e.window->isDirty());
            if (how == Leave::OtherNode) {
                QCOMPARE(e.control("E_width")->text(), QString("33"));
                leave(e, Leave::Close);
            }
            QCOMPARE(e.readAt(e.theme() + "desktop0.ini"), before);
            QCOMPARE(e.state.reloadLevel, 0);
        }
    }

    // Emptying the picture name and leaving the field empties the three
    // state pictures, whichever way it was emptied; the page's own change of
    // the name (Delete empties the shown state only) is no such edit.
    void emptiedPictureNameEmptiesTheStates() {
        struct Case {
            const char* how;
            std::array<bool, 3> emptied;
        } const cases[] = {
            {"typed", {true, true, true}},
            {"accessible", {true, true, true}},
            {"Delete", {true, false, false}},
        };
        for (const Case& c : cases) {
            PageEditor e("[button_1]\r\ntype=1\r\npicture=b.vbtn\r\n");
            kae::formats::ButtonFile button;
            button.states = {kae::Image(20, 10, {0, 0, 200, 255}), kae::Image(20, 10, {0, 200, 0, 255}),
                             kae::Image(20, 10, {200, 0, 0, 255})};
            e.writeAt(e.theme() + "b.vbtn", kae::formats::encodeButtonFile(button));
            e.choose("button_1");
            auto* page = qobject_cast<kae::app::ButtonPage*>(e.window->page("Button"));
            auto* name = e.control("e_picture");
            std::string how = c.how;
            if (how == "typed") e.type("e_picture", "");
            else if (how == "accessible") QVERIFY(editAccessibly(name, AccessibleEdit::replace("")));
            else e.control<QToolButton>("b_del")->click();
            QVERIFY(name->text().isEmpty());
            name->setFocus();
            name->clearFocus();
            for (int s = 0; s < 3; ++s)
                QCOMPARE(kae::graphics::isEmptyPicture(page->statePictures()[size_t(s)]), c.emptied[size_t(s)]);
        }
    }

    // "Ok" of the Indents window writes the four fields at once and sets the
    // dirty mark; a field that is not an integer keeps the window open. The
    // same values typed or given through the accessibility interface end
    // in the same file, the same messages and the same windows.
    void indentsOkTypedOrAccessible() {
        const IndentsCase cases[] = {{{"1", "2", "-3", " 4"}}, {{"5", "6", "x7", "8"}}};
        IndentsOutcome outcomes[2][2];
        for (int c = 0; c < 2; ++c) {
            for (bool accessible : {false, true}) runIndents(cases[c], accessible, outcomes[c][accessible]);
            const IndentsOutcome &typed = outcomes[c][0], &accessible = outcomes[c][1];
            QCOMPARE(accessible.file, typed.file);
            QCOMPARE(accessible.keys, typed.keys);
            QCOMPARE(accessible.asked, typed.asked);
            QCOMPARE(accessible.open, typed.open);
            QCOMPARE(accessible.dirty, typed.dirty);
            QCOMPARE(accessible.mainEnabled, typed.mainEnabled);
        }
        // What both ways did: the first case wrote every key, the second stopped at "x7".
        const IndentsOutcome &written = outcomes[0][1], &stopped = outcomes[1][1];
        QCOMPARE(written.keys, (std::array<std::string, 4>{"1", "2", "-3", "4"}));
        QVERIFY(written.asked.isEmpty());
        QVERIFY(written.dirty && !written.open && written.mainEnabled);
        QCOMPARE(stopped.keys, (std::array<std::string, 4>{"5", "6", "<absent>", "<absent>"}));
        QCOMPARE(stopped.asked, QStringList{"error: 'x7' is not a valid integer value"});
        QVERIFY(!stopped.dirty && stopped.open && !stopped.mainEnabled);
    }

private:
    struct IndentsCase {
        const char* values[4];
    };
    struct IndentsOutcome {
        std::string file;
        std::array<std::string, 4> keys;
        QStringList asked;
        bool open = false, dirty = false, mainEnabled = false;
    };

    // Fills the Indents window of the Button page's panel and presses "Ok".
    void runIndents(const IndentsCase& c, bool accessible, IndentsOutcome& out) {
        const char* const fields[4] = {"E_left", "E_top", "E_right", "E_bot"};
        const char* const keys[4] = {"ileft", "itop", "iright", "ibot"};
        PageEditor e(kButtons);
        e.choose("button_1");
        e.window->findChild<kae::app::PositionPanel*>("p_position")->openIndents();
        kae::app::IndentsWindow* indents = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<kae::app::IndentsWindow*>(w); found && found->isVisible()) indents = found;
        QVERIFY2(indents, "the Indents window is not shown");
        for (int i = 0; i < 4; ++i) {
            auto* field = indents->findChild<QLineEdit*>(fields[i]);
            if (accessible) {
                QVERIFY(editAccessibly(field, AccessibleEdit::replace(c.values[i])));
            } else {
                field->selectAll();
                QTest::keyClicks(field, c.values[i]);
            }
        }
        QVERIFY(!e.window->isDirty());  // the fields alone do not mark the page
        auto* ok = indents->findChild<QPushButton*>("b_ok");
        if (accessible) {
            QVERIFY(editAccessibly(ok, AccessibleEdit::press()));
            QTRY_VERIFY(indents->isHidden() || !e.dialogs.asked.isEmpty());
        } else {
            QTest::mouseClick(ok, Qt::LeftButton);
        }
        out.file = e.readAt(e.theme() + "desktop0.ini");
        for (int i = 0; i < 4; ++i) out.keys[size_t(i)] = e.value("button_1", keys[i]);
        out.asked = e.dialogs.asked;
        out.open = indents->isVisible();
        out.dirty = e.window->isDirty();
        out.mainEnabled = e.window->isEnabled();
        indents->pressCancel();
    }
};

QTEST_MAIN(AccessibleEditsTest)
#include "test_accessible_edits.moc"
