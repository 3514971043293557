// The position panel of the object pages: spin ranges, the anchor cross,
// full width and height with the Indents button, and the full reload that
// edits of the desktop's own panel ask for.

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/widgets/position_panel.h"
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
        QWidget window;
        PositionPanel* panel;
        explicit Panel(const std::string& section) {
            state.currentSection = section;
            panel = new PositionPanel({state, dialogs, [this] { ++dirtyMarks; }}, &window);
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
};

QTEST_MAIN(PositionPanelTest)
#include "test_position_panel.moc"
