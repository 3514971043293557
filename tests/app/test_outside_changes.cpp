// Another program changes the theme's files while the editor shows a page
// (a text editor, a checkout, the shell): the editor never writes over the
// change untold, and shows it when nothing is edited.

#include <QLineEdit>
#include <sys/wait.h>
#include <unistd.h>

#include "app/main_window.h"
#include "app/property_page.h"
#include "core/files/atomic_file.h"
#include "core/files/change_journal.h"
#include "core/files/theme_jail.h"
#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

const std::string kTheme = "[text_1]\r\ntype=18\r\nwidth=200\r\n[text_2]\r\ntype=18\r\nwidth=50\r\n";

// The whole desktop0.ini, as another program writes it (in place, no rename).
void writeOutside(const PageEditor& e, const std::string& sections) {
    PageEditor::writeAt(e.theme() + "desktop0.ini", "[desktop0]\r\ntype=0\r\n" + sections);
}

}  // namespace

class OutsideChangesTest : public QObject {
    Q_OBJECT

private slots:
    // No edit on the page: Redraw keeps the other program's keys, even a
    // removed section, and the page shows them.
    void anUneditedPageTakesTheOtherVersion() {
        struct Row {
            const char* what;
            std::string outside;
        };
        const Row rows[] = {
            {"a changed key", "[text_1]\r\ntype=18\r\nwidth=300\r\n[text_2]\r\ntype=18\r\nwidth=50\r\n"},
            {"a removed section", "[text_2]\r\ntype=18\r\nwidth=50\r\n"},
        };
        for (const Row& row : rows) {
            qInfo("%s", row.what);
            PageEditor e(kTheme);
            e.window->buildTrees();
            e.choose("text_1");
            QCOMPARE(e.control("E_width")->text(), QString("200"));
            writeOutside(e, row.outside);
            e.window->pressRedraw();
            QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini").find("width=200"), std::string::npos);
            QVERIFY(e.dialogs.asked.filter("question: ").isEmpty());
        }
    }

    // An edit on the page and a change of its section outside: the user is
    // asked; Yes takes the other program's version, No writes the page's.
    void anEditedPageAsks() {
        for (bool takeTheirs : {true, false}) {
            PageEditor e(kTheme);
            e.window->buildTrees();
            e.choose("text_1");
            e.type("E_width", "250");
            writeOutside(e, "[text_1]\r\ntype=18\r\nwidth=300\r\n[text_2]\r\ntype=18\r\nwidth=50\r\n");
            e.dialogs.yesNoAnswers.push_back(takeTheirs);
            e.window->pressRedraw();
            QCOMPARE(e.dialogs.asked.filter("question: ").size(), 1);
            QVERIFY(e.dialogs.asked.filter("question: ").first().contains("desktop0.ini was changed by another program"));
            QCOMPARE(e.value("text_1", "width"), std::string(takeTheirs ? "300" : "250"));
            if (!takeTheirs) continue;
            QCOMPARE(e.control("E_width")->text(), QString("300"));
            QVERIFY(!e.window->isDirty());
        }
    }

    // A change of another section is merged: no question, both changes stand.
    void anotherSectionIsMerged() {
        PageEditor e(kTheme);
        e.window->buildTrees();
        e.choose("text_1");
        e.type("E_width", "250");
        writeOutside(e, "[text_1]\r\ntype=18\r\nwidth=200\r\n[text_2]\r\ntype=18\r\nwidth=75\r\n");
        e.window->pressRedraw();
        QVERIFY(e.dialogs.asked.filter("question: ").isEmpty());
        QCOMPARE(e.value("text_1", "width"), std::string("250"));
        QCOMPARE(e.value("text_2", "width"), std::string("75"));
    }

    // While nothing is edited, a change from outside shows on the page by itself.
    void theWatchedFolderReloadsThePage() {
        PageEditor e(kTheme);
        e.window->buildTrees();
        e.choose("text_1");
        writeOutside(e, "[text_1]\r\ntype=18\r\nwidth=321\r\n[text_2]\r\ntype=18\r\nwidth=50\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(e.control("E_width")->text(), QString("321"), 5000);
        // The editor's own writes are no change from outside: the edit stays on the page.
        e.type("E_width", "99");
        e.window->pressRedraw();
        e.type("E_width", "98");
        QTest::qWait(600);
        QCOMPARE(e.control("E_width")->text(), QString("98"));
    }


    // A move cut off by a crash in a theme is put back when the editor
    // opens it, and the user is told which files went back.
    void aStepCutOffIsPutBackWhenTheThemeOpens() {
        PageEditor e(kTheme);
        e.window->buildTrees();
        const std::string other = e.outside() + "other/";
        std::filesystem::create_directories(other);
        const std::string d0 = "[desktop0]\r\ntype=0\r\n[button_1]\r\ntype=1\r\n", d1 = "[desktop1]\r\ntype=0\r\n";
        PageEditor::writeAt(other + "desktop0.ini", d0);
        PageEditor::writeAt(other + "desktop1.ini", d1);
        pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            try {
                kae::ini::WriteRoot root(other, "the theme folder");
                new kae::ini::JournalStepScope("move of button_1 to desktop1.ini");  // never ends
                kae::ini::replaceFileAtomically(other + "desktop1.ini", d1 + "[button_1]\r\ntype=1\r\n");
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(PageEditor::readAt(other + "desktop1.ini") != d1);
        QVERIFY(e.window->pageServices().takeOnTheme(other));
        QCOMPARE(PageEditor::readAt(other + "desktop1.ini"), d1);
        QCOMPARE(PageEditor::readAt(other + "desktop0.ini"), d0);
        QVERIFY(e.dialogs.asked.contains(
            "notice: The editor was stopped in the middle of \"move of button_1 to desktop1.ini\". Its files were put "
            "back as they were before it: desktop1.ini."));
    }
};

QTEST_MAIN(OutsideChangesTest)
#include "test_outside_changes.moc"
