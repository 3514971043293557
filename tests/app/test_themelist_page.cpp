// The themelist page through the real main window, offscreen.

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "accessible_edit.h"
#include "page_fixture.h"

using kae::test::PageEditor;

class ThemeListPageTest : public QObject {
    Q_OBJECT

private slots:
    // A theme list without keys: its defaults, no size, every key in order.
    void aThemeListWritesEveryKeyInOrder() {
        PageEditor e("[themelist_1]\r\ntype=24\r\nwidth=77\r\n");
        e.choose("themelist_1");
        QCOMPARE(e.window->activePage(), QString("themelist"));
        for (const char* field : {"E_width", "E_height"}) {
            QCOMPARE(e.control(field)->text(), QString("not used"));
            QVERIFY(!e.control(field)->isEnabled());
        }
        QVERIFY(e.control<QWidget>("bf10000")->isHidden() && e.control<QWidget>("b_indents")->isHidden());
        QVERIFY(!e.control<QWidget>("cb_lock")->isHidden());
        QCOMPARE(e.control<QComboBox>("ComboBox3")->currentText(), QString("50%"));
        QCOMPARE(e.control("e_tl_r")->text(), QString("6"));
        e.window->page("themelist")->writeAbsentKeys();  // as a new theme list is written
        e.type("e_tl", "/themes/");
        e.control<QComboBox>("ComboBox3")->setCurrentIndex(4);
        e.window->applyPage();
        QCOMPARE(e.keyLines("themelist_1"),
                 QStringList({"type=24", "width=77", "path=/themes/", "x=0", "y=0", "rows=6", "columns=6", "scale=4",
                              "border color=8421504", "border color 2=65280", "locked=0", "align=1"}));
    }

    // A scale no item stands for shows none and is written back as it was.
    void anUnknownScaleStays() {
        PageEditor e("[themelist_1]\r\ntype=24\r\nscale=9\r\nalign=48\r\n");
        e.choose("themelist_1");
        QCOMPARE(e.control<QComboBox>("ComboBox3")->currentIndex(), -1);
        QVERIFY(e.control<QWidget>("b_indents")->isHidden());  // no indents on this page
        e.window->applyPage();
        QCOMPARE(e.value("themelist_1", "scale"), std::string("9"));
        QCOMPARE(e.value("themelist_1", "align"), std::string("48"));  // as stored: no toggle changed
    }

    // "..." puts the chosen folder with a trailing separator; cancelling empties the field.
    void theFolderPicker() {
        PageEditor e("[themelist_1]\r\ntype=24\r\npath=old\r\n");
        e.choose("themelist_1");
        e.dialogs.fileAnswers = {"/home/me/themes", ""};
        e.control<QToolButton>("b_tl")->click();
        QCOMPARE(e.control("e_tl")->text(), QString("/home/me/themes/"));
        e.control<QToolButton>("b_tl")->click();
        QCOMPARE(e.control("e_tl")->text(), QString());
        QVERIFY(e.window->isDirty());
    }

    void aBadNumberStopsTheApply() {
        using kae::test::AccessibleEdit;
        PageEditor e("[themelist_1]\r\ntype=24\r\n");
        e.choose("themelist_1");
        e.type("e_tl_r", "4");
        QVERIFY(kae::test::editAccessibly(e.control<QWidget>("e_tl_c"), AccessibleEdit::replace("many")));
        QVERIFY(e.window->isDirty());
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked.last(), QString("error: 'many' is not a valid integer value"));
        QCOMPARE(e.value("themelist_1", "rows"), std::string("4"));  // before columns: written
        QCOMPARE(e.value("themelist_1", "x"), std::string("<absent>"));  // not stored, not edited
        QCOMPARE(e.value("themelist_1", "columns"), std::string("<absent>"));
    }
};

QTEST_MAIN(ThemeListPageTest)
#include "test_themelist_page.moc"
