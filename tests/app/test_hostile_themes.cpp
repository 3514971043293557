// Hostile themes given to the editor: names that climb out of the theme,
// absolute names, links to files and folders outside, section names that
// would name files elsewhere. Typing, Redraw, deleting and "Save theme as"
// write nothing outside; the user is told which file was refused.

#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "app/main_window.h"
#include "core/theme/object_tree.h"
#include "page_fixture.h"

namespace fs = std::filesystem;
using kae::test::PageEditor;

namespace {

// The folder that holds the theme (and so the decoys beside it).
std::string top(const PageEditor& e) { return fs::path(e.theme()).parent_path().parent_path().string() + "/"; }

// Every file outside the theme with its bytes and time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> outsideFiles(const PageEditor& e) {
    // Keyed by path, so the maps taken before and after an action compare with one ==, and a file
    // added, removed or changed makes them differ.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(top(e))) {
        const std::string path = entry.path().string();
        // The prefix test relies on theme() ending in a slash; without it a sibling folder whose
        // name merely begins like the theme's would be skipped too. A change to a .reg file goes
        // unnoticed here.
        if (path.rfind(e.theme(), 0) == 0 || !entry.is_regular_file() || entry.path().extension() == ".reg") continue;
        // The time is kept beside the bytes so that a file rewritten with the same contents still
        // counts as touched.
        files[path] = {PageEditor::readAt(path), fs::last_write_time(path)};
    }
    return files;
}

void writeDecoys(const PageEditor& e) {
    fs::create_directories(top(e) + "payload");
    for (const char* name : {"decoy.txt", "payload/notes.txt", "payload/list_1.vlst", "payload/start.wav", "esc.vcal"})
        PageEditor::writeAt(top(e) + name, std::string("decoy ") + name);
    // Set back an hour, so that a write during the test changes the time even where the file
    // system's clock is coarse. Files added later by a row are not covered and must be set back
    // there.
    for (const auto& entry : fs::recursive_directory_iterator(top(e)))
        if (entry.is_regular_file() && entry.path().string().rfind(e.theme(), 0) != 0)
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// The text alone may occur under several desktops, so the owner must match as well. Gives -1 when
// no node fits. The index is a position in the current trees and has to be looked up again once
// they are rebuilt.
int nodeIndex(const PageEditor& e, const char* owner, const char* text) {
    const auto& nodes = e.window->trees().objects.nodes;
    for (int i = 0; i < int(nodes.size()); ++i)
        if (nodes[size_t(i)].text == text && kae::theme::ownerOfNode(nodes, i) == owner) return i;
    return -1;
}

void typeInMemo(const PageEditor& e) {
    auto* memo = e.control<QPlainTextEdit>("Memo1");
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, "typed");
}

// One case of the table: what the theme holds, what is done to it, and the name the refusal must
// mention.
struct Row {
    const char* what;
    std::string sections;                          // after [desktop0]
    // Runs after the decoys are written and before the snapshot, so what it creates is not taken
    // for a change.
    std::function<void(const PageEditor&)> files;  // links and files in the theme
    // Null when the action itself chooses its node.
    const char* node;
    std::function<void(PageEditor&)> act;
    std::string named;  // what the error must name
};

}  // namespace

class HostileThemesTest : public QObject {
    Q_OBJECT

private slots:
    void nothingOutsideIsWritten() {
        const auto noFiles = [](const PageEditor&) {};
        const auto typeAndRedraw = [](PageEditor& e) {
            typeInMemo(e);
            e.window->pressRedraw();
        };
        // Link targets are relative to the link's own folder, so "../payload" from the theme is
        // the decoys' payload folder. The section names reach out the same way: behind
        // "desktop0.", "c\..\..\esc" goes down one step and up two, to where esc.vcal lies.
        const Row rows[] = {
            {"a text file that climbs out", "[text_1]\r\ntype=18\r\nfilename=..\\decoy.txt\r\n", noFiles, "text_1",
             typeAndRedraw, "..\\decoy.txt"},
            {"a new text file outside", "[text_1]\r\ntype=18\r\nfilename=..\\outside\\new.txt\r\n", noFiles, "text_1",
             typeAndRedraw, "..\\outside\\new.txt"},
            {"a text file linked outside", "[text_1]\r\ntype=18\r\nfilename=notes.txt\r\n",
             [](const PageEditor& e) { fs::create_symlink("../payload/notes.txt", e.theme() + "notes.txt"); },
             "text_1", typeAndRedraw, "notes.txt"},
            {"a calendar whose section climbs out", "[c\\..\\..\\esc]\r\ntype=30\r\n", noFiles, "c\\..\\..\\esc",
             [](PageEditor& e) { e.window->pressRedraw(); }, "c\\..\\..\\esc"},
            {"a list whose file lies in a folder linked outside", "[lnk/list_1]\r\ntype=26\r\n",
             [](const PageEditor& e) { fs::create_symlink("../payload", e.theme() + "desktop0.lnk"); }, "lnk/list_1",
             [](PageEditor& e) {
                 e.dialogs.yesNoAnswers = {true};
                 QTest::keyClick(e.control<QTreeWidget>("tv_objects"), Qt::Key_Delete);
             },
             "desktop0.lnk"},
            {"a desktop file linked outside, moved onto", "[button_1]\r\ntype=1\r\n",
             [](const PageEditor& e) {
                 PageEditor::writeAt(top(e) + "payload/desktop1.ini", "[desktop1]\r\ntype=0\r\n[text_1]\r\ntype=18\r\n");
                 // Written after writeDecoys, so it needs its own older time.
                 fs::last_write_time(top(e) + "payload/desktop1.ini",
                                     fs::file_time_type::clock::now() - std::chrono::hours(1));
                 fs::create_symlink("../payload/desktop1.ini", e.theme() + "desktop1.ini");
             },
             "button_1",
             [](PageEditor& e) {
                 e.window->buildTrees();
                 // Both indices come from the trees built just above; the drop takes positions,
                 // not names.
                 e.window->dropObjectNode(nodeIndex(e, "desktop0", "button_1"), nodeIndex(e, "desktop1", "text_1"));
                 // A failure here leaves only the lambda; the row's remaining checks still run.
                 QVERIFY(e.value("button_1", "type") == "1");  // still on its own desktop
             },
             "desktop1.ini"},
            {"a sound linked outside", "",
             [](const PageEditor& e) {
                 fs::create_symlink("../payload/start.wav", e.theme() + "start.wav");
                 PageEditor::writeAt(e.outside() + "a.wav", "RIFF....WAVE");  // the sound chosen
             },
             nullptr,
             [](PageEditor& e) {
                 // The Sounds node can be chosen only after the switch to the theme tree, which is
                 // why this row names no node.
                 e.control<QToolButton>("b_themetree")->click();
                 e.choose("Sounds");
                 // Queued before the click, which asks for the file.
                 e.dialogs.fileAnswers.push_back(QString::fromStdString(e.outside() + "a.wav"));
                 e.control<QToolButton>("bs1")->click();
                 e.dialogs.yesNoAnswers.push_back(true);
                 e.window->pressRedraw();
             },
             "start.wav"},
            {"Save theme as with a link outside", "", 
             [](const PageEditor& e) { fs::create_symlink("../payload/notes.txt", e.theme() + "notes.txt"); },
             "desktop0",
             [](PageEditor& e) {
                 fs::create_directories(top(e) + "payload");
                 e.dialogs.fileAnswers = {QString::fromStdString(top(e) + "copy")};
                 e.window->saveThemeAs();
                 // Checked apart because the snapshot lists regular files only and would not show
                 // an empty folder.
                 QVERIFY(!fs::exists(top(e) + "copy"));
             },
             "notes.txt"},
        };
        for (const Row& row : rows) {
            // Names the row in the log, since the checks below fail at the same lines for every
            // row.
            qInfo("%s", row.what);
            PageEditor e(row.sections);
            writeDecoys(e);
            row.files(e);
            // Must follow the row's files and precede the first action of the editor.
            const auto before = outsideFiles(e);
            e.window->buildTrees();
            if (row.node) e.choose(row.node);
            row.act(e);
            QCOMPARE(outsideFiles(e), before);
            QVERIFY(!fs::exists(top(e) + "outside"));
            const QString errors = e.dialogs.asked.filter("error: ").join('\n');
            // The inner parentheses make a QString first; two plain C strings could not be added.
            QVERIFY2(errors.contains(QString::fromStdString(row.named)), qPrintable(row.what + (": " + errors)));
        }
    }

    // A typed edit of a text file inside the theme, reached through a link
    // that stays inside, is written through the link.
    void aLinkInsideTheThemeIsWrittenThrough() {
        PageEditor e("[text_1]\r\ntype=18\r\nfilename=notes.txt\r\n");
        fs::create_directories(e.theme() + "texts");
        e.writeFile("texts/real.txt", "line\r\n");
        fs::create_symlink("texts/real.txt", e.theme() + "notes.txt");
        // The file and its link were made after the editor opened the theme, so the trees are
        // built anew.
        e.window->buildTrees();
        e.choose("text_1");
        typeInMemo(e);
        e.window->pressRedraw();
        QVERIFY2(e.dialogs.asked.filter("error: ").isEmpty(), qPrintable(e.dialogs.asked.join('\n')));
        // A save that put a new file in place of the name would lose the link and leave real.txt
        // at "line".
        QVERIFY(fs::is_symlink(e.theme() + "notes.txt"));
        // The memo's end lies right after "line", so "typed" joins that line and the line end
        // stays single.
        QCOMPARE(PageEditor::readAt(e.theme() + "texts/real.txt"), std::string("linetyped\r\n"));
    }
};

QTEST_MAIN(HostileThemesTest)
#include "test_hostile_themes.moc"
