// The Timer page through the real main window, offscreen: timers of
// timers.ini loaded, edited and written back as theme-wide data.

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

#include "accessible_edit.h"
#include "app/pages/timer_page.h"
#include "page_fixture.h"

using kae::test::PageEditor;

// The slots write timers.ini after the editor has started, so buildTrees() has to run before
// choose() can find a timer's node.
class TimerPageTest : public QObject {
    Q_OBJECT

private slots:
    // A timer without "interval" shows 60 and, written as a new timer is,
    // writes 60; the command as typed.
    void aTimerWritesItsKeys() {
        PageEditor e("");
        // timer_1 has no keys, to show the defaults. timer_2 is never chosen and has to come
        // through the apply unchanged.
        e.writeFile("timers.ini", "[timer_1]\r\n[timer_2]\r\ninterval=5\r\n");
        e.window->buildTrees();
        e.choose("timer_1");
        QCOMPARE(e.window->activePage(), QString("Timer"));
        QVERIFY(e.window->page("Timer")->findChild<QWidget*>("p_position") == nullptr);
        QCOMPARE(e.control("e_interval")->text(), QString("60"));
        QVERIFY(!e.control<QCheckBox>("cb_timer")->isChecked());
        e.type("e_timer", "notify-send \"tea\"");
        e.control<QCheckBox>("cb_timer")->click();
        // Cleared after the edits, so that the check further down proves that writing the page
        // sets it.
        e.state.themeWideChanged = false;
        // Has to come before the apply: interval was neither stored nor edited, and this call gets
        // its default of 60 written too.
        e.window->page("Timer")->writeAbsentKeys();
        e.window->applyPage();
        // Comparing the whole file also fixes the order of the keys, the quotes left as typed and
        // the untouched timer_2.
        QCOMPARE(PageEditor::readAt(e.theme() + "timers.ini"),
                 std::string("[timer_1]\r\ninterval=60\r\ncommand=notify-send \"tea\"\r\nenabled=1\r\n"
                             "[timer_2]\r\ninterval=5\r\n"));
        QVERIFY(e.state.themeWideChanged);
        QCOMPARE(e.value("desktop0", "type"), std::string("0"));
    }

    // The spin buttons step within 1..28800; a typed value is not limited.
    void theInterval() {
        PageEditor e("");
        e.writeFile("timers.ini", "[timer_1]\r\ninterval=28800\r\n");
        e.window->buildTrees();
        e.choose("timer_1");
        // The value already stands at the upper end, so a step up leaves 28800; below, a step down
        // from 1 likewise stays at 1.
        e.control<QToolButton>("e_interval_up")->click();
        QCOMPARE(e.control("e_interval")->text(), QString("28800"));
        e.type("e_interval", "1");
        e.control<QToolButton>("e_interval_down")->click();
        QCOMPARE(e.control("e_interval")->text(), QString("1"));
        // The Up key steps the field as the button does, here from 1 to 2.
        QTest::keyClick(e.control("e_interval"), Qt::Key_Up);
        QCOMPARE(e.control("e_interval")->text(), QString("2"));
        e.type("e_interval", "99999");
        e.window->applyPage();
        QCOMPARE(e.value("timer_1", "interval", "timers.ini"), std::string("99999"));
        // Text that is no number is refused with an error, and the file keeps the 99999 of the
        // apply before.
        e.type("e_interval", "soon");
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked.last(), QString("error: 'soon' is not a valid integer value"));
        QCOMPARE(e.value("timer_1", "interval", "timers.ini"), std::string("99999"));
    }

    void assistiveEditsAreWritten() {
        using kae::test::AccessibleEdit;
        PageEditor e("");
        e.writeFile("timers.ini", "[timer_1]\r\ninterval=10\r\ncommand=a\r\nenabled=1\r\n");
        e.window->buildTrees();
        e.choose("timer_1");
        // The insertion goes in at offset 1, behind the "a", which makes the command "ab".
        QVERIFY(kae::test::editAccessibly(e.control<QWidget>("e_timer"), AccessibleEdit::insert(1, "b")));
        // The timer was stored with enabled=1, so one toggle has to write enabled=0.
        QVERIFY(kae::test::editAccessibly(e.control<QWidget>("cb_timer"), AccessibleEdit::toggle()));
        QVERIFY(e.window->isDirty());
        // No applyPage() comes first: closing has to write the pending edits by itself.
        e.window->pressClose();
        QCOMPARE(PageEditor::readAt(e.theme() + "timers.ini"),
                 std::string("[timer_1]\r\ninterval=10\r\ncommand=ab\r\nenabled=0\r\n"));
    }
};

QTEST_MAIN(TimerPageTest)
#include "test_timer_page.moc"
