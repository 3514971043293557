// The position panel of the object pages: spin ranges, the anchor cross,
// full width and height with the Indents button, and the full reload that
// edits of the desktop's own panel ask for.

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/widgets/position_panel.h"
#include "accessible_edit.h"
#include "app/windows/indents_window.h"
#include "scripted_dialogs.h"

using kae::app::PositionPanel;

class PositionPanelTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    struct Panel {
        kae::EditorState state;
        kae::test::ScriptedDialogs dialogs;
        int dirtyMarks = 0;
        bool filling = false;  // what pageFilling answers
        QWidget window;
        PositionPanel* panel;
        explicit Panel(const std::string& section) {
            state.currentSection = section;
            kae::app::PageServices services{state, dialogs, [this] { ++dirtyMarks; }};
            services.pageFilling = [this] { return filling; };
            panel = new PositionPanel(services, &window);
            window.show();
        }
        QLineEdit* field(const char* name) const { return panel->findChild<QLineEdit*>(name); }
        QToolButton* button(const QString& name) const { return panel->findChild<QToolButton*>(name); }
    };

private slots:
    void initTestCase() { qputenv("VARNISK_REGISTRY", (dir_.path() + "/registry.reg").toUtf8()); }

    // The spin buttons step within -6000..6000 (position) and 1..6000 (size);
    // typed values are not limited.
    void spinRanges() {
        Panel p("button_1");
        struct Case {
            const char* field;
            const char* start;
            const char* step;
            const char* after;
        } cases[] = {
            {"E_left", "5999", "_up", "6000"},   {"E_left", "6000", "_up", "6000"},
            {"E_top", "-6000", "_down", "-6000"}, {"E_top", "0", "_down", "-1"},
            {"E_width", "1", "_down", "1"},      {"E_height", "6000", "_up", "6000"},
            {"E_width", "9000", "_down", "6000"},
        };
        for (const Case& c : cases) {
            p.field(c.field)->setText(c.start);
            p.button(QString(c.field) + c.step)->click();
            QCOMPARE(p.field(c.field)->text(), QString(c.after));
        }
        QTest::keyClicks(p.field("E_width"), "0");  // typed: 60000 stays as typed
        QCOMPARE(p.field("E_width")->text(), QString("60000"));
        QTest::keyClick(p.field("E_height"), Qt::Key_Up);  // the arrow keys step as the buttons do
        QCOMPARE(p.field("E_height")->text(), QString("6000"));
        QVERIFY(p.dirtyMarks >= int(std::size(cases)));
    }

    // The anchors are four independent toggles laid out as a cross.
    void anchorCross() {
        Panel p("button_1");
        QRect left = p.button("bf1")->geometry(), top = p.button("bf10")->geometry();
        QRect right = p.button("bf100")->geometry(), bottom = p.button("bf1000")->geometry();
        QCOMPARE(left.center().y(), right.center().y());
        QCOMPARE(top.center().x(), bottom.center().x());
        QVERIFY(left.right() < top.center().x() && top.center().x() < right.left());
        QVERIFY(top.bottom() < left.center().y() && left.center().y() < bottom.top());

        p.panel->setAlignFlags(10);
        p.button("bf1")->click();
        p.button("bf1000")->click();
        QCOMPARE(p.panel->alignFlags(true), 3);  // left and top
        p.button("bf100000")->click();
        QCOMPARE(p.panel->alignFlags(true), 3);
        QCOMPARE(p.panel->alignFlags(false), 35);
        QCOMPARE(p.dirtyMarks, 3);
    }

    // Full width or full height shows the Indents button; the desktop's own
    // panel asks the shell for a full reload at every change.
    void fullTogglesAndDesktopReload() {
        for (const char* section : {"shape_1", "desktop0"}) {
            Panel p(section);
            bool desktop = std::string(section) == "desktop0";
            QToolButton* indents = p.button("b_indents");
            QVERIFY(indents->isHidden());
            p.button("bf10000")->click();
            QVERIFY(!indents->isHidden());
            p.button("bf10000")->click();
            QVERIFY(indents->isHidden());
            p.panel->setAlignFlags(32);
            QVERIFY(!indents->isHidden());
            QCOMPARE(p.state.reloadLevel, desktop ? 2 : 0);

            auto raisedBy = [&](auto edit) {
                p.state.reloadLevel = 0;
                edit();
                return p.state.reloadLevel;
            };
            int expected = desktop ? 2 : 0;
            QCOMPARE(raisedBy([&] { QTest::keyClicks(p.field("E_left"), "1"); }), expected);
            QCOMPARE(raisedBy([&] { p.button("E_top_up")->click(); }), expected);
            QCOMPARE(raisedBy([&] { p.button("bf10")->click(); }), expected);
            QCOMPARE(raisedBy([&] { p.button("bf10000")->click(); }), expected);
            QCOMPARE(raisedBy([&] { indents->click(); }), expected);
            QVERIFY(p.panel->indents().isVisible());
            p.panel->indents().pressCancel();
        }
    }

    // Every change counts, typed or not (here through the accessibility
    // interface, as dictation and screen readers change controls); while
    // the page fills, none does, and the desktop's own panel asks for no reload.
    void changesOutsideFillingAreEdits() {
        using kae::test::AccessibleEdit;
        struct Case {
            const char* control;
            AccessibleEdit edit;
            bool reloads;  // on the desktop's own panel
        } const cases[] = {
            {"E_left", AccessibleEdit::replace("25"), true},  {"E_top", AccessibleEdit::insert(0, "-"), true},
            {"E_width", AccessibleEdit::erase(0, 1), true},   {"E_height", AccessibleEdit::replace("9"), true},
            {"bf10", AccessibleEdit::toggle(), true},         {"bf10000", AccessibleEdit::toggle(), true},
            {"cb_lock", AccessibleEdit::toggle(), false},
        };
        for (bool filling : {false, true})
            for (const Case& c : cases) {
                Panel p("desktop0");
                p.panel->field(1)->setText("10");
                p.panel->field(2)->setText("40");
                p.dirtyMarks = 0;
                p.state.reloadLevel = 0;
                p.filling = filling;
                QVERIFY2(kae::test::editAccessibly(p.panel->findChild<QWidget*>(c.control), c.edit), c.control);
                QCOMPARE(p.dirtyMarks, filling ? 0 : 1);
                QCOMPARE(p.state.reloadLevel, !filling && c.reloads ? 2 : 0);
            }
        // Showing a stored align value is no edit either.
        Panel p("desktop0");
        p.panel->setAlignFlags(59);
        QCOMPARE(p.dirtyMarks, 0);
        QCOMPARE(p.state.reloadLevel, 0);
    }
};

QTEST_MAIN(PositionPanelTest)
#include "test_position_panel.moc"
