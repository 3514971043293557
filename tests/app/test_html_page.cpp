// The Html page through the real main window, offscreen: HTML and Flash
// views loaded, edited by control name and written back.

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include "accessible_edit.h"
#include "app/pages/html_page.h"
#include "page_fixture.h"

using kae::app::HtmlPage;
using kae::test::PageEditor;

namespace {


HtmlPage* htmlPage(const PageEditor& e) { return qobject_cast<HtmlPage*>(e.window->page("Html")); }

}  // namespace

class HtmlPageTest : public QObject {
    Q_OBJECT

private slots:
    // An HTML view and a Flash view without keys: their defaults, every key
    // in order, and each its own type code.
    void bothKindsWriteEveryKeyInOrder() {
        PageEditor e("[html_1]\r\ntype=17\r\n[flash_1]\r\ntype=28\r\n");
        e.choose("html_1");
        QCOMPARE(e.window->activePage(), QString("Html"));
        QVERIFY(!htmlPage(e)->isFlash());
        QCOMPARE(e.control("e_html")->text(), QString());
        QCOMPARE(e.control("E_width")->text(), QString("400"));
        QVERIFY(!e.control<QWidget>("bf10000")->isHidden() && !e.control<QWidget>("cb_lock")->isHidden());
        htmlPage(e)->writeAbsentKeys();  // as a new view is written
        e.type("e_html", "page.html");
        e.control<QCheckBox>("cb_hideonlywithform")->click();
        e.control<QToolButton>("bf100000")->click();
        QVERIFY(!e.control<QWidget>("b_indents")->isHidden());
        e.window->applyPage();
        QCOMPARE(e.keyLines("html_1"),
                 QStringList({"type=17", "filename=page.html", "x=0", "y=0", "width=400", "height=400",
                              "hideonlywithform=1", "ileft=0", "itop=0", "iright=0", "ibot=0", "align=33",
                              "locked=0"}));

        e.choose("flash_1");
        QVERIFY(htmlPage(e)->isFlash());
        QVERIFY(e.control<QLabel>("l_header")->text().contains("Flash:"));
        QCOMPARE(e.control("e_html")->text(), QString("yourflash.swf"));
        htmlPage(e)->writeAbsentKeys();
        e.window->applyPage();
        QCOMPARE(e.value("flash_1", "type"), std::string("28"));
        QCOMPARE(e.value("flash_1", "filename"), std::string("yourflash.swf"));
    }

    // The type code comes from the node's kind, whatever the header says in
    // the interface language.
    void theTypeFollowsTheKind() {
        PageEditor e("[html_1]\r\ntype=17\r\n");
        e.choose("html_1");
        e.control<QLabel>("l_header")->setText("   Flash:  \"html_1\"");  // a header in another language
        e.window->applyPage();
        QCOMPARE(e.value("html_1", "type"), std::string("17"));
    }

    void loadThenApplyChangesNothing() {
        const std::string views =
            "[html_1]\r\ntype=17\r\nfilename=C:\\pages\\index.html\r\nx=5\r\ny=-6\r\nwidth=300\r\nheight=200\r\n"
            "hideonlywithform=1\r\nileft=1\r\nitop=2\r\niright=3\r\nibot=4\r\nalign=50\r\nlocked=1\r\npath=old\r\n";
        PageEditor e("");
        // In a file of its own: every apply stamps the theme version into desktop0.ini.
        e.writeFile("desktop1.ini", "[desktop1]\r\ntype=0\r\n" + views);
        e.window->buildTrees();
        e.choose("html_1");
        e.window->applyPage();
        QCOMPARE(QString::fromStdString(PageEditor::readAt(e.theme() + "desktop1.ini")),
                 QString::fromStdString("[desktop1]\r\ntype=0\r\n" + views));
    }

    // "...": a file of the theme by its bare name, any other by its full
    // path, never copied and never asked.
    void theFileChooser() {
        PageEditor e("[html_1]\r\ntype=17\r\n");
        e.writeFile("page.html", "<p>");
        PageEditor::writeAt(e.outside() + "far.swf", "swf");
        e.choose("html_1");
        e.dialogs.fileAnswers = {QString::fromStdString(e.theme() + "page.html"),
                                 QString::fromStdString(e.outside() + "far.swf")};
        e.control<QToolButton>("SpeedButton4")->click();
        QCOMPARE(e.control("e_html")->text(), QString("page.html"));
        QCOMPARE(e.dialogs.asked.first(), QString("open: Filename: | (*.*)"));
        e.control<QToolButton>("SpeedButton4")->click();
        QCOMPARE(e.control("e_html")->text(), QString::fromStdString(e.outside() + "far.swf"));
        QCOMPARE(e.dialogs.asked.filter("question").size(), 0);
        QVERIFY(e.window->isDirty());
    }

    void editsAndABadNumber() {
        using kae::test::AccessibleEdit;
        PageEditor e("[html_1]\r\ntype=17\r\n");
        e.choose("html_1");
        QVERIFY(kae::test::editAccessibly(e.control<QWidget>("e_html"), AccessibleEdit::replace("a.html")));
        QVERIFY(kae::test::editAccessibly(e.control<QWidget>("cb_hideonlywithform"), AccessibleEdit::toggle()));
        QVERIFY(e.window->isDirty());
        e.type("E_width", "wide");
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked.last(), QString("error: 'wide' is not a valid integer value"));
        QCOMPARE(e.value("html_1", "filename"), std::string("a.html"));  // before width: written
        QCOMPARE(e.value("html_1", "y"), std::string("<absent>"));       // not stored, not edited
        QCOMPARE(e.value("html_1", "width"), std::string("<absent>"));
        e.type("E_width", "120");
        e.window->pressClose();
        QCOMPARE(e.value("html_1", "filename"), std::string("a.html"));
        QCOMPARE(e.value("html_1", "hideonlywithform"), std::string("1"));
        QCOMPARE(e.value("html_1", "width"), std::string("120"));
    }
};

QTEST_MAIN(HtmlPageTest)
#include "test_html_page.moc"
