// The Text block page through the real main window, offscreen: text blocks
// with their text in the section or in a file, edited by control name and
// written back.

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>

#include "app/pages/text_block_page.h"
#include "app/widgets/position_panel.h"
#include "app/windows/indents_window.h"
#include "core/files/theme_folder.h"
#include "page_fixture.h"

using kae::app::TextBlockPage;
using kae::test::PageEditor;

namespace {


TextBlockPage* textPage(const PageEditor& e) { return qobject_cast<TextBlockPage*>(e.window->page("Text")); }

QPlainTextEdit* editor(const PageEditor& e) { return e.control<QPlainTextEdit>("Memo1"); }

// Types at the end of the editor as the user does, '\n' as the Return key.
void typeInEditor(const PageEditor& e, const QString& text) {
    QPlainTextEdit* memo = editor(e);
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, lines[i]);
    }
}

bool down(const PageEditor& e, const char* toggle) { return e.control<QToolButton>(toggle)->isChecked(); }

}  // namespace

class TextBlockPageTest : public QObject {
    Q_OBJECT

private slots:
    // A new text block (nothing stored): the default text, and every key
    // written in its order.
    void aTextBlockWritesEveryKeyInOrder() {
        PageEditor e("[text_1]\r\ntype=18\r\n");
        e.window->buildTrees();
        e.choose("text_1");
        QCOMPARE(e.window->activePage(), QString("Text"));
        textPage(e)->writeAbsentKeys();
        QCOMPARE(editor(e)->toPlainText(), QString("Enter your text here."));
        QCOMPARE(e.control("E_width")->text(), QString("200"));
        QCOMPARE(e.control("E_height")->text(), QString("100"));
        QVERIFY(e.control("E_width")->isEnabled());
        QVERIFY(!e.control<QWidget>("bf10000")->isHidden());
        QVERIFY(!e.control<QWidget>("cb_lock")->isHidden());
        QVERIFY(down(e, "ta1"));
        QVERIFY(!e.window->isDirty());

        typeInEditor(e, "!");
        QVERIFY(e.window->isDirty());
        e.control<QToolButton>("ta2")->click();
        QVERIFY(!down(e, "ta1"));
        QCOMPARE(editor(e)->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
        e.window->pressRedraw();
        QCOMPARE(e.keyLines("text_1"),
                 QStringList({"type=18", "locked=0", "x=0", "y=0", "width=200", "height=100", "align=1",
                              "text=Enter your text here.!%", "filename=", "lockchanges=0", "backcolor=16777215",
                              "shadowcolor=16711935", "fontname=Arial", "fontsize=8", "fontcolor1=0", "alignment=2",
                              "fontstyle=n", "ileft=0", "itop=0", "iright=0", "ibot=0"}));
    }

    // The text in the section: lines each followed by '%'; a last line
    // without its sign is a line all the same; an empty editor writes an
    // empty text.
    void thePercentForms() {
        PageEditor e("[text_1]\r\ntype=18\r\ntext=a%b%\r\n[text_2]\r\ntype=18\r\ntext=a%b\r\n"
                     "[text_3]\r\ntype=18\r\ntext=x%%\r\n");
        e.window->buildTrees();
        e.choose("text_1");
        QCOMPARE(editor(e)->toPlainText(), QString("a\nb"));
        e.choose("text_2");
        QCOMPARE(editor(e)->toPlainText(), QString("a\nb"));
        e.window->applyPage();
        QCOMPARE(e.value("text_2", "text"), std::string("a%b%"));
        e.choose("text_3");  // an empty last line stays a line
        e.window->applyPage();
        QCOMPARE(e.value("text_3", "text"), std::string("x%%"));

        e.choose("text_1");
        editor(e)->selectAll();
        QTest::keyClick(editor(e), Qt::Key_Delete);
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(e.value("text_1", "text"), std::string(""));
    }

    // A '%' in a text kept in the section would split its line: the apply
    // is refused before anything is written.
    void aPercentSignInTheSectionIsRefused() {
        PageEditor e("[text_1]\r\ntype=18\r\ntext=a%\r\n");
        e.window->buildTrees();
        e.choose("text_1");
        e.type("E_left", "5");
        typeInEditor(e, " 50% off");
        e.window->pressRedraw();
        QVERIFY(e.dialogs.asked.last().startsWith("error: A text block keeps its text in its section only"));
        QCOMPARE(e.value("text_1", "x"), std::string("<absent>"));
        QCOMPARE(e.value("text_1", "text"), std::string("a%"));
    }

    // With a file named the editor shows the file's lines and the apply
    // saves them there, in the file's own line ends; "text" is left alone.
    void aTextInAFileKeepsTheTextKey() {
        PageEditor e("[text_1]\r\ntype=18\r\nfilename=Notes.TXT\r\ntext=old%\r\n"
                     "[text_2]\r\ntype=18\r\nfilename=missing.txt\r\n");
        e.writeFile("notes.txt", "one\ntwo\n");
        e.window->buildTrees();
        e.choose("text_1");
        QCOMPARE(e.control("e_text")->text(), QString("Notes.TXT"));
        QCOMPARE(editor(e)->toPlainText(), QString("one\ntwo"));
        typeInEditor(e, "\n100% three");  // a file may hold any character
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "notes.txt"), std::string("one\ntwo\n100% three\n"));
        QCOMPARE(e.value("text_1", "text"), std::string("old%"));
        QCOMPARE(e.value("text_1", "filename"), std::string("Notes.TXT"));

        // A missing file: an empty editor without a word, and no file made
        // while nothing was typed for it.
        e.choose("text_2");
        QCOMPARE(editor(e)->toPlainText(), QString());
        e.window->applyPage();
        QVERIFY(!kae::theme::fileExists(e.theme() + "missing.txt"));
        QCOMPARE(e.value("text_2", "text"), std::string("<absent>"));
        typeInEditor(e, "new");
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "missing.txt"), std::string("new\r\n"));
        QCOMPARE(e.dialogs.asked.size(), 0);
    }

    // A text file that cannot be written stops the apply with the system's
    // reason; the keys before the text stay written, the rest are not (an
    // absent key no one changed stays absent).
    void aTextFileThatCannotBeWrittenStopsTheApply() {
        PageEditor e("[text_1]\r\ntype=18\r\ntext=kept%\r\n");
        e.window->buildTrees();
        e.choose("text_1");
        e.type("e_text", QString::fromStdString(e.outside() + "no folder/words.txt"));
        typeInEditor(e, "more");
        e.window->pressRedraw();
        QVERIFY(e.dialogs.asked.last().startsWith("error: "));
        QVERIFY(e.dialogs.asked.last().contains("words.txt"));
        QCOMPARE(e.value("text_1", "align"), std::string("<absent>"));
        QCOMPARE(e.value("text_1", "text"), std::string("kept%"));
        QCOMPARE(e.value("text_1", "filename"), std::string("<absent>"));
        QVERIFY(e.window->isDirty());
    }

    // The file chooser: a file of the theme is named by its bare name; one
    // from elsewhere is copied in on yes, named by its full path on no; the
    // editor shows the chosen file's lines either way.
    void choosingTheFile() {
        PageEditor e("[text_1]\r\ntype=18\r\ntext=kept%\r\n");
        e.writeFile("inside.txt", "in\r\n");
        PageEditor::writeAt(e.outside() + "Far.txt", "far away\r\n");
        e.window->buildTrees();
        e.choose("text_1");
        const QString far = QString::fromStdString(e.outside() + "Far.txt");
        e.dialogs.fileAnswers = {QString::fromStdString(e.theme() + "inside.txt"), far, far};
        e.dialogs.yesNoAnswers = {true, false};

        e.control<QToolButton>("b_text_b")->click();
        QCOMPARE(e.control("e_text")->text(), QString("inside.txt"));
        QCOMPARE(editor(e)->toPlainText(), QString("in"));
        QCOMPARE(e.dialogs.asked.size(), 1);  // the chooser alone, no question

        e.control<QToolButton>("b_text_b")->click();
        QCOMPARE(e.dialogs.asked.last(), QString("question: This file is outside the theme folder. Do you want to "
                                                 "copy it into the theme folder?"));
        QCOMPARE(e.control("e_text")->text(), QString("Far.txt"));
        QCOMPARE(PageEditor::readAt(e.theme() + "Far.txt"), std::string("far away\r\n"));
        QCOMPARE(editor(e)->toPlainText(), QString("far away"));

        e.control<QToolButton>("b_text_b")->click();
        QCOMPARE(e.control("e_text")->text(), far);
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(e.value("text_1", "filename"), far.toStdString());
        QCOMPARE(e.value("text_1", "text"), std::string("kept%"));
        QCOMPARE(PageEditor::readAt(far.toStdString()), std::string("far away\r\n"));
    }

    // The clear button: no file and no text.
    void clearing() {
        PageEditor e("[text_1]\r\ntype=18\r\nfilename=a.txt\r\ntext=old%\r\n");
        e.writeFile("a.txt", "file text\r\n");
        e.window->buildTrees();
        e.choose("text_1");
        e.control<QToolButton>("SpeedButton9")->click();
        QCOMPARE(e.control("e_text")->text(), QString());
        QCOMPARE(editor(e)->toPlainText(), QString());
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(e.value("text_1", "filename"), std::string(""));
        QCOMPARE(e.value("text_1", "text"), std::string(""));
        QCOMPARE(PageEditor::readAt(e.theme() + "a.txt"), std::string("file text\r\n"));
    }

    // "alignment" 1 to 3 presses its toggle; any other value presses Left,
    // never the toggle of the text shown before, and stays as stored.
    void alignmentZeroKeepsThePressedToggle() {
        PageEditor e("[text_1]\r\ntype=18\r\nalignment=3\r\n[text_2]\r\ntype=18\r\nalignment=0\r\n");
        e.window->buildTrees();
        e.choose("text_1");
        QVERIFY(down(e, "ta3") && !down(e, "ta1"));
        QCOMPARE(editor(e)->document()->defaultTextOption().alignment(), Qt::AlignRight);
        e.choose("text_2");
        QVERIFY(down(e, "ta1") && !down(e, "ta3"));
        e.window->applyPage();
        QCOMPARE(e.value("text_2", "alignment"), std::string("0"));
    }

    // "Disable editing": only 1 checks it; untouched, another value is
    // written as stored.
    void disableEditing() {
        PageEditor e("[text_1]\r\ntype=18\r\nlockchanges=1\r\n[text_2]\r\ntype=18\r\nlockchanges=2\r\n");
        e.window->buildTrees();
        e.choose("text_1");
        QVERIFY(e.control<QCheckBox>("lockedtext")->isChecked());
        e.choose("text_2");
        QVERIFY(!e.control<QCheckBox>("lockedtext")->isChecked());
        e.window->applyPage();
        QCOMPARE(e.value("text_2", "lockchanges"), std::string("2"));
        e.control<QCheckBox>("lockedtext")->click();
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(e.value("text_2", "lockchanges"), std::string("1"));
    }

    // The indents are loaded into the Indents window and written again on apply.
    void indentsWrittenOnApply() {
        PageEditor e("[text_1]\r\ntype=18\r\nalign=16\r\nileft=4\r\n");
        e.window->buildTrees();
        e.choose("text_1");
        QVERIFY(!e.control<QWidget>("b_indents")->isHidden());
        auto& indents = textPage(e)->findChild<kae::app::PositionPanel*>()->indents();
        QCOMPARE(indents.field(0), QString("4"));
        indents.findChild<QLineEdit*>("E_bot")->setText("9");
        e.window->applyPage();
        QCOMPARE(e.value("text_1", "ileft"), std::string("4"));
        QCOMPARE(e.value("text_1", "ibot"), std::string("9"));
        QCOMPARE(e.value("text_1", "align"), std::string("16"));  // no toggle changed
    }

    // Loading and applying unchanged keeps every byte of the section and of
    // the text file.
    void loadThenApplyChangesNothing() {
        const std::string sections =
            "[text_1]\r\ntype=18\r\nlocked=1\r\nx=-3\r\ny=4\r\nwidth=150\r\nheight=60\r\nalign=50\r\n"
            "text=first%%third%\r\nfilename=\r\nlockchanges=7\r\nbackcolor=255\r\nshadowcolor=0\r\n"
            "fontname=Tahoma\r\nfontsize=11\r\nfontcolor1=65280\r\nalignment=2\r\nfontstyle=z\r\n"
            "ileft=1\r\nitop=2\r\niright=3\r\nibot=4\r\nunknown=kept\r\n; a comment\r\n"
            "[text_2]\r\ntype=18\r\nfilename=words.txt\r\ntext=in the section%\r\nalignment=3\r\n"
            "fontstyle=b\r\n";
        const std::string words = "\xEF\xBB\xBFone\r\n\r\nthree";
        PageEditor e(sections);
        e.writeFile("words.txt", words);
        e.window->buildTrees();
        e.choose("text_1");
        QCOMPARE(editor(e)->toPlainText(), QString("first\n\nthird"));
        e.window->applyPage();
        e.choose("text_2");
        QCOMPARE(editor(e)->toPlainText(), QString("one\n\nthree"));
        e.window->applyPage();
        std::string written = PageEditor::readAt(e.theme() + "desktop0.ini");
        std::string expected = "[desktop0]\r\ntype=0\r\n" + sections;
        // text_2 gains none of the keys it did not have: what follows is
        // another section (the editor's own), if anything.
        QCOMPARE(QString::fromStdString(written.substr(0, expected.size())), QString::fromStdString(expected));
        std::string after = written.substr(expected.size());
        QVERIFY2(after.empty() || after.starts_with("["), after.c_str());
        QCOMPARE(PageEditor::readAt(e.theme() + "words.txt"), words);
    }

    // Non-integer text in a position field stops the apply there: an edit
    // before it is written, an absent key no one changed stays absent.
    void aSizeThatIsNoNumberStopsTheApply() {
        PageEditor e("[text_1]\r\ntype=18\r\n");
        e.window->buildTrees();
        e.choose("text_1");
        e.type("E_left", "5");
        e.type("E_width", "abc");
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked.last(), QString("error: 'abc' is not a valid integer value"));
        QCOMPARE(e.value("text_1", "x"), std::string("5"));
        QCOMPARE(e.value("text_1", "y"), std::string("<absent>"));
        QCOMPARE(e.value("text_1", "width"), std::string("<absent>"));
        QCOMPARE(e.value("text_1", "text"), std::string("<absent>"));
    }

    // The sample theme holds what the page writes: applied unchanged, its
    // files stay as they are.
    void theSampleThemeStaysAsItIs() {
        PageEditor e("");
        const std::string desktop = PageEditor::readAt(KAE_SOURCE_DIR "/examples/sample/desktop0.ini");
        e.writeFile("desktop0.ini", desktop);
        e.writeFile("notes.txt", PageEditor::readAt(KAE_SOURCE_DIR "/examples/sample/notes.txt"));
        e.window->buildTrees();
        e.choose("text_1");
        e.window->applyPage();
        e.choose("text_2");
        e.window->applyPage();
        QCOMPARE(QString::fromStdString(PageEditor::readAt(e.theme() + "desktop0.ini")),
                 QString::fromStdString(desktop));
        QCOMPARE(PageEditor::readAt(e.theme() + "notes.txt"),
                 PageEditor::readAt(KAE_SOURCE_DIR "/examples/sample/notes.txt"));
    }

    // Every control can be reached with Tab and is named for a screen reader.
    void everyControlIsNamed() {
        PageEditor e("[text_1]\r\ntype=18\r\n");
        e.window->buildTrees();
        e.choose("text_1");
        QWidget* page = e.window->page("Text");
        QCOMPARE(kae::test::unnamedControls(page), QStringList());
        // Tab from the first field of the page comes round to it through every control.
        QCOMPARE(kae::test::outsideTheFocusChain(page, e.control<QWidget>("E_left")), QStringList());
    }
};

QTEST_MAIN(TextBlockPageTest)
#include "test_text_block_page.moc"
