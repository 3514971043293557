// The Runbox page through the real main window, offscreen: input boxes of
// every kind loaded, edited by control name and written back.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "accessible_edit.h"
#include "app/pages/runbox_page.h"
#include "core/theme/input_box.h"
#include "page_fixture.h"

using kae::app::RunboxPage;
using kae::test::PageEditor;
namespace inputbox = kae::theme::inputbox;

namespace {


// The cast gives null when the page named "Runbox" is of another class; the tests use the result
// unchecked, so they rely on the window holding a RunboxPage under that name.
RunboxPage* runbox(const PageEditor& e) { return qobject_cast<RunboxPage*>(e.window->page("Runbox")); }
QComboBox* commandList(const PageEditor& e) { return e.control<QComboBox>("ComboBox1"); }

}  // namespace

// Each test builds its own PageEditor from INI text, so nothing carries over between tests. The
// usual path is choose() to load a section into the controls, an edit, applyPage() to write, then
// a read of the stored keys.
class RunboxPageTest : public QObject {
    Q_OBJECT

private slots:
    // A new input box (no keys): "run", white on black, Arial 8, every key in order.
    void anInputBoxWritesEveryKeyInOrder() {
        PageEditor e("[inputbox_1]\r\ntype=19\r\n");
        e.choose("inputbox_1");
        QCOMPARE(e.window->activePage(), QString("Runbox"));
        // Without this call a key the section lacks stays absent on apply; with it, a box holding
        // only its type gets the full key list compared below.
        runbox(e)->writeAbsentKeys();
        QCOMPARE(commandList(e)->currentText(), QString("run"));
        QCOMPARE(runbox(e)->commandKind(), inputbox::Run);
        QVERIFY(!runbox(e)->showsUrlPanel() && !runbox(e)->showsPasswordPanel());
        // isHidden() asks for the widget's own hidden state, so the answer does not depend on
        // whether its parents are on screen.
        QVERIFY(e.control<QWidget>("bf10000")->isHidden() && e.control<QWidget>("b_indents")->isHidden());
        QCOMPARE(e.control<QLabel>("l_font_r")->text(), QString("  Arial, 8, normal"));
        QCOMPARE(commandList(e)->count(), 7);
        QCOMPARE(commandList(e)->itemText(4), QString("Google Search"));
        // The one value edited here: x=3 in the expected lines comes from it, while the other
        // added keys are defaults, such as color 16777215, which is 0xFFFFFF, white.
        e.type("E_left", "3");
        e.window->applyPage();
        QCOMPARE(e.keyLines("inputbox_1"),
                 QStringList({"type=19", "locked=0", "x=3", "y=0", "width=150", "height=20", "align=1",
                              "color=16777215", "bordercolor=0", "command=run", "fontname=Arial", "fontsize=8",
                              "fontcolor1=0", "fontstyle=n"}));
    }

    // "htmlurl" and a target load as "enter URL" with its panel and the
    // targets of the tree; written back the same.
    void anAddressForAnHtmlView() {
        // The target is stored twice, inside the command and under "for object", and both must
        // stay in step. The two other sections supply the target list; the input box itself is not
        // offered.
        const std::string boxes =
            "[html_1]\r\ntype=17\r\n[flash_1]\r\ntype=28\r\n"
            "[inputbox_1]\r\ntype=19\r\ncommand=htmlurl desktop0.html_1\r\nfor object=desktop0.html_1\r\n";
        PageEditor e(boxes);
        e.choose("inputbox_1");
        QCOMPARE(commandList(e)->currentText(), QString("enter URL"));
        QCOMPARE(runbox(e)->commandKind(), inputbox::EnterUrl);
        QVERIFY(runbox(e)->showsUrlPanel());
        auto* targets = e.control<QComboBox>("ComboBox2");
        QCOMPARE(targets->count(), 2);
        QCOMPARE(targets->itemText(1), QString("desktop0.flash_1"));
        QCOMPARE(targets->currentText(), QString("desktop0.html_1"));
        e.window->applyPage();
        QCOMPARE(e.value("inputbox_1", "command"), std::string("htmlurl desktop0.html_1"));
        QCOMPARE(e.value("inputbox_1", "for object"), std::string("desktop0.html_1"));
        // setEditText() changes the text without moving the list's current index, so the target
        // written must come from the text. One apply then updates both keys.
        targets->setEditText("desktop0.flash_1");
        e.window->applyPage();
        QCOMPARE(e.value("inputbox_1", "command"), std::string("htmlurl desktop0.flash_1"));
        QCOMPARE(e.value("inputbox_1", "for object"), std::string("desktop0.flash_1"));
    }

    // A password is written, scrambled, only when both fields agree; the
    // confirmation shows red while they differ.
    void thePassword() {
        // The stored "kept" is a marker: it must survive an apply made while the two fields
        // differ.
        PageEditor e("[inputbox_1]\r\ntype=19\r\npsw1=kept\r\n");
        e.choose("inputbox_1");
        // The command constants double as row numbers of the list, so reordering the items without
        // the constants would select the wrong command.
        commandList(e)->setCurrentIndex(inputbox::EnterPassword);
        QVERIFY(runbox(e)->showsPasswordPanel() && !runbox(e)->showsUrlPanel());
        QCOMPARE(e.control("e_psw1")->echoMode(), QLineEdit::Password);
        e.type("e_psw1", "secret");
        // Only the case of the last letter differs, which shows that the comparison is
        // case-sensitive.
        e.type("e_psw2", "secreT");
        QVERIFY(!runbox(e)->passwordsMatch());
        QCOMPARE(e.control("e_psw2")->palette().color(QPalette::Text), QColor(Qt::red));
        e.type("e_runbox", "xdg-open ~/vault");
        e.window->applyPage();  // different passwords stop nothing
        // The mismatch holds back psw1 alone; the command and command2 from the same apply are
        // still written.
        QCOMPARE(e.value("inputbox_1", "command"), std::string("enter password"));
        QCOMPARE(e.value("inputbox_1", "command2"), std::string("xdg-open ~/vault"));
        QCOMPARE(e.value("inputbox_1", "psw1"), std::string("kept"));
        QCOMPARE(e.control("e_psw2")->palette().color(QPalette::Text), QColor(Qt::red));

        e.type("e_psw2", "secret");
        QCOMPARE(e.control("e_psw2")->palette().color(QPalette::Text), QColor(Qt::black));
        e.window->applyPage();
        // Comparing with a fresh call works because scrambling the same text gives the same result
        // each time.
        QCOMPARE(e.value("inputbox_1", "psw1"), kae::theme::scramblePassword("secret"));

        // Loaded again: both fields hold the password, and applying keeps it.
        e.choose("inputbox_1");
        QCOMPARE(runbox(e)->commandKind(), inputbox::EnterPassword);
        QCOMPARE(e.control("e_psw1")->text(), QString("secret"));
        QCOMPARE(e.control("e_psw2")->text(), QString("secret"));
        QCOMPARE(e.control("e_runbox")->text(), QString("xdg-open ~/vault"));
        e.window->applyPage();
        QCOMPARE(e.value("inputbox_1", "psw1"), kae::theme::scramblePassword("secret"));
    }

    // Only the exact text selects an item; other commands are free and
    // written back as they were.
    void freeCommandsStayAsTheyWere() {
        // Matching is by the stored form and by case: "calculator" is the item, "Calculator" is
        // free. "enter URL" is free too when stored, although it is an item's text, because that
        // command is stored as "htmlurl" with a target.
        struct Case {
            const char* stored;
            int kind;
        } const cases[] = {{"Calculator", inputbox::Free},
                           {"calculator", inputbox::Calculator},
                           {"enter URL", inputbox::Free},
                           {"run %x% \"y\"", inputbox::Free},
                           {"https://www.google.com/search?q=[value][replace: +]", inputbox::Free}};
        for (const Case& c : cases) {
            PageEditor e(std::string("[inputbox_1]\r\ntype=19\r\ncommand=") + c.stored + "\r\n");
            e.choose("inputbox_1");
            QCOMPARE(runbox(e)->commandKind(), c.kind);
            QCOMPARE(commandList(e)->currentText(), QString(c.stored));
            QVERIFY(!runbox(e)->showsUrlPanel());
            e.window->applyPage();
            QCOMPARE(e.value("inputbox_1", "command"), std::string(c.stored));
            // value() answers "<absent>" for a missing key, so this checks that a free command
            // does not gain a "for object" key.
            QCOMPARE(e.value("inputbox_1", "for object"), std::string("<absent>"));
        }
    }

    // Leaving the list with a search preset chosen puts in its address.
    void aSearchPreset() {
        PageEditor e("[inputbox_1]\r\ntype=19\r\n");
        e.choose("inputbox_1");
        commandList(e)->setCurrentIndex(inputbox::FirstSearch + 1);
        QCOMPARE(runbox(e)->commandKind(), inputbox::FirstSearch + 1);
        // Called directly in place of moving the focus away. Until then the preset's own kind is
        // reported; afterwards the text is a plain address, so the kind becomes Free.
        runbox(e)->leaveCommandList();
        QCOMPARE(commandList(e)->currentText(), QString("https://search.yahoo.com/search?p=[value][replace: +]"));
        QCOMPARE(runbox(e)->commandKind(), inputbox::Free);
        e.window->applyPage();
        QCOMPARE(e.value("inputbox_1", "command"), std::string("https://search.yahoo.com/search?p=[value][replace: +]"));
        // Typed, an item's text chooses that item.
        QLineEdit* typed = commandList(e)->lineEdit();
        // Selecting everything first makes the typed keys replace the address instead of being
        // added to it.
        typed->selectAll();
        QTest::keyClicks(typed, "calculator");
        QCOMPARE(runbox(e)->commandKind(), inputbox::Calculator);
        typed->selectAll();
        QTest::keyClicks(typed, "enter URL");
        QVERIFY(runbox(e)->showsUrlPanel());
        // One character less leaves "enter UR", which matches no item, so the kind falls back to
        // Free and the panel goes at that keystroke.
        QTest::keyClick(typed, Qt::Key_Backspace);
        QVERIFY(!runbox(e)->showsUrlPanel());
        QCOMPARE(runbox(e)->commandKind(), inputbox::Free);
    }

    void loadThenApplyChangesNothing() {
        // Every key has a value unlike the defaults, to expose one that is reset on load. The
        // colour 4294967295 is 2^32 - 1, too large for a signed 32-bit integer, and "other" is a
        // key the page has no control for; both must come back unchanged.
        const std::string box =
            "[inputbox_1]\r\ntype=19\r\nlocked=1\r\nx=4\r\ny=5\r\nwidth=99\r\nheight=18\r\nalign=12\r\n"
            "color=4294967295\r\nbordercolor=255\r\ncommand=enter password\r\npsw1=" +
            kae::theme::scramblePassword("pw") +
            "\r\ncommand2=run\r\nfontname=Tahoma\r\nfontsize=11\r\nfontcolor1=65280\r\nfontstyle=z\r\nother=kept\r\n";
        PageEditor e("");
        e.writeFile("desktop1.ini", "[desktop1]\r\ntype=0\r\n" + box);
        // desktop1.ini is written after the window was built, so the trees must be rebuilt before
        // choose() can find its section.
        e.window->buildTrees();
        e.choose("inputbox_1");
        QCOMPARE(e.control<QLabel>("l_font_r")->text(), QString("  Tahoma, 11, bold-italic"));
        e.window->applyPage();
        // The whole file is compared, so key order, line ends and the neighbouring section count
        // as well as the values.
        QCOMPARE(QString::fromStdString(PageEditor::readAt(e.theme() + "desktop1.ini")),
                 QString::fromStdString("[desktop1]\r\ntype=0\r\n" + box));
    }

    // The edits arrive through the accessibility interface instead of key presses, and must still
    // mark the page as changed.
    void assistiveEditsAreWritten() {
        using kae::test::AccessibleEdit;
        PageEditor e("[inputbox_1]\r\ntype=19\r\ncommand=enter password\r\n");
        e.choose("inputbox_1");
        // Both fields get the same text, since psw1 is written only when they agree.
        for (const char* field : {"e_psw1", "e_psw2"})
            QVERIFY(kae::test::editAccessibly(e.control<QWidget>(field), AccessibleEdit::replace("abc")));
        QVERIFY(kae::test::editAccessibly(e.control<QWidget>("e_runbox"), AccessibleEdit::replace("go")));
        QVERIFY(e.window->isDirty());
        // No applyPage() comes first: closing the window is what writes the pending edits.
        e.window->pressClose();
        QCOMPARE(e.value("inputbox_1", "psw1"), kae::theme::scramblePassword("abc"));
        QCOMPARE(e.value("inputbox_1", "command2"), std::string("go"));
    }
};

// Supplies main() and runs the private slots as tests. The moc file has to be included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(RunboxPageTest)
#include "test_runbox_page.moc"
