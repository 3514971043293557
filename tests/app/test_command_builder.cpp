// The command menu, the Script window and the script and plug-in pages,
// through the real main window, offscreen, with dialogs answered by script.

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <QAccessible>
#include <QMouseEvent>
#include <QTest>

#include "app/command_menu_popup.h"
#include "core/formats/ne_writer.h"
#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

QWidget* scriptWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ScriptWindow") return w;
    qFatal("no Script window");
}

// The command menu belongs to the window it was last opened from.
kae::app::CommandMenuPopup* commandMenu(PageEditor& e) {
    if (auto* menu = e.window->findChild<kae::app::CommandMenuPopup*>("CommandMenu")) return menu;
    return scriptWindow()->findChild<kae::app::CommandMenuPopup*>("CommandMenu");
}

// The entry of the open command menu reached through the captions of `path`.
QAction* entry(QWidget* menu, const QStringList& path) {
    for (qsizetype i = 0; i < path.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == path[i]) found = a;
        if (!found) return nullptr;
        if (i + 1 == path.size()) return found;
        menu = found->menu();
        if (!menu) return nullptr;
    }
    return nullptr;
}

// A theme of one timer, its page on show and its command menu open.
kae::app::CommandMenuPopup* openTimerCommandMenu(PageEditor& e) {
    e.writeFile("timers.ini", "[timer_1]\r\n");
    e.window->buildTrees();
    e.choose("timer_1");
    e.control<QToolButton>("b_timer")->click();
    return commandMenu(e);
}

}  // namespace

class CommandBuilderTest : public QObject {
    Q_OBJECT

private slots:
    // "+" splits at '&' and ';'; "Ok" leaves empty lines out and joins with '&'.
    void theScriptWindowSplitsAndJoins() {
        PageEditor e("");
        e.writeFile("timers.ini", "[timer_1]\r\ncommand=showdesktop&run a;quit\r\n");
        e.window->buildTrees();
        e.choose("timer_1");
        e.control<QToolButton>("b_scripttimer")->click();
        QWidget* window = scriptWindow();
        QVERIFY(window->isVisible());
        QVERIFY(!e.window->isEnabled());
        auto* lines = window->findChild<QPlainTextEdit*>("Memo1");
        QCOMPARE(lines->toPlainText(), QString("showdesktop\nrun a\nquit"));
        lines->setPlainText("\nshowdesktop\n\nrun a\nquit\n\n");
        window->findChild<QPushButton*>("b_scriptok")->click();
        QVERIFY(!window->isVisible());
        QVERIFY(e.window->isEnabled());
        QCOMPARE(e.control("e_timer")->text(), QString("showdesktop&run a&quit"));
        QVERIFY(e.window->isDirty());

        e.control<QToolButton>("b_scripttimer")->click();
        window->findChild<QPlainTextEdit*>("Memo1")->setPlainText("other");
        window->findChild<QPushButton*>("b_scriptcancel")->click();
        QCOMPARE(e.control("e_timer")->text(), QString("showdesktop&run a&quit"));
    }

    // Two forms and one desktop: three "showform" entries, two "showwindow" ones ending in " 1".
    void theDynamicEntriesListTheTree() {
        PageEditor e("");
        e.writeFile("form1.ini", "[form1]\r\ntype=10\r\n");
        e.writeFile("form2.ini", "[form2]\r\ntype=10\r\n");
        e.writeFile("timers.ini", "[timer_1]\r\n");
        e.window->buildTrees();
        e.choose("timer_1");
        e.control<QToolButton>("b_timer")->click();
        QWidget* menu = commandMenu(e);
        QVERIFY(menu->isVisible());
        QAction* show = entry(menu, {"Windows", "Show form"});
        QVERIFY(show && show->menu());
        QCOMPARE(show->menu()->actions().size(), 3);
        QAction* window = entry(menu, {"Windows", "Show window"});
        QVERIFY(window && window->menu());
        QCOMPARE(window->menu()->actions().size(), 2);
        QAction* second = window->menu()->actions()[1];
        QCOMPARE(second->text(), QString("showwindow form2"));
        second->trigger();
        QCOMPARE(e.control("e_timer")->text(), QString("showwindow form2 1"));
        QVERIFY(e.window->isDirty());
    }

    // "|" starts a new column: the entries after it stand 170 pixels to the
    // right, from the top again; entries are 22 high, separators 4.
    void theMenuFileBreaksColumns() {
        PageEditor e("");
        kae::app::CommandMenuPopup* menu = openTimerCommandMenu(e);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->columnCount(), 2);
        const int frame = kae::app::CommandMenuPopup::kFrame;
        struct Place {
            const char* caption;
            QRect rect;
        } places[] = {
            {"Show desktop", {frame, frame, 170, 22}},
            {"Load menu file...", {frame, frame + 3 * 22, 170, 22}},
            {"Windows", {frame, frame + 4 * 22 + 4, 170, 22}},
            {"Settings", {frame, frame + 6 * 22 + 4, 170, 22}},
            {"Plug-ins", {frame + 170, frame, 170, 22}},
            {"Quit the shell", {frame + 170, frame + 2 * 22 + 4, 170, 22}},
        };
        for (const Place& p : places) QCOMPARE(menu->entryRect(entry(menu, {p.caption})), p.rect);
        QCOMPARE(menu->size(), QSize(2 * 170 + 2 * frame, 7 * 22 + 4 + 2 * frame));
        // Opened again, the menu holds its entries once.
        e.control<QToolButton>("b_timer")->click();
        QCOMPARE(menu->columnCount(), 2);
        QCOMPARE(menu->actions().size(), 12);
    }

    // A caption wider than 170 pixels widens its column, or its submenu, to
    // show it whole; a submenu opens beside the menu, over none of its columns.
    void entriesAreAsWideAsTheirCaptions() {
        PageEditor e("");
        const QString longCaption = "Start the process monitor and its log";
        std::filesystem::create_directories(e.state.overlayPath);
        PageEditor::writeAt(e.state.overlayPath + "commenu.mnu",
                            "[menu]\r\nShort=a\r\n" + longCaption.toStdString() + "=b\r\nColours=[colours]\r\n|=\r\n"
                            "Windows=[windows]\r\n[colours]\r\nSelected items font colour now=m_mfc2\r\n"
                            "[windows]\r\nShow form=showform\r\n");
        kae::app::CommandMenuPopup* menu = openTimerCommandMenu(e);
        const QFontMetrics metrics = menu->fontMetrics();
        const QRect wide = menu->entryRect(entry(menu, {longCaption}));
        QVERIFY2(wide.width() >= 24 + metrics.horizontalAdvance(longCaption), qPrintable(QString::number(wide.width())));
        QCOMPARE(menu->entryRect(entry(menu, {"Short"})).width(), wide.width());  // one width a column
        QCOMPARE(menu->entryRect(entry(menu, {"Windows"})).left(), wide.right() + 1);
        QCOMPARE(menu->entryRect(entry(menu, {"Windows"})).width(), 170);

        const QRect popup(menu->pos(), menu->size());
        for (const char* opening : {"Colours", "Windows"}) {
            QMenu* sub = entry(menu, {opening})->menu();
            menu->activate(entry(menu, {opening}), true);
            QVERIFY(sub->isVisible());
            QVERIFY2(!QRect(sub->pos(), sub->size()).intersects(popup), opening);
        }
        QMenu* colours = entry(menu, {"Colours"})->menu();
        QAction* longEntry = colours->actions().first();
        QVERIFY(colours->actionGeometry(longEntry).width() >=
                24 + colours->fontMetrics().horizontalAdvance(longEntry->text()));
    }

    // Up and Down walk the entries, Left and Right go to the column beside,
    // Right opens a submenu with its first entry active, Return chooses.
    void theKeyboardWalksTheColumns() {
        PageEditor e("");
        kae::app::CommandMenuPopup* menu = openTimerCommandMenu(e);
        struct Step {
            Qt::Key key;
            const char* active;
        } steps[] = {
            {Qt::Key_Down, "Show desktop"}, {Qt::Key_Up, "Quit the shell"}, {Qt::Key_Down, "Show desktop"},
            {Qt::Key_Right, "Plug-ins"},    {Qt::Key_Down, "Menu colours"},  {Qt::Key_Left, "Open file..."},
            {Qt::Key_End, "Quit the shell"}, {Qt::Key_Left, "Open folder..."},     {Qt::Key_Home, "Show desktop"},
        };
        for (const Step& s : steps) {
            QTest::keyClick(menu, s.key);
            QVERIFY(menu->activeAction());
            QCOMPARE(menu->activeAction()->text(), QString(s.active));
        }
        menu->setActiveAction(entry(menu, {"Windows"}));
        QTest::keyClick(menu, Qt::Key_Right);
        QMenu* windows = entry(menu, {"Windows"})->menu();
        QVERIFY(windows->isVisible());
        QCOMPARE(windows->activeAction()->text(), QString("Show form"));
        windows->hide();

        menu->setActiveAction(entry(menu, {"Quit the shell"}));
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(e.control("e_timer")->text(), QString("quit"));
        QVERIFY(!menu->isVisible());
        QVERIFY(e.window->isDirty());
    }

    // The pointer over a submenu entry opens its menu; a
    // click on a plain entry, in either column, inserts its command.
    void thePointerChoosesInEitherColumn() {
        PageEditor e("");
        kae::app::CommandMenuPopup* menu = openTimerCommandMenu(e);
        auto hover = [menu](QAction* over) {
            const QPoint at = menu->entryRect(over).center();
            QMouseEvent move(QEvent::MouseMove, at, menu->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
            QApplication::sendEvent(menu, &move);
        };
        QAction* windows = entry(menu, {"Windows"});
        hover(windows);
        QCOMPARE(menu->activeAction(), windows);
        QVERIFY(windows->menu()->isVisible());
        hover(entry(menu, {"Menus"}));
        QVERIFY(!windows->menu()->isVisible());
        QVERIFY(entry(menu, {"Menus"})->menu()->isVisible());

        struct Case {
            const char* caption;
            const char* command;
        } cases[] = {{"Show desktop", "showdesktop"}, {"Quit the shell", "quit"}};
        for (const Case& c : cases) {
            e.control<QToolButton>("b_timer")->click();
            QVERIFY(menu->isVisible());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->entryRect(entry(menu, {c.caption})).center());
            QCOMPARE(e.control("e_timer")->text(), QString(c.command));
            QVERIFY(!menu->isVisible());
        }
    }

    // Assistive tools see a pop-up menu whose items carry the captions, and
    // pressing one inserts its command.
    void assistiveToolsSeeTheEntries() {
        PageEditor e("");
        kae::app::CommandMenuPopup* menu = openTimerCommandMenu(e);
        QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(popup);
        QCOMPARE(popup->role(), QAccessible::PopupMenu);
        QStringList names;
        for (int i = 0; i < popup->childCount(); ++i) {
            QAccessibleInterface* item = popup->child(i);
            QCOMPARE(popup->indexOfChild(item), i);
            QCOMPARE(item->parent(), popup);
            if (item->role() == QAccessible::MenuItem) names << item->text(QAccessible::Name);
        }
        QCOMPARE(names, QStringList({"Show desktop", "Open file...", "Open folder...", "Load menu file...", "Windows",
                                     "Menus", "Settings", "Plug-ins", "Menu colours", "Quit the shell"}));
        QAccessibleInterface* windows = popup->child(5);
        QVERIFY(windows->state().hasPopup);
        QCOMPARE(windows->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::showMenuAction()});
        QAccessibleInterface* show = popup->child(0);
        show->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(e.control("e_timer")->text(), QString("showdesktop"));
        QVERIFY(!menu->isVisible());
    }

    // Entries draw the icons of the editor's own icon library, unless the
    // theme has an icon library of its own, whose icons they then show; the
    // clear parts of an icon let the entry's background through.
    void entriesShowTheirIcons() {
        auto pixel = [](QAction* action, int x, int y) {
            return action->icon().pixmap(16, 16).toImage().pixelColor(x, y);
        };
        struct Case {
            bool themeLibrary;
            QColor desktop, command;  // in the middle of "Show desktop" and of a submenu entry
            int cornerAlpha;
        } cases[] = {{false, QColor(150, 196, 240), QColor(250, 250, 246), 0},
                     {true, QColor(200, 30, 40), QColor(200, 30, 40), 255}};
        for (const Case& c : cases) {
            PageEditor e("");
            e.writeFile("timers.ini", "[timer_1]\r\n");
            if (c.themeLibrary) {
                kae::formats::IconLibrary library;
                library.images.push_back(kae::formats::iconImage32(kae::Image(16, 16, kae::Rgba{200, 30, 40, 255})));
                library.groups.assign(101, {0});
                std::vector<uint8_t> bytes = kae::formats::writeIconLibrary(library, "THEME");
                e.writeFile("icons32.icl", std::string(bytes.begin(), bytes.end()));
            }
            e.window->buildTrees();
            e.choose("timer_1");
            e.control<QToolButton>("b_timer")->click();
            QAction* desktop = entry(commandMenu(e), {"Show desktop"});
            QAction* showForm = entry(commandMenu(e), {"Windows", "Show form"});
            QCOMPARE(pixel(desktop, 8, 8), c.desktop);
            QCOMPARE(pixel(showForm, 8, 8), c.command);
            QCOMPARE(pixel(desktop, 0, 0).alpha(), c.cornerAlpha);
        }
    }

    // A file of the theme folder by its bare name, of another folder by its
    // path, one with a space by its path in quotes; the first command field
    // gives "Path:" the file's folder; a cancelled dialog inserts nothing.
    void chosenFilesBecomeThemeRelativeNames() {
        PageEditor e("[b1]\r\ntype=1\r\n");
        e.window->buildTrees();
        e.choose("b1");
        struct Case {
            QString file, command, path;
        } cases[] = {
            {QString::fromStdString(e.theme() + "start.sh"), "start.sh", ""},
            {QString::fromStdString(e.outside() + "tool"), QString::fromStdString(e.outside() + "tool"),
             QString::fromStdString(e.outside())},
            {QString::fromStdString(e.theme() + "my tool"), QString::fromStdString("\"" + e.theme() + "my tool\""), ""},
        };
        for (const Case& c : cases) {
            e.dialogs.fileAnswers.push_back(c.file);
            e.control<QToolButton>("b_browse")->click();
            entry(commandMenu(e), {"Open file..."})->trigger();
            QCOMPARE(e.control("e_comm")->text(), c.command);
            QCOMPARE(e.control("E_path")->text(), c.path);
        }
        e.dialogs.fileAnswers.push_back(QString());
        e.control<QToolButton>("b_browse")->click();
        entry(commandMenu(e), {"Open file..."})->trigger();
        QCOMPARE(e.control("e_comm")->text(), cases[2].command);
    }

    // The menu colour pseudo-commands insert the chosen colour as a decimal.
    void aMenuColourIsInserted() {
        PageEditor e("");
        e.writeFile("timers.ini", "[timer_1]\r\n");
        e.window->buildTrees();
        e.choose("timer_1");
        e.dialogs.colorAnswers.push_back(QColor(1, 2, 3));
        e.control<QToolButton>("b_timer")->click();
        entry(commandMenu(e), {"Menu colours", "Items colour..."})->trigger();
        QCOMPARE(e.control("e_timer")->text(), QString("menucolor1=") + QString::number(1 + 2 * 256 + 3 * 65536));
    }

    // A command chosen while the Script window is shown is a new last line of it.
    void aCommandGoesIntoTheOpenScriptWindow() {
        PageEditor e("");
        e.writeFile("timers.ini", "[timer_1]\r\ncommand=a\r\n");
        e.window->buildTrees();
        e.choose("timer_1");
        e.control<QToolButton>("b_scripttimer")->click();
        QWidget* window = scriptWindow();
        window->findChild<QPushButton*>("b_script")->click();
        // The menu takes input although the main window is disabled.
        QVERIFY(commandMenu(e)->isVisible());
        QVERIFY(commandMenu(e)->isEnabled());
        QTest::keyClick(commandMenu(e), Qt::Key_End);
        QTest::keyClick(commandMenu(e), Qt::Key_Return);
        QCOMPARE(window->findChild<QPlainTextEdit*>("Memo1")->toPlainText(), QString("a\nquit"));
        window->findChild<QPushButton*>("b_scriptok")->click();
        QCOMPARE(e.control("e_timer")->text(), QString("a&quit"));
    }

    // The hot-key grid: the command of the selected row.
    void theHotKeyGridTakesACommand() {
        PageEditor e("");
        e.control<QToolButton>("b_themetree")->click();
        e.choose("Hot Keys");
        auto* grid = e.window->page("hotkeys")->findChild<QTableWidget*>("hkgrid");
        QVERIFY(grid);
        grid->setCurrentCell(0, 1);
        e.window->page("hotkeys")->findChild<QToolButton*>("b_browse_change")->click();
        entry(commandMenu(e), {"Show desktop"})->trigger();
        QCOMPARE(grid->item(0, 1)->text(), QString("showdesktop"));
    }

    // The menu grid: the command of the selected row, written with the file.
    void theMenuGridTakesACommand() {
        PageEditor e("");
        e.writeFile("tools.mnu", "[menu]\r\nTerminal=x-terminal-emulator\r\n");
        e.window->buildTrees();
        e.choose("tools.mnu");
        auto* grid = e.window->page("menu")->findChild<QTableWidget*>("menugrid");
        QVERIFY(grid);
        grid->setCurrentCell(0, 1);
        e.window->page("menu")->findChild<QToolButton*>("b_browse_change")->click();
        entry(commandMenu(e), {"Show desktop"})->trigger();
        QCOMPARE(grid->item(0, 2)->text(), QString("showdesktop"));
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "tools.mnu"), std::string("[menu]\r\nTerminal=showdesktop\r\n"));
    }

    // A script loads line by line, asks message 1 before writing, and an
    // unchanged one is written back byte for byte.
    void theScriptPage() {
        PageEditor e("");
        const std::string script = "showdesktop\r\nrun \"a b\"\r\n";
        e.writeFile("start.vscr", script);
        e.window->buildTrees();
        e.choose("start.vscr");
        QCOMPARE(e.window->activePage(), QString("script"));
        auto* memo = e.window->page("script")->findChild<QPlainTextEdit*>("Memo2");
        QCOMPARE(memo->toPlainText(), QString("showdesktop\nrun \"a b\""));
        QVERIFY(!e.window->isDirty());
        e.dialogs.yesNoAnswers.push_back(true);
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "start.vscr"), script);

        e.window->page("script")->findChild<QPushButton*>("b_script")->click();
        entry(commandMenu(e), {"Quit the shell"})->trigger();
        QVERIFY(e.window->isDirty());
        e.dialogs.yesNoAnswers.push_back(false);
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "start.vscr"), script);
        e.dialogs.yesNoAnswers.push_back(true);
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "start.vscr"), script + "quit\r\n");
    }

    // The first type= line is not shown; percent signs show as quotes and go back as percent signs.
    void thePluginPageRoundTrip() {
        PageEditor e("");
        // A stored quote would go back as a percent sign: an unchanged row keeps its line.
        const std::string plugin = "[plugin]\r\ntype=25\r\nonclick=run %a b%\r\nlabel=say \"hi\"\r\n";
        e.writeFile("weather.ini", plugin);
        e.window->buildTrees();
        e.choose("weather");
        QCOMPARE(e.window->activePage(), QString("plugin"));
        auto* grid = e.window->page("plugin")->findChild<QTableWidget*>("StringGrid1");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 0)->text(), QString("onclick"));
        QCOMPARE(grid->item(0, 1)->text(), QString("run \"a b\""));
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "weather.ini"), plugin);
        grid->item(0, 1)->setText("run \"c\"");
        QVERIFY(e.window->isDirty());
        e.state.themeWideChanged = false;
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "weather.ini"),
                 std::string("[plugin]\r\ntype=25\r\nonclick=run %c%\r\nlabel=say \"hi\"\r\n"));
        QVERIFY(e.state.themeWideChanged);
    }
};

QTEST_MAIN(CommandBuilderTest)
#include "test_command_builder.moc"
