// The List page through the real main window, offscreen: lists loaded,
// edited by control name and written back.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "accessible_edit.h"
#include "app/pages/list_page.h"
#include "app/widgets/default_button_list.h"
#include "page_fixture.h"

using kae::app::ListPage;
using kae::test::PageEditor;

namespace {


ListPage* listPage(const PageEditor& e) { return qobject_cast<ListPage*>(e.window->page("List")); }
bool shown(const PageEditor& e, const char* name) { return e.control<QWidget>(name)->isVisibleTo(e.window.get()); }

}  // namespace

class ListPageTest : public QObject {
    Q_OBJECT

private slots:
    // A list without keys shows the defaults and writes every key in order;
    // an empty mask is written as "*.*", "firstitem" is always 0.
    void aListWritesEveryKeyInOrder() {
        PageEditor e("[list_1]\r\ntype=26\r\n");
        e.choose("list_1");
        QCOMPARE(e.window->activePage(), QString("List"));
        QVERIFY(e.control<QRadioButton>("RadioGroup1_0")->isChecked());
        QVERIFY(listPage(e)->showsFolderSource());
        QVERIFY(shown(e, "elist") && shown(e, "blist") && shown(e, "rg1") && !shown(e, "b_listedit"));
        QVERIFY(e.control<QRadioButton>("rg1_0")->isChecked());
        QCOMPARE(e.control("elist")->text(), QString("desktop"));
        QCOMPARE(e.control<QComboBox>("cb_list")->currentText(), QString("open"));
        QCOMPARE(e.control<QComboBox>("cb_mask")->currentIndex(), 0);
        QVERIFY(e.control<QToolButton>("b_lsort1")->isChecked());
        QCOMPARE(e.control("E_width")->text(), QString("160"));
        QVERIFY(!shown(e, "b_indents"));
        QVERIFY(shown(e, "bf10000") && shown(e, "cb_lock"));
        QVERIFY(!e.window->isDirty());

        listPage(e)->writeAbsentKeys();  // as a new list is written
        e.control<QRadioButton>("rg1_2")->click();
        e.control<QCheckBox>("cb_savepos")->click();
        e.control<QToolButton>("b_lsort2")->click();
        QVERIFY(!e.control<QToolButton>("b_lsort1")->isChecked());
        e.control<QComboBox>("cb_list")->setEditText("explore");
        e.control<QComboBox>("cb_mask")->setEditText("");
        e.control<QCheckBox>("cblistlock")->click();
        e.type("E_left", "7");
        e.control<QToolButton>("bf10000")->click();
        QVERIFY(shown(e, "b_indents"));
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(e.keyLines("list_1"),
                 QStringList({"type=26", "locked=0", "listfrom=0", "openfolder=2", "saveposition=1", "firstitem=0",
                              "sorting=1", "listcommand=explore", "mask=*.*", "defbutton=1", "xf=7", "yf=50",
                              "widthf=160", "heightf=400", "locklist=1", "listpath=desktop", "ileft=0", "itop=0",
                              "iright=0", "ibot=0", "alignf=17"}));
    }

    // Loading and applying unchanged keeps every value, also those no control
    // stands for, and the keys the page does not write.
    void loadThenApplyChangesNothing() {
        const std::string list =
            "[list_1]\r\ntype=26\r\nlocked=1\r\nlistfrom=3\r\nopenfolder=7\r\nsaveposition=1\r\nfirstitem=0\r\n"
            "sorting=2\r\nlistcommand=run %x%\r\nmask=*.png\r\ndefbutton=30\r\nxf=-3\r\nyf=4\r\nwidthf=90\r\n"
            "heightf=80\r\nlocklist=yes\r\nlistpath=mine.vlst\r\nileft=1\r\nitop=2\r\niright=3\r\nibot=4\r\n"
            "alignf=50\r\nwidth=32\r\ntext=Model\r\n; kept\r\n";
        PageEditor e("");
        // In a file of its own: every apply stamps the theme version into desktop0.ini.
        e.writeFile("desktop1.ini", "[desktop1]\r\ntype=0\r\n" + list);
        e.window->buildTrees();
        e.choose("list_1");
        QVERIFY(!e.control<QRadioButton>("RadioGroup1_0")->isChecked());
        QVERIFY(!e.control<QRadioButton>("RadioGroup1_1")->isChecked());
        QVERIFY(!e.control<QToolButton>("b_lsort1")->isChecked() && !e.control<QToolButton>("b_lsort2")->isChecked());
        QCOMPARE(e.control<QComboBox>("cblist")->currentIndex(), -1);
        QVERIFY(!e.control<QCheckBox>("cblistlock")->isChecked());  // only "1" counts as on
        QVERIFY(shown(e, "b_indents"));
        e.window->applyPage();
        QCOMPARE(QString::fromStdString(PageEditor::readAt(e.theme() + "desktop1.ini")),
                 QString::fromStdString("[desktop1]\r\ntype=0\r\n" + list));

        // Chosen now, the values are written as chosen.
        e.control<QCheckBox>("cblistlock")->click();
        e.control<QCheckBox>("cblistlock")->click();
        e.control<QRadioButton>("RadioGroup1_1")->click();
        QVERIFY(!listPage(e)->showsFolderSource());
        QVERIFY(!shown(e, "elist") && !shown(e, "rg1") && shown(e, "b_listedit"));
        e.control<QToolButton>("b_lsort1")->click();
        e.window->applyPage();
        QCOMPARE(e.value("list_1", "listfrom", "desktop1.ini"), std::string("1"));
        QCOMPARE(e.value("list_1", "sorting", "desktop1.ini"), std::string("0"));
        QCOMPARE(e.value("list_1", "locklist", "desktop1.ini"), std::string("yes"));  // back as it was: unchanged
        QCOMPARE(e.value("list_1", "openfolder", "desktop1.ini"), std::string("7"));
    }

    // The folder keyword menu and the folder picker.
    void theSourceMenu() {
        PageEditor e("[list_1]\r\ntype=26\r\n");
        e.choose("list_1");
        QMenu* menu = listPage(e)->sourceMenu();
        QCOMPARE(menu->objectName(), QString("listmenu"));
        struct Case {
            const char* item;
            const char* keyword;
        } const cases[] = {{"f1", "control"},        {"f3", "quicklaunch"},           {"f11", "varniskfolder"},
                           {"f12", "openthemefolder"}, {"f13", ""},                    {"f14", "drives"},
                           {"f16", "recentfiles [type:*]"}, {"f53", "winamp.m3u"}, {"f20", "tasks"}};
        for (const Case& c : cases) {
            menu->findChild<QAction*>(c.item)->trigger();
            QCOMPARE(e.control("elist")->text(), QString(c.keyword));
        }
        QVERIFY(e.window->isDirty());
        e.dialogs.fileAnswers = {QString::fromStdString(e.outside()).chopped(1), ""};
        menu->findChild<QAction*>("f52")->trigger();
        QCOMPARE(e.control("elist")->text(), QString::fromStdString(e.outside()));
        menu->findChild<QAction*>("f52")->trigger();  // cancelled: the field is emptied
        QCOMPARE(e.control("elist")->text(), QString());
    }

    // A layout chosen in the list writes its cell size at once; text that is
    // no integer in a position field stops the apply.
    void theLayoutAndABadNumber() {
        PageEditor e("[list_1]\r\ntype=26\r\nwidth=10\r\n");
        e.choose("list_1");
        auto* layouts = e.control<QComboBox>("cblist");
        layouts->setCurrentIndex(2);  // Icon 32x32
        QCOMPARE(e.value("list_1", "width"), std::string("10"));  // a load or a set index writes nothing
        listPage(e)->findChild<kae::app::DefaultButtonList*>("cblist")->choose(2);
        QCOMPARE(e.value("list_1", "width"), std::string("40"));
        QCOMPARE(e.value("list_1", "height"), std::string("40"));
        e.type("E_left", "12");
        e.type("E_top", "abc");
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked.last(), QString("error: 'abc' is not a valid integer value"));
        QCOMPARE(e.value("list_1", "xf"), std::string("12"));  // written before the field
        QCOMPARE(e.value("list_1", "locked"), std::string("<absent>"));  // not stored, not edited
        QCOMPARE(e.value("list_1", "yf"), std::string("<absent>"));
    }

    // "Edit..." edits the list's default button; the list writes the button
    // keys first while that editor is open on it.
    void theDefaultButtonOfAList() {
        PageEditor e("[list_1]\r\ntype=26\r\n");
        e.choose("list_1");
        e.control<QPushButton>("beditlist")->click();
        QCOMPARE(e.window->activePage(), QString("Button"));
        e.type("E_hint", "Model");
        e.control<QToolButton>("b_listback")->click();
        QCOMPARE(e.window->activePage(), QString("List"));
        QCOMPARE(e.value("list_1", "text"), std::string("Model"));
        QCOMPARE(e.value("list_1", "type"), std::string("26"));
        e.window->applyPage();
        QCOMPARE(e.value("list_1", "text"), std::string("Model"));
    }

    // Edits made through the accessibility interface are written on "Close".
    void assistiveEditsAreWritten() {
        using kae::test::AccessibleEdit;
        PageEditor e("[list_1]\r\ntype=26\r\n");
        e.choose("list_1");
        struct Edit {
            const char* control;
            AccessibleEdit edit;
        } const edits[] = {
            {"elist", AccessibleEdit::replace("mydoc")}, {"cb_savepos", AccessibleEdit::toggle()},
            {"cblistlock", AccessibleEdit::toggle()},     {"b_lsort2", AccessibleEdit::toggle()},
            {"rg1_1", AccessibleEdit::toggle()},
        };
        for (const Edit& edit : edits)
            QVERIFY2(kae::test::editAccessibly(e.control<QWidget>(edit.control), edit.edit), edit.control);
        QVERIFY(e.window->isDirty());
        e.window->pressClose();
        QCOMPARE(e.value("list_1", "listpath"), std::string("mydoc"));
        QCOMPARE(e.value("list_1", "saveposition"), std::string("1"));
        QCOMPARE(e.value("list_1", "locklist"), std::string("1"));
        QCOMPARE(e.value("list_1", "sorting"), std::string("1"));
        QCOMPARE(e.value("list_1", "openfolder"), std::string("1"));
    }
};

QTEST_MAIN(ListPageTest)
#include "test_list_page.moc"
