// The operations on whole objects through the real window: the context
// menu's commands, the Delete key, drops, the New menu and the shell's
// creation request, each checked on the theme's files byte for byte.

#include <QAction>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <QLabel>
#include <QTableWidget>

#include "app/pages/page_registry.h"
#include "core/theme/shell_messages.h"
#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

// The nodes form one flat list in which a root (depth 0) comes before its children, so the last
// root seen is the owner of the current node. The owner is needed because files may share names:
// button_2 stands under both desktop1 and form2 in the drop test. The root is updated before the
// comparison, so asking for desktop1 under desktop1 finds the root itself.
int nodeIndex(const PageEditor& e, const std::string& owner, const std::string& text) {
    const auto& nodes = e.window->trees().objects.nodes;
    std::string root;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].depth == 0) root = nodes[i].text;
        if (nodes[i].text == text && root == owner) return int(i);
    }
    // Callers use -1 both as a failure and as proof that a deleted node has left the tree.
    return -1;
}

// Right-clicks a node as the user does, then runs a command of the context menu.
void runCommand(PageEditor& e, const char* owner, const char* node, const char* command) {
    // This gets only a name, so it can't tell two files' objects of the same name apart. The loop
    // below makes the node of the right owner current.
    e.choose(node);
    const int index = nodeIndex(e, owner, node);
    // QVERIFY returns from this helper only. The test is marked as failed, but the calling slot
    // runs on, so its later checks may fail too.
    QVERIFY(index >= 0);
    // Each tree item carries its position in the node list under kNodeIndexRole, which ties the
    // widget to the index found above.
    for (QTreeWidgetItemIterator it(e.control<QTreeWidget>("tv_objects")); *it; ++it)
        if ((*it)->data(0, kae::app::MainWindow::kNodeIndexRole).toInt() == index)
            e.control<QTreeWidget>("tv_objects")->setCurrentItem(*it);
    // The menu is prepared for this node before its actions are looked at, since the visible and
    // enabled states tested below depend on the node.
    e.window->prepareObjectMenu(index);
    for (QAction* a : e.window->objectMenu()->actions())
        if (a->objectName() == command) {
            // Without this check a hidden or greyed command would be noticed only later, through a
            // file that did not change.
            QVERIFY2(a->isVisible() && a->isEnabled(), command);
            a->trigger();
            return;
        }
    // Reached only when no action of the menu has this object name, because a match returns right
    // after its trigger.
    QFAIL(command);
}

// Gives an empty string when the tree has no current item, so a comparison fails with a readable
// message instead of crashing.
QString selectedText(const PageEditor& e) {
    QTreeWidgetItem* item = e.control<QTreeWidget>("tv_objects")->currentItem();
    return item ? item->text(0) : QString();
}

// Searches the object tree below the menu first, then the action lists of its submenus, as an
// action shown in a submenu need not be its child object.
QAction* newMenuItem(const PageEditor& e, const QString& name) {
    auto* item = e.window->findChild<QMenu*>("newmenu")->findChild<QAction*>(name);
    if (!item)
        for (QMenu* sub : e.window->findChild<QMenu*>("newmenu")->findChildren<QMenu*>())
            for (QAction* a : sub->actions())
                if (a->objectName() == name) item = a;
    // The QTest macros return without a value and so can't be used in a function that returns a
    // pointer. qFatal ends the whole test program instead of handing a null to the caller.
    if (!item) qFatal("no New menu item %s", qPrintable(name));
    return item;
}

// The editor started again on the same theme in start mode `mode`.
void restartInMode(PageEditor& e, const char* mode) {
    // The old window goes before the new one is made, so two windows never share e.state and
    // e.dialogs. Pointers to controls of the old window dangle from here on and must be looked up
    // again.
    e.window.reset();
    kae::theme::StartPlan plan =
        kae::theme::planStart(kae::theme::parseCommandLine({e.theme(), "0", "0", mode}), "", "/", e.state);
    // The state and the dialog log are the same objects as before the restart, so what earlier
    // steps left in them carries over into the new window.
    e.window = std::make_unique<kae::app::MainWindow>(e.state, e.dialogs, plan);
    kae::app::registerPages(*e.window);
    e.window->show();
}

// The node `node` is chosen and loaded into `page`, clean, as a click loads it.
void expectLoaded(const PageEditor& e, const QString& node, const QString& page) {
    // The checks run from the tree to the page to the header, because each can go wrong alone: a
    // node may be selected while its page stays disabled or the header says it is not available.
    QCOMPARE(selectedText(e), node);
    QCOMPARE(e.window->activePage(), page);
    QVERIFY(e.window->page(page)->isEnabled());
    QVERIFY(!e.window->isDirty());
    const QString header = e.control<QLabel>("l_header")->text();
    QVERIFY2(header.contains(node) && !header.contains("not available"), qPrintable(header));
}

// Lists the direct children in the order shown, so callers check order as well as presence. An
// unknown root gives an empty list.
QStringList childrenOf(const PageEditor& e, const char* root) {
    QStringList names;
    QTreeWidget* tree = e.control<QTreeWidget>("tv_objects");
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == root)
            for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c) names << tree->topLevelItem(i)->child(c)->text(0);
    return names;
}

// The value [a].bmp has brackets inside a line, which must not be taken for the start of a section
// when sections are moved. Line ends are CRLF, as the files are compared byte for byte.
const std::string kDesktop =
    "[desktop0]\r\ntype=0\r\n[button_1]\r\ntype=1\r\nx=1\r\n[picture_1]\r\ntype=3\r\nfile=[a].bmp\r\n[text_1]\r\ntype=18\r\n";

}  // namespace

// Each slot builds its own PageEditor, so no test depends on files, answers or selections left by
// another. The constructor's text supplies the objects of desktop0.ini, and files written later
// need buildTrees before their nodes can be found.
class ObjectOperationsTest : public QObject {
    Q_OBJECT

private slots:
    void reorderMovesTheSectionOnly() {
        PageEditor e("");
        e.writeFile("desktop0.ini", kDesktop);
        e.window->buildTrees();
        runCommand(e, "desktop0", "text_1", "om_front");
        // To the front means the head of the file, even before the [desktop0] section. The other
        // sections keep their order and their bytes.
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"),
                 "[text_1]\r\ntype=18\r\n[desktop0]\r\ntype=0\r\n[button_1]\r\ntype=1\r\nx=1\r\n[picture_1]\r\ntype=3\r\n"
                 "file=[a].bmp\r\n");
        QCOMPARE(childrenOf(e, "desktop0"), QStringList({"text_1", "button_1", "picture_1"}));
        QCOMPARE(selectedText(e), QString("text_1"));
        QCOMPARE(e.window->activePage(), QString("Text"));
        runCommand(e, "desktop0", "picture_1", "om_up");
        // One step up swaps picture_1 with button_1, giving text_1, picture_1, button_1. Moving it
        // to the back then makes it the last child.
        QCOMPARE(childrenOf(e, "desktop0"), QStringList({"text_1", "picture_1", "button_1"}));
        runCommand(e, "desktop0", "picture_1", "om_back");
        QCOMPARE(childrenOf(e, "desktop0"), QStringList({"text_1", "button_1", "picture_1"}));
        QVERIFY(e.state.reloadLevel >= 1);
    }

    void deleteAsksAndUndoBringsItBack() {
        PageEditor e("");
        e.writeFile("desktop0.ini", kDesktop);
        e.window->buildTrees();
        e.choose("button_1");
        // No: nothing changes.
        e.dialogs.yesNoAnswers = {false};
        // The key is sent to the tree itself, so this covers the keyboard route and not the menu
        // command.
        QTest::keyClick(e.control<QTreeWidget>("tv_objects"), Qt::Key_Delete);
        QCOMPARE(e.dialogs.asked.last(), QString("question: Do you really want to delete \"button_1\" ?"));
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"), kDesktop);
        e.dialogs.yesNoAnswers = {true};
        QTest::keyClick(e.control<QTreeWidget>("tv_objects"), Qt::Key_Delete);
        QCOMPARE(childrenOf(e, "desktop0"), QStringList({"picture_1", "text_1"}));
        QCOMPARE(selectedText(e), QString("picture_1"));  // the node in its place is loaded
        QCOMPARE(e.window->activePage(), QString("Picture"));

        e.control<QToolButton>("b_undo")->click();
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"), kDesktop);
        // button_1 is first again, so undo restores the place of the section and not just its
        // content.
        QCOMPARE(childrenOf(e, "desktop0"), QStringList({"button_1", "picture_1", "text_1"}));
    }

    void deletingADesktopAsksTwiceAndTheFirstStays() {
        PageEditor e("");
        e.writeFile("desktop2.ini", "[desktop2]\r\ntype=0\r\n[button_1]\r\n");
        e.window->buildTrees();
        // A desktop takes two questions. Yes to the first and no to the second must still leave
        // the file in place.
        e.dialogs.yesNoAnswers = {true, false};
        runCommand(e, "desktop2", "desktop2", "om_delete");
        QVERIFY(std::filesystem::exists(e.theme() + "desktop2.ini"));
        e.dialogs.yesNoAnswers = {true, true};
        runCommand(e, "desktop2", "desktop2", "om_delete");
        QVERIFY(!std::filesystem::exists(e.theme() + "desktop2.ini"));
        QCOMPARE(e.dialogs.asked.last(),
                 QString("question: The whole file of this desktop or form will be deleted, together with all objects on "
                         "it.\nDo you want to continue?"));
        // The Delete key on the first desktop asks nothing and deletes nothing.
        const qsizetype asked = e.dialogs.asked.size();
        e.choose("desktop0");
        // Two yes answers stand ready, so a deletion that wrongly got as far as asking would go
        // through and show up below. The unchanged length of the log proves that nothing was
        // asked.
        e.dialogs.yesNoAnswers = {true, true};
        QTest::keyClick(e.control<QTreeWidget>("tv_objects"), Qt::Key_Delete);
        QCOMPARE(e.dialogs.asked.size(), asked);
        QVERIFY(std::filesystem::exists(e.theme() + "desktop0.ini"));
    }

    void deletingAPluginRemovesItsFile() {
        PageEditor e("");
        e.writeFile("weather.ini", "[plugin]\r\ntype=25\r\n");
        e.window->buildTrees();
        e.dialogs.yesNoAnswers = {true};
        runCommand(e, "weather", "weather", "om_delete");
        QCOMPARE(e.dialogs.asked.last(), QString("question: Do you really want to delete the file \"weather\" ?"));
        QVERIFY(!std::filesystem::exists(e.theme() + "weather.ini"));
        // The plugin's root shows its file name without .ini, while .mnu and .vscr nodes keep
        // their endings.
        QCOMPARE(nodeIndex(e, "weather", "weather"), -1);
    }

    void renameKeepsTheKeysAndTheListFile() {
        PageEditor e("[list_1]\r\ntype=26\r\nown key=kept\r\n[list_2]\r\ntype=26\r\n");
        e.writeFile("desktop0.list_1.vlst", "items");
        e.window->buildTrees();
        // list_2 is already a section of the same file, so the rename must stop before it touches
        // either the section or the list file.
        e.dialogs.textAnswers = {"list_2"};
        runCommand(e, "desktop0", "list_1", "om_rename");
        QCOMPARE(e.dialogs.asked.last(),
                 QString("notice: An object of this name already exists in this file. Please choose another name."));
        QVERIFY(std::filesystem::exists(e.theme() + "desktop0.list_1.vlst"));
        e.dialogs.textAnswers = {"list_9"};
        runCommand(e, "desktop0", "list_1", "om_rename");
        QCOMPARE(e.value("list_9", "own key"), std::string("kept"));
        QCOMPARE(e.value("list_1", "type"), std::string("<absent>"));
        // The list file is named after both the desktop and the object, so renaming list_1 has to
        // move desktop0.list_1.vlst along with the section.
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.list_9.vlst"), std::string("items"));
        QVERIFY(!std::filesystem::exists(e.theme() + "desktop0.list_1.vlst"));
        // The renamed section ends up last: list_1, list_2 becomes list_2, list_9.
        QCOMPARE(childrenOf(e, "desktop0"), QStringList({"list_2", "list_9"}));
        QCOMPARE(selectedText(e), QString("list_9"));
    }

    void renamingAFileOntoAnotherIsRefused() {
        PageEditor e("");
        e.writeFile("a.mnu", "[menu]\r\nA\r\n");
        e.writeFile("b.mnu", "[menu]\r\nB\r\n");
        e.window->buildTrees();
        e.dialogs.textAnswers = {"b.mnu"};
        runCommand(e, "a.mnu", "a.mnu", "om_rename");
        QVERIFY(e.dialogs.asked.last().startsWith("error: A file named \"b.mnu\" already exists"));
        // Both files are read back, since a rename that went ahead could lose either one's
        // content.
        QCOMPARE(PageEditor::readAt(e.theme() + "a.mnu"), std::string("[menu]\r\nA\r\n"));
        QCOMPARE(PageEditor::readAt(e.theme() + "b.mnu"), std::string("[menu]\r\nB\r\n"));
        QVERIFY(nodeIndex(e, "a.mnu", "a.mnu") >= 0);
    }

    void copyAndPasteOntoADesktop() {
        PageEditor e("[button_1]\r\ntype=1\r\nx=1\r\n");
        e.writeFile("desktop1.ini", "[desktop1]\r\ntype=0\r\n[text_1]\r\ntype=18\r\n");
        e.window->buildTrees();
        runCommand(e, "desktop0", "button_1", "om_copy");
        e.window->prepareObjectMenu(nodeIndex(e, "desktop1", "desktop1"));
        runCommand(e, "desktop1", "desktop1", "om_paste");
        // Pasting onto the desktop node puts the section at the head of the file, before
        // [desktop1], with its keys unchanged.
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop1.ini"),
                 std::string("[button_1]\r\ntype=1\r\nx=1\r\n[desktop1]\r\ntype=0\r\n[text_1]\r\ntype=18\r\n"));
        QCOMPARE(selectedText(e), QString("button_1"));
        // Both files now hold a button_1, so the selected name alone would not show which one is
        // loaded.
        QCOMPARE(e.state.currentFile, std::string("desktop1.ini"));
        QCOMPARE(e.window->activePage(), QString("Button"));
    }

    void dropMovesIntoAnotherFile() {
        PageEditor e("");
        e.writeFile("desktop1.ini", "[desktop1]\r\ntype=0\r\n[button_1]\r\n[button_2]\r\ntype=1\r\nx=2\r\n");
        e.writeFile("form2.ini", "[form2]\r\ntype=10\r\n[button_2]\r\ntype=1\r\n[picture_1]\r\ntype=3\r\n");
        e.window->buildTrees();
        // Both indexes are looked up just before the drop. They are positions in the node list,
        // which changes with the objects, so they can't be kept for the drops further down.
        e.window->dropObjectNode(nodeIndex(e, "desktop1", "button_2"), nodeIndex(e, "form2", "picture_1"));
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop1.ini"), std::string("[desktop1]\r\ntype=0\r\n[button_1]\r\n"));
        // The section lands before the node it was dropped on. form2 already has a button_2, so
        // the arrival becomes button_2_1, and x=2 shows that it is the moved one.
        QCOMPARE(PageEditor::readAt(e.theme() + "form2.ini"),
                 std::string("[form2]\r\ntype=10\r\n[button_2]\r\ntype=1\r\n[button_2_1]\r\ntype=1\r\nx=2\r\n"
                             "[picture_1]\r\ntype=3\r\n"));
        QCOMPARE(selectedText(e), QString("button_2_1"));
        // A root is never dragged, and a drop onto the node itself does nothing.
        const std::string form = PageEditor::readAt(e.theme() + "form2.ini");
        e.window->dropObjectNode(nodeIndex(e, "form2", "form2"), nodeIndex(e, "desktop1", "button_1"));
        e.window->dropObjectNode(nodeIndex(e, "form2", "picture_1"), nodeIndex(e, "form2", "picture_1"));
        QCOMPARE(PageEditor::readAt(e.theme() + "form2.ini"), form);
    }

    void newObjectsAreWrittenAtOnce() {
        PageEditor e("[button_2]\r\ntype=1\r\n[button_3]\r\ntype=1\r\n");
        e.choose("button_3");
        auto* newMenu = e.window->findChild<QMenu*>("newmenu");
        auto trigger = [&](const char* name) {
            for (QAction* a : newMenu->actions())
                if (a->objectName() == name) a->trigger();
        };
        // The item may be missing or merely hidden; either is accepted.
        QVERIFY(!newMenu->findChild<QAction*>("n_textbutton") ||
                !newMenu->findChild<QAction*>("n_textbutton")->isVisible());
        trigger("n_button");
        // button_1 is free in this file, yet the result is button_4, so a new name does not simply
        // fill the lowest gap.
        QCOMPARE(selectedText(e), QString("button_4"));  // candidate 3 is taken
        QCOMPARE(e.window->activePage(), QString("Button"));
        QCOMPARE(e.value("button_4", "type"), std::string("1"));
        trigger("n_form");
        QCOMPARE(selectedText(e), QString("form1"));
        QCOMPARE(e.value("form1", "type", "form1.ini"), std::string("10"));
        // Undo of a creation removes it again.
        e.control<QToolButton>("b_undo")->click();
        QVERIFY(!std::filesystem::exists(e.theme() + "form1.ini"));
    }

    void theShellAsksForANewButton() {
        PageEditor e("[button_1]\r\ntype=1\r\n");
        e.writeFile("form1.ini", "[form1]\r\ntype=10\r\n");
        e.window->buildTrees();
        // Start mode 23 creates a button. A form is in the theme as well, and the checks below
        // show that the button goes to the desktop and not to form1.ini.
        e.window->showByShell(kae::shell::kShowStartMode, 23);
        QCOMPARE(selectedText(e), QString("button_2"));
        QCOMPARE(e.value("button_2", "type"), std::string("1"));
        QCOMPARE(e.value("button_2", "type", "form1.ini"), std::string("<absent>"));
    }

    void scriptsAreMadeByEveryRoute() {
        PageEditor e("[button_1]\r\ntype=1\r\n");
        struct Route {
            const char* name;
            std::function<void()> create;
        };
        // The routes capture the fixture by reference and not the window, because the last one
        // replaces e.window.
        const Route routes[] = {
            {"from the menu", [&] { newMenuItem(e, "n_script")->trigger(); }},
            {"asked by the shell", [&] { e.window->showByShell(kae::shell::kShowStartMode, 21); }},
            {"by the start mode", [&] { restartInMode(e, "21"); }},
        };
        int n = 0;
        for (const Route& route : routes) {
            // Every route gets a name of its own, daily1 to daily3, so no script collides with one
            // made before it in the same theme.
            const QString name = QString("daily%1").arg(++n);
            e.dialogs.textAnswers = {name};
            route.create();
            // The script need not be there when create returns, so this keeps the event loop
            // running until the node is selected or the wait times out.
            QVERIFY2(QTest::qWaitFor([&] { return selectedText(e) == name + ".vscr"; }), route.name);
            QCOMPARE(PageEditor::readAt(e.theme() + name.toStdString() + ".vscr"), std::string());
            expectLoaded(e, name + ".vscr", "script");
            QCOMPARE(e.state.currentElement, name.toStdString() + ".vscr");
        }
        // A cancelled name box in the start mode leaves the page it loaded, clean.
        restartInMode(e, "21");
        QCOMPARE(e.window->activePage(), QString("Form"));
        QVERIFY(e.window->page("Form")->isEnabled());
        QVERIFY(!e.window->isDirty());
        QVERIFY(!e.control<QLabel>("l_header")->text().contains("not available"));
        e.window->pressClose();
        QVERIFY(!e.window->isVisible());
        // The log is joined and searched as a whole. It outlives the restarts, so an error raised
        // on any of the routes above fails the test here.
        QVERIFY(!e.dialogs.asked.join('\n').contains("error"));
    }

    void pluginsAreCopiedFromTheirTemplatesOnce() {
        PageEditor e("");
        newMenuItem(e, "n_plugin_weather")->trigger();
        // The template is read from the source tree at run time, so editing it needs no change to
        // this comparison. The city=Berlin check below does depend on its first key.
        QCOMPARE(PageEditor::readAt(e.theme() + "weather.ini"),
                 PageEditor::readAt(KAE_SOURCE_DIR "/data/plugins/weather.ini"));
        expectLoaded(e, "weather", "plugin");
        auto* grid = e.control<QTableWidget>("StringGrid1");
        QCOMPARE(grid->item(0, 0)->text() + "=" + grid->item(0, 1)->text(), QString("city=Berlin"));
        QVERIFY(e.state.themeWideChanged);
        // Undo of the creation removes the copy, Redo makes it again.
        e.control<QToolButton>("b_undo")->click();
        QVERIFY(!std::filesystem::exists(e.theme() + "weather.ini"));
        e.control<QToolButton>("b_redo")->click();
        QVERIFY(std::filesystem::exists(e.theme() + "weather.ini"));

        // A second one of the same kind is refused, and the theme's copy kept as edited.
        e.writeFile("weather.ini", "[plugin]\r\ntype=25\r\ncity=Oslo\r\n");
        newMenuItem(e, "n_plugin_weather")->trigger();
        QCOMPARE(e.dialogs.asked.last(), QString("notice: Plugin weather already exists in this theme!"));
        QCOMPARE(PageEditor::readAt(e.theme() + "weather.ini"), std::string("[plugin]\r\ntype=25\r\ncity=Oslo\r\n"));
    }

    void newMenuFilesRefuseBadNames() {
        PageEditor e("");
        e.writeFile("old.mnu", "mine");
        auto* newMenu = e.window->findChild<QMenu*>("newmenu");
        QAction* menuItem = nullptr;
        for (QAction* a : newMenu->actions())
            if (a->objectName() == "n_menu") menuItem = a;
        QVERIFY(menuItem);
        // The cases are an empty name, one with a path separator, the parent directory, and a name
        // that is taken. The last is typed without its ending, so old must be matched against
        // old.mnu.
        for (const char* bad : {"", "a/b", "..", "old"}) {
            e.dialogs.textAnswers = {bad};
            menuItem->trigger();
            QVERIFY2(e.dialogs.asked.last().startsWith("error: "), bad);
        }
        QCOMPARE(PageEditor::readAt(e.theme() + "old.mnu"), std::string("mine"));
        e.dialogs.textAnswers = {"tools"};
        menuItem->trigger();
        // The typed name gets .mnu added, and a new menu file starts with just its [menu] header.
        QCOMPARE(PageEditor::readAt(e.theme() + "tools.mnu"), std::string("[menu]\r\n"));
        QCOMPARE(selectedText(e), QString("tools.mnu"));
    }
};

// Supplies main with an application object, which the widgets need, and runs the slots. The moc
// file is included after it because the Q_OBJECT class is declared in this source file and not in
// a header.
QTEST_MAIN(ObjectOperationsTest)
#include "test_object_operations.moc"
