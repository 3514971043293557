// The menu page's item grid through the real main window, offscreen: custom
// menus from the tree and list files from the List page, edited by control
// name and saved so that nothing the grid does not show is lost.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QTabWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include "app/pages/menu_page.h"
#include "core/error.h"
#include "core/theme/program_settings.h"
#include "core/files/theme_folder.h"
#include "page_fixture.h"

using kae::app::MenuPage;
using kae::test::PageEditor;

namespace {

MenuPage* menuPage(const PageEditor& e) { return qobject_cast<MenuPage*>(e.window->page("menu")); }
QTableWidget* grid(const PageEditor& e) { return e.control<QTableWidget>("menugrid"); }

// The grid as text: one "icon|caption|command" a row.
QStringList rows(const PageEditor& e) {
    QStringList out;
    QTableWidget* g = grid(e);
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->item(r, 0)->text() + "|" + g->item(r, 1)->text() + "|" + g->item(r, 2)->text();
    return out;
}

void click(const PageEditor& e, const char* button) { e.control<QToolButton>(button)->click(); }

const char kList[] = "[list_1]\r\ntype=26\r\nlistfrom=1\r\nlistpath=\r\n";

}  // namespace

class MenuPageTest : public QObject {
    Q_OBJECT

private slots:
    // A custom menu from the tree: its header, its rows, the column widths.
    void aCustomMenuLoads() {
        PageEditor e("");
        e.writeFile("tools.mnu", "[menu]\r\nTerminal=x-terminal-emulator$icon$term.ico\r\n-\r\nFiles=xdg-open %~%\r\n");
        e.window->buildTrees();
        e.choose("tools.mnu");
        QCOMPARE(e.window->activePage(), QString("menu"));
        QCOMPARE(e.control<QLabel>("l_header")->text(), QString("   Custom Menu: tools.mnu"));
        QCOMPARE(e.state.currentElement, std::string("tools.mnu"));
        QCOMPARE(rows(e), QStringList({"term.ico|Terminal|x-terminal-emulator", "|-|", "|Files|xdg-open \"~\""}));
        QTableWidget* g = grid(e);
        QCOMPARE(g->columnWidth(0), 64);
        QCOMPARE(g->columnWidth(1), 173);
        QCOMPARE(g->columnWidth(2), 330);
        QCOMPARE(g->rowHeight(0), 21);
        QVERIFY(e.control<QToolButton>("b_listback")->isHidden());
        QVERIFY(!e.window->isDirty());
    }

    // Loading and applying unchanged leaves the file byte for byte: CR LF, a
    // lone LF, bytes above 0x7F, lines without '=', the settings block.
    void anUnchangedMenuStaysByteForByte() {
        const std::string bytes =
            "[menu] by hand\nOne=run \"a\"\r\nTwo\n\xC4nderung=\xE9.exe$icon$\n[menusettings]\r\nfont=Arial\r\n"
            "[Sub]=\r\nx=%y%";
        PageEditor e("");
        e.writeFile("a.mnu", bytes);
        e.window->buildTrees();
        e.choose("a.mnu");
        QCOMPARE(rows(e), QStringList({"|One|run \"a\"", "|Two|", QString::fromUtf8("|Änderung|é.exe"), "|[Sub]|",
                                       "|x|\"y\""}));
        e.window->pressRedraw();
        grid(e)->item(1, 2)->setText("b");  // an edit and its undoing save nothing either
        grid(e)->item(1, 2)->setText("");
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        e.choose("desktop0");
        QCOMPARE(PageEditor::readAt(e.theme() + "a.mnu"), bytes);
    }

    // An edited cell rewrites only its own line, in the item form with CR LF.
    void anEditRewritesOnlyItsLine() {
        PageEditor e("");
        e.writeFile("a.mnu", "[menu]\nOne=run \"a\"\nTwo\n[menusettings]\nfont=Arial\n[Sub]=\n\xFC=x");
        e.window->buildTrees();
        e.choose("a.mnu");
        e.state.reloadLevel = 0;
        grid(e)->item(1, 2)->setText("go \"there\"");
        QVERIFY(e.window->isDirty());
        e.choose("desktop0");  // leaving the node writes the menu
        QCOMPARE(PageEditor::readAt(e.theme() + "a.mnu"),
                 std::string("[menu]\nOne=run \"a\"\nTwo=go %there%\n[menusettings]\nfont=Arial\n[Sub]=\n\xFC=x"));
        QCOMPARE(e.state.reloadLevel, 0);  // a custom menu raises nothing
        QVERIFY(!e.window->isDirty());
    }

    // Up, down, add and delete move rows exactly so, and set the dirty mark.
    void theGridOperations() {
        PageEditor e("");
        e.writeFile("a.mnu", "[menu]\r\nA=a\r\nB=b\r\nC=c\r\nD=d\r\nE=e\r\n");
        e.window->buildTrees();
        e.choose("a.mnu");
        QTableWidget* g = grid(e);
        g->setCurrentCell(2, 1);
        click(e, "menu_add");  // the third of five selected
        QCOMPARE(rows(e), QStringList({"|A|a", "|B|b", "||", "|C|c", "|D|d", "|E|e"}));
        QCOMPARE(g->currentRow(), 2);
        QVERIFY(e.window->isDirty());
        click(e, "menu_up");
        QCOMPARE(rows(e), QStringList({"|A|a", "||", "|B|b", "|C|c", "|D|d", "|E|e"}));
        QCOMPARE(g->currentRow(), 1);
        click(e, "menu_up");
        click(e, "menu_up");  // the first stays first
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(rows(e).first(), QString("||"));
        g->setCurrentCell(5, 0);
        click(e, "menu_down");  // the last stays last
        QCOMPARE(g->currentRow(), 5);
        g->setCurrentCell(3, 0);
        click(e, "menu_down");
        QCOMPARE(rows(e), QStringList({"||", "|A|a", "|B|b", "|D|d", "|C|c", "|E|e"}));
        QCOMPARE(g->currentRow(), 4);
        click(e, "menu_del");
        QCOMPARE(rows(e), QStringList({"||", "|A|a", "|B|b", "|D|d", "|E|e"}));
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "a.mnu"), std::string("[menu]\r\n=\r\nA=a\r\nB=b\r\nD=d\r\nE=e\r\n"));

        // Deleting the only row leaves one empty row.
        e.writeFile("one.mnu", "[menu]\r\nOnly=x\r\n");
        e.window->buildTrees();
        e.choose("one.mnu");
        g->setCurrentCell(0, 1);
        click(e, "menu_del");
        QCOMPARE(rows(e), QStringList({"||"}));
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "one.mnu"), std::string("[menu]\r\n=\r\n"));
    }

    // The icon button sits over the selected cell of the icon column; its
    // chooser copies a file from elsewhere on yes and names its full path on no.
    void theIconChooser() {
        PageEditor e("");
        e.writeFile("a.mnu", "[menu]\r\nA=a\r\nB=b$icon$b.ico\r\n");
        PageEditor::writeAt(e.outside() + "far.ico", "icon bytes");
        e.writeFile("near.icl", "library bytes");
        e.window->buildTrees();
        e.choose("a.mnu");
        QTableWidget* g = grid(e);
        auto* panel = e.control<QWidget>("picon");
        g->setCurrentCell(1, 1);
        QVERIFY(panel->isHidden());
        g->setCurrentCell(1, 0);
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->width(), 22);
        QCOMPARE(panel->geometry().top(), g->visualRect(g->model()->index(1, 0)).top());
        QCOMPARE(e.control<QToolButton>("bicon")->toolTip(), QString("b.ico"));

        e.dialogs.fileAnswers = {QString::fromStdString(e.outside() + "far.ico"),
                                 QString::fromStdString(e.outside() + "far.ico"),
                                 QString::fromStdString(e.theme() + "near.icl")};
        e.dialogs.yesNoAnswers = {true, false};
        click(e, "bicon");
        QCOMPARE(g->item(1, 0)->text(), QString("far.ico"));
        QVERIFY(kae::theme::fileExists(e.theme() + "far.ico"));
        QCOMPARE(e.dialogs.asked.first(), QString("open: Icon Files | Icon Files (*.ico *.icl)"));
        QVERIFY(e.dialogs.asked.at(1).startsWith("question: "));
        click(e, "bicon");
        QCOMPARE(g->item(1, 0)->text(), QString::fromStdString(e.outside() + "far.ico"));
        click(e, "bicon");
        QCOMPARE(g->item(1, 0)->text(), QString("near.icl"));
        QCOMPARE(e.control<QToolButton>("bicon")->toolTip(), QString("near.icl"));
        QCOMPARE(e.dialogs.asked.filter("question").size(), 2);  // none for a file of the theme
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "a.mnu"), std::string("[menu]\r\nA=a\r\nB=b$icon$near.icl\r\n"));

        // Scrolling hides the icon button.
        for (int i = 0; i < 40; ++i) click(e, "menu_add");
        g->setCurrentCell(0, 0);
        QVERIFY(!panel->isHidden());
        g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
        QVERIFY(panel->isHidden());
    }

    // The export: the item text only, under a name that gets its extension
    // once, asking before it replaces a file.
    void theExport() {
        PageEditor e("");
        e.writeFile("a.mnu", "[menu]\r\nA=x \"y\"\r\n[menusettings]\r\nfont=Arial\r\n");
        e.window->buildTrees();
        e.choose("a.mnu");
        const QString target = QString::fromStdString(e.outside() + "copy");
        e.dialogs.fileAnswers = {target, target + ".mnu", target + ".mnu"};
        e.dialogs.yesNoAnswers = {false, true};
        click(e, "BitBtn5");
        QCOMPARE(e.dialogs.asked.last(), QString("save: Menu Files | Menu Files (*.mnu)"));
        QCOMPARE(PageEditor::readAt(e.outside() + "copy.mnu"), std::string("[menu]\r\nA=x %y%\r\n"));
        PageEditor::writeAt(e.outside() + "copy.mnu", "old");
        click(e, "BitBtn5");  // the name ends in .mnu already, the file is there: asked, No
        QVERIFY(e.dialogs.asked.last().startsWith("question: " + target + ".mnu "));
        QCOMPARE(PageEditor::readAt(e.outside() + "copy.mnu"), std::string("old"));
        QVERIFY(!kae::theme::fileExists(e.outside() + "copy.mnu.mnu"));
        click(e, "BitBtn5");  // Yes
        QCOMPARE(PageEditor::readAt(e.outside() + "copy.mnu"), std::string("[menu]\r\nA=x %y%\r\n"));
    }

    // "Edit ..." of a List object with an empty file field makes its list
    // file, edits it in list mode and goes back; the level the shell is told
    // is at least "reload objects", and a full reload already due stays due.
    void aListFileFromTheListPage() {
        PageEditor e(kList);
        e.choose("list_1");
        QCOMPARE(e.window->activePage(), QString("List"));
        e.state.reloadLevel = 2;
        e.control<QPushButton>("b_listedit")->click();
        QCOMPARE(e.window->activePage(), QString("menu"));
        QVERIFY(menuPage(e)->inListMode());
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.list_1.vlst"), std::string("[menu]\r\n"));
        QCOMPARE(rows(e), QStringList({"||"}));
        QVERIFY(!e.control<QToolButton>("b_listback")->isHidden());
        QVERIFY(!e.window->isDirty());

        grid(e)->item(0, 1)->setText("Home");
        grid(e)->item(0, 2)->setText("xdg-open \"~\"");
        e.dialogs.fileAnswers = {QString::fromStdString(e.outside() + "items")};
        click(e, "BitBtn5");
        QCOMPARE(e.dialogs.asked.last(), QString("save: Varnisk List files | Varnisk List files (*.vlst)"));
        QCOMPARE(PageEditor::readAt(e.outside() + "items.vlst"), std::string("[menu]\r\nHome=xdg-open %~%\r\n"));
        click(e, "b_listback");
        QCOMPARE(e.window->activePage(), QString("List"));
        QVERIFY(!menuPage(e)->inListMode());
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.list_1.vlst"), std::string("[menu]\r\nHome=xdg-open %~%\r\n"));
        QCOMPARE(e.state.reloadLevel, 2);
        QVERIFY(!e.window->isDirty());

        e.state.reloadLevel = 0;
        e.control<QPushButton>("b_listedit")->click();
        grid(e)->item(0, 1)->setText("House");
        e.window->pressRedraw();
        QCOMPARE(e.state.reloadLevel, 1);
        QCOMPARE(e.state.currentSection, std::string("list_1"));  // the list stays the target
    }

    // A file field naming a file of the theme is the list file; a dirty List
    // page is written before the file is opened; a tree click writes the list
    // file and leaves list mode.
    void aListFileNamedByTheField() {
        PageEditor e("[list_1]\r\ntype=26\r\nlistfrom=1\r\nlistpath=mine.vlst\r\n");
        e.writeFile("mine.vlst", "[menu]\nA=a\n");
        e.choose("list_1");
        e.control<QCheckBox>("cb_savepos")->click();
        e.control<QPushButton>("b_listedit")->click();
        QCOMPARE(e.value("list_1", "saveposition"), std::string("1"));
        QCOMPARE(menuPage(e)->fileName(), std::string("mine.vlst"));
        QCOMPARE(rows(e), QStringList({"|A|a"}));
        QVERIFY(!kae::theme::fileExists(e.theme() + "desktop0.list_1.vlst"));
        grid(e)->item(0, 2)->setText("b");
        e.choose("desktop0");
        QCOMPARE(PageEditor::readAt(e.theme() + "mine.vlst"), std::string("[menu]\nA=b\n"));
        QVERIFY(!menuPage(e)->inListMode());
        QVERIFY(e.control<QToolButton>("b_listback")->isHidden());
    }

    // The shell's request for a list row (message 3794): only on the List
    // page of a list whose file field names a .vlst file, or whose list file
    // was opened; the row is selected in column 1 when the grid has it.
    void theShellOpensAListRow() {
        PageEditor e("[list_1]\r\ntype=26\r\nlistfrom=1\r\nlistpath=Rows.VLST\r\n[list_2]\r\ntype=26\r\nlistfrom=1\r\n");
        e.writeFile("Rows.VLST", "[menu]\r\nA=a\r\nB=b\r\nC=c\r\n");
        e.choose("list_1");
        e.window->openListRowByShell(2);
        QCOMPARE(e.window->activePage(), QString("menu"));
        QCOMPARE(grid(e)->currentRow(), 2);
        QCOMPARE(grid(e)->currentColumn(), 1);
        click(e, "b_listback");
        e.window->openListRowByShell(7);  // beyond the grid: loaded, nothing selected
        QCOMPARE(e.window->activePage(), QString("menu"));
        QCOMPARE(grid(e)->currentRow(), -1);
        e.window->openListRowByShell(0);  // the menu page is shown, not the List page
        QCOMPARE(grid(e)->currentRow(), -1);

        e.choose("list_2");  // no list file named, none opened
        e.window->openListRowByShell(0);
        QCOMPARE(e.window->activePage(), QString("List"));
        QVERIFY(!kae::theme::fileExists(e.theme() + "desktop0.list_2.vlst"));
        e.control<QPushButton>("b_listedit")->click();
        click(e, "b_listback");
        e.window->openListRowByShell(0);  // opened once from this list: now it does
        QCOMPARE(e.window->activePage(), QString("menu"));
        QCOMPARE(grid(e)->currentRow(), 0);
    }

    // The main menu from the theme-wide tree, its stored choice in each form.
    void theMainMenuLoadsItsStoredChoice() {
        struct Case {
            const char* desktop;
            const char* box;
            QString firstRow;
            bool tabsShown;
        } cases[] = {
            {"", "load defaultmenu", "|Applications|submenu programs", true},
            {"[menu]\r\nlocalmenu=own.mnu\r\ntype=9999\r\n", "themepath\\own.mnu", "|Own|own", true},
            {"[menu]\r\nlocalmenu=no menu\r\ntype=9999\r\n", "no menu", "", false},
        };
        for (const Case& c : cases) {
            PageEditor e(c.desktop);
            e.state.overlayPath = e.outside();
            e.writeFile("own.mnu", "[menu]\r\nOwn=own\r\n");
            e.window->buildTrees();
            QTest::mouseClick(e.control<QWidget>("b_themetree"), Qt::LeftButton);
            e.choose("Main Menu");
            QCOMPARE(e.window->activePage(), QString("menu"));
            QVERIFY(menuPage(e)->isEnabled());
            QCOMPARE(e.control<QComboBox>("cb_menu2")->currentText(), QString(c.box));
            QCOMPARE(e.control<QTabWidget>("pc_menu")->isVisible(), c.tabsShown);
            if (c.tabsShown) QCOMPARE(rows(e).first(), c.firstRow);
            if (QString(c.box) == "load defaultmenu") QCOMPARE(grid(e)->rowCount(), 53);
            QVERIFY(!e.window->isDirty());
        }
    }

    // The default menu is saved beside the editor, in the user's folder, and named in mmenu.
    void applyingTheDefaultMenuSavesTheSharedFile() {
        PageEditor e("");
        e.state.overlayPath = e.outside();
        e.window->buildTrees();
        QTest::mouseClick(e.control<QWidget>("b_themetree"), Qt::LeftButton);
        e.choose("Main Menu");
        e.window->applyPage();
        std::string shared = PageEditor::readAt(e.outside() + "mainmenu.mnu");
        QVERIFY(shared.starts_with("[menu]\r\nApplications=submenu programs\r\n"));
        QVERIFY(shared.find("menusettings") == std::string::npos);
        QCOMPARE(kae::theme::storedSettingText(kae::theme::setting::MainMenu), std::string("mainmenu.mnu"));
        QCOMPARE(e.value("menu", "localmenu"), std::string("<absent>"));  // absent reads as the empty choice
        QCOMPARE(e.value("menu", "type"), std::string("<absent>"));  // the section comes with a choice written
        QCOMPARE(e.value("menusettings", "itemheight"), std::string("<absent>"));  // the shown 34, unchanged
        QCOMPARE(e.control<QComboBox>("cb_menu2")->currentText(), QString("mainmenu.mnu"));
        // A shared file's settings block is dropped when it is written again.
        PageEditor::writeAt(e.outside() + "mainmenu.mnu", "[menu]\r\nA=a\r\n[menusettings]\r\ntype=23\r\n");
        e.choose("Main Menu");
        QCOMPARE(rows(e), QStringList({"|A|a"}));
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.outside() + "mainmenu.mnu"), std::string("[menu]\r\nA=a\r\n"));
    }

    // On a fresh account the user's folder of the editor does not exist yet: Ok makes it, saves and closes.
    void aFreshAccountSavesTheDefaultMenuAndCloses() {
        PageEditor e("");
        const std::string overlay = e.outside() + "fresh/share/varnisk/";
        e.state.overlayPath = overlay;
        e.window->buildTrees();
        QTest::mouseClick(e.control<QWidget>("b_themetree"), Qt::LeftButton);
        e.choose("Main Menu");
        e.type("e_menuheight", "30");
        QVERIFY(e.window->isDirty());
        e.window->pressClose();
        QVERIFY2(!e.window->isVisible(), qPrintable(e.dialogs.asked.join('\n')));
        QVERIFY(PageEditor::readAt(overlay + "mainmenu.mnu").starts_with("[menu]\r\nApplications=submenu programs\r\n"));
        QCOMPARE(e.value("menusettings", "itemheight"), std::string("30"));
    }

    // A '%' typed into a command is said to read back as a double quote, until another menu is shown.
    void aPercentSignTypedIsExplained() {
        PageEditor e("");
        e.writeFile("tools.mnu", "[menu]\r\nA=a %cd%\r\n");
        e.writeFile("places.mnu", "[menu]\r\nB=b\r\n");
        e.window->buildTrees();
        e.choose("tools.mnu");
        auto* hint = e.control<QLabel>("l_percenthint");
        QVERIFY(!hint->isVisible());  // a loaded command holds its quotes, not '%'
        grid(e)->item(0, 2)->setText("echo 100");
        QVERIFY(!hint->isVisible());
        grid(e)->item(0, 2)->setText("echo 100%");
        QVERIFY(hint->isVisible());
        e.window->applyPage();
        e.choose("tools.mnu");
        QCOMPARE(grid(e)->item(0, 2)->text(), QString("echo 100\""));
        QVERIFY(!hint->isVisible());
    }

    // A menu opens on its items whichever tab the menu before showed; the main-menu
    // bar stays at the top of the page when "no menu" hides the tabs.
    void eachMenuOpensOnItsItems() {
        PageEditor e("[menu]\r\nlocalmenu=no menu\r\ntype=9999\r\n");
        e.writeFile("tools.mnu", "[menu]\r\nA=a\r\n");
        e.writeFile("places.mnu", "[menu]\r\nB=b\r\n");
        e.window->buildTrees();
        auto* tabs = e.control<QTabWidget>("pc_menu");
        e.choose("tools.mnu");
        tabs->setCurrentIndex(1);
        e.choose("places.mnu");
        QCOMPARE(tabs->currentIndex(), 0);
        tabs->setCurrentIndex(1);
        e.choose("places.mnu");  // the same menu loaded again keeps its tab
        QCOMPARE(tabs->currentIndex(), 1);

        QTest::mouseClick(e.control<QWidget>("b_themetree"), Qt::LeftButton);
        e.choose("Main Menu");
        QVERIFY(!tabs->isVisible());
        auto* bar = e.control<QWidget>("Panel_mm2");
        QVERIFY(bar->isVisible());
        bar->parentWidget()->layout()->activate();
        const int boxTop = e.control<QWidget>("cb_menu2")->mapTo(bar->parentWidget(), QPoint(0, 0)).y();
        QVERIFY2(boxTop < 20, qPrintable(QString::number(boxTop)));
    }

    // "no menu" stores the choice and no appearance; a theme file keeps its settings block.
    void applyingNoMenuAndAThemeFile() {
        PageEditor e("");
        e.state.overlayPath = e.outside();
        const std::string own = "[menu]\r\nOwn=own\r\n[menusettings]\r\ncolor1=5\r\n";
        e.writeFile("own.mnu", own);
        e.window->buildTrees();
        QTest::mouseClick(e.control<QWidget>("b_themetree"), Qt::LeftButton);
        e.choose("Main Menu");
        auto* box = e.control<QComboBox>("cb_menu2");
        box->setEditText("no menu");
        emit box->textActivated("no menu");
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(e.keyLines("menu"), QStringList({"localmenu=no menu", "type=9999"}));
        QCOMPARE(e.value("menusettings", "type"), std::string("<absent>"));
        box->setEditText("themepath\\own.mnu");
        emit box->textActivated("themepath\\own.mnu");
        QCOMPARE(rows(e), QStringList({"|Own|own"}));
        grid(e)->item(0, 1)->setText("Mine");
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "own.mnu"), std::string("[menu]\r\nMine=own\r\n[menusettings]\r\ncolor1=5\r\n"));
        QCOMPARE(e.value("menu", "localmenu"), std::string("own.mnu"));
        QCOMPARE(kae::theme::storedSettingText(kae::theme::setting::MainMenu), std::string(""));
        // A name that leaves its folder is refused and nothing is written.
        const std::string desktop = PageEditor::readAt(e.theme() + "desktop0.ini");
        box->setEditText("../other.mnu");
        QVERIFY_THROWS_EXCEPTION(kae::UserError, e.window->applyPage());
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"), desktop);
        QVERIFY(!kae::theme::fileExists(e.outside() + "../other.mnu"));
    }

    // Loaded and applied unchanged, the main menu and a custom menu change no byte.
    void anUnchangedAppearanceWritesNothing() {
        const std::string settings =
            "[menusettings]\r\ntype=23\r\nshowicons=1\r\niconsize=2\r\nitemheight=50\r\ncolor1=1\r\n"
            "color2=2\r\ncolor3=3\r\ncolor4=4\r\nfontname=Arial\r\nfontsize=9\r\nfontcolor1=5\r\n"
            "fontcolor2=6\r\nfontstyle=b\r\n";
        PageEditor e("[menu]\r\nlocalmenu=own.mnu\r\ntype=9999\r\n" + settings);
        e.state.overlayPath = e.outside();
        const std::string own = "[menu]\nOwn=own\n[menusettings]\r\nshowicons=0\r\n";
        e.writeFile("own.mnu", own);
        e.writeFile("tools.mnu", "[menu]\r\nA=a\r\n");
        e.window->buildTrees();
        e.choose("tools.mnu");
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "tools.mnu"), std::string("[menu]\r\nA=a\r\n"));
        // The first apply stamps the theme's version; from then on desktop0.ini stays.
        const std::string desktop = PageEditor::readAt(e.theme() + "desktop0.ini");
        QTest::mouseClick(e.control<QWidget>("b_themetree"), Qt::LeftButton);
        e.choose("Main Menu");
        QCOMPARE(e.control<QLineEdit>("e_menuheight")->text(), QString("50"));
        QCOMPARE(e.control<QComboBox>("cb_iconsize")->currentIndex(), 2);
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"), desktop);
        QCOMPARE(PageEditor::readAt(e.theme() + "own.mnu"), own);
    }

    // Icon size and item height; the preview follows; a custom menu's appearance goes into its file.
    void theAppearanceOfACustomMenu() {
        PageEditor e("");
        e.writeFile("tools.mnu", "[menu]\r\nA=a\r\n");
        e.writeFile("tools1.bmp", "old");
        e.window->buildTrees();
        e.choose("tools.mnu");
        auto* height = e.control<QLineEdit>("e_menuheight");
        auto* size = e.control<QComboBox>("cb_iconsize");
        QCOMPARE(height->text(), QString("34"));
        size->setCurrentIndex(2);  // 48
        QCOMPARE(height->text(), QString("50"));
        height->setText("20");
        size->setCurrentIndex(0);  // 16
        QCOMPARE(height->text(), QString("20"));
        QVERIFY(e.window->isDirty());
        QVERIFY(!e.control<QLabel>("Image4")->pixmap().isNull());
        // The 16-pixel sample icon stands in the icon column, left of the text, in both items.
        const QImage preview = menuPage(e)->drawPreview();
        for (int item = 0; item < 2; ++item) {
            const int iconTop = (20 - 16) / 2 + 2 + item * 20;
            QSet<QRgb> colours;
            for (int y = iconTop; y < iconTop + 16; ++y)
                for (int x = 6; x < 22; ++x) colours << preview.pixel(x, y);
            QVERIFY2(colours.size() > 3, qPrintable(QString("item %1").arg(item)));
        }
        QCOMPARE(e.control<QLabel>("Image4")->pixmap().size(), QSize(160, 260));
        // Delete of the top picture removes its file at once.
        e.control<QComboBox>("cb_mgraphic")->setCurrentIndex(0);
        e.control<QToolButton>("b_del_m")->click();
        QVERIFY(!kae::theme::fileExists(e.theme() + "tools1.bmp"));
        e.window->applyPage();
        QCOMPARE(e.value("menusettings", "itemheight", "tools.mnu"), std::string("20"));
        QCOMPARE(e.value("menusettings", "iconsize", "tools.mnu"), std::string("0"));
        // The settings block follows the items; of its keys only the edited ones are written, with its type.
        QCOMPARE(PageEditor::readAt(e.theme() + "tools.mnu"),
                 std::string("[menu]\r\nA=a\r\n[menusettings]\r\ntype=23\r\niconsize=0\r\nitemheight=20\r\n"));
        QVERIFY(!kae::theme::fileExists(e.theme() + "tools1.bmp"));
    }

    // A one-pixel picture is not written and the old file stays.
    void aOnePixelPictureIsNotWritten() {
        PageEditor e("");
        e.writeFile("tools.mnu", "[menu]\r\nA=a\r\n");
        e.writeFile("tools2.bmp", "old");
        e.window->buildTrees();
        e.choose("tools.mnu");
        QImage pixel(1, 5, QImage::Format_RGB32);
        pixel.fill(Qt::red);
        QApplication::clipboard()->setImage(pixel);
        e.control<QComboBox>("cb_mgraphic")->setCurrentIndex(1);
        e.control<QToolButton>("b_paste_m")->click();
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "tools2.bmp"), std::string("old"));
    }
};

QTEST_MAIN(MenuPageTest)
#include "test_menu_page.moc"
