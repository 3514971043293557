// The edit cycle through the real window: choosing nodes loads their page,
// edits set the dirty mark, leaving a node, "Redraw" and "Close" write the
// page back and tell the shell. Two stand-in pages play the object and the
// theme-wide page; the real pages come with their own tests.

#include <QDBusConnectionInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <fstream>

#include "app/main_window.h"
#include "app/property_page.h"
#include "app/shell_link.h"
#include "core/ini/ini_file.h"
#include "core/theme/command_line.h"
#include "core/theme/theme_files.h"
#include "scripted_dialogs.h"
#include "test_bus.h"

using kae::app::MainWindow;
using kae::app::PageLoad;
using kae::app::PageServices;
using kae::app::PropertyPage;

namespace {

// One text field bound to one key of the section (or element) on the page.
class StandInPage : public PropertyPage {
public:
    // Keeps the key as a bare pointer, so it has to outlive the page; start() passes string
    // literals. themeWide selects between the two roles: a page for one object section, or one for
    // an element whose keys sit in desktop0.
    StandInPage(const QString& name, const char* key, bool themeWide, PageServices services)
        : PropertyPage(name, std::move(services)), key_(key), themeWide_(themeWide) {
        field_ = new QLineEdit(this);
        field_->setObjectName(themeWide ? "e_height_task" : "E_hint");
        (new QVBoxLayout(this))->addWidget(field_);
        // textEdited fires for typing but not for setText, so filling the field in load() leaves
        // the dirty mark alone.
        connect(field_, &QLineEdit::textEdited, this, [this] { markDirty(); });
    }
    // Records the node in the shared state before reading, because section() and the file path are
    // derived from it. The theme-wide role sets the element alone and leaves currentSection and
    // ownerFile as the last object page set them.
    void load(const PageLoad& node) override {
        if (!themeWide_) {
            state().currentSection = node.nodeText;
            state().ownerFile = node.ownerFile;
        }
        state().currentElement = themeWide_ ? node.element : node.nodeText;
        kae::ini::IniFile file(kae::theme::objectFilePath(state().themePath, themeWide_ ? "desktop0" : state().ownerFile));
        field_->setText(QString::fromStdString(file.readString(section(), key_, "")));
        ++loads;
    }
    // Writes to the target that the last load() left in the state, not to whatever is selected in
    // the tree. It therefore has to run before the next load(), or the text would land in the
    // wrong section.
    void apply() override {
        kae::ini::update(kae::theme::objectFilePath(state().themePath, themeWide_ ? "desktop0" : state().ownerFile),
                         [&](kae::ini::IniFile& f) { f.writeString(section(), key_, field_->text().toStdString()); });
        ++applies;
    }
    int loads = 0;
    int applies = 0;

private:
    // A theme-wide page maps its element to a section: "systray" gives "tray" and any other
    // element gives "taskbar". An object page uses the section name itself.
    std::string section() { return themeWide_ ? (state().currentElement == "systray" ? "tray" : "taskbar") : state().currentSection; }
    const char* key_;
    bool themeWide_;
    QLineEdit* field_;
};

}  // namespace

class EditCycleTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Theme folder without a trailing slash; the helpers append "/desktop0.ini" themselves.
    QString theme_;
    kae::test::TestBus testBus_;
    // Stays false when no bus could be started. The tests that compare notifications then skip,
    // while the rest run with a null shell link.
    bool haveBus_ = false;

    // One running editor. Members are destroyed in reverse order, so the window goes before the
    // shell link, dialogs and state it was built with; keep the window declared after them.
    struct Editor {
        kae::EditorState state;
        kae::test::ScriptedDialogs dialogs;
        std::unique_ptr<kae::ShellLink> shell;
        std::unique_ptr<MainWindow> window;
        StandInPage* button = nullptr;
        StandInPage* taskbar = nullptr;
    };

    // Builds an editor on the test theme. The program path and language go into the state before
    // planStart, which receives that state. The defaults open the full window on desktop0; mode
    // "1" with selector "1001" opens the compact one on button_1.
    std::unique_ptr<Editor> start(const std::string& mode = "0", const std::string& language = "",
                                  const std::string& selector = "0") {
        auto e = std::make_unique<Editor>();
        e->state.programPath = KAE_SOURCE_DIR "/data/";
        if (!language.empty()) e->state.language = language;
        auto plan = kae::theme::planStart(kae::theme::parseCommandLine({theme_.toStdString(), "0", selector, mode}), "",
                                          "/", e->state);
        if (haveBus_) e->shell = std::make_unique<kae::ShellLink>(testBus_.bus());
        e->window = std::make_unique<MainWindow>(e->state, e->dialogs, plan, e->shell.get());
        e->button = new StandInPage("Button", "hint", false, e->window->pageServices());
        e->taskbar = new StandInPage("taskbar", "height", true, e->window->pageServices());
        e->window->registerPage(e->button);
        e->window->registerPage(e->taskbar);
        e->window->show();
        return e;
    }

    // Replaces the whole file, so edits of an earlier test do not leak into the next. Binary mode
    // keeps the \r\n endings as written, and the temporary stream is closed at the end of the
    // statement, so the file is complete on return.
    void writeTheme() {
        std::ofstream((theme_ + "/desktop0.ini").toStdString(), std::ios::binary)
            << "[desktop0]\r\ntype=0\r\n[button_1]\r\ntype=1\r\nhint=one\r\n[button_2]\r\ntype=1\r\nhint=two\r\n"
               "[picture_1]\r\ntype=3\r\n[taskbar]\r\ntype=11\r\nheight=30\r\n";
    }

    // Returns the nth match, counting from 0, or null. The countdown sits behind &&, so nth drops
    // on matching texts alone: with nth = 1 the first match lowers it to 0 and the second is
    // returned.
    static QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& text, int nth = 0) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text && nth-- == 0) return *it;
        return nullptr;
    }

    // Scrolls first because visualItemRect gives viewport coordinates, and an item out of view
    // would put the click outside it. The event goes to the viewport, which is where item views
    // take mouse input.
    static void click(QTreeWidget* tree, QTreeWidgetItem* item) {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    // Opens the file anew on each call, so a check sees what is on disk rather than what the
    // window holds.
    static QString value(const QString& theme, const char* section, const char* key) {
        return QString::fromStdString(kae::ini::IniFile((theme + "/desktop0.ini").toStdString()).readString(section, key));
    }

    // Types into the field of the page on show.
    static void edit(MainWindow* w, const QString& text) {
        auto* field = w->page(w->activePage())->findChild<QLineEdit*>();
        // Selecting everything makes the first key replace the old text. Real key events are
        // needed here, since setText would not emit textEdited and the page would stay unmarked.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Picks the codes out of the shell log in the order they arrived. Section 3 is the fourth
    // space-separated field onwards, so "PostMessage 3790 0 10" yields "10"; other lines are
    // ignored.
    QStringList notifications() {
        QStringList codes;
        for (const QString& line : testBus_.shellLog())
            if (line.startsWith("PostMessage 3790 0 ")) codes << line.section(' ', 3);
        return codes;
    }

private slots:
    void initTestCase() {
        theme_ = dir_.path() + "/theme";
        QDir().mkpath(theme_);
        // Points the registry file into the temporary folder before the first window is created.
        qputenv("VARNISK_REGISTRY", (dir_.path() + "/registry.reg").toUtf8());
        haveBus_ = testBus_.start();
    }

    void init() {
        writeTheme();
        if (haveBus_) QVERIFY(testBus_.startShell());
    }
    // Also runs after closeWithoutAShell, which has stopped the shell already, and when there is
    // no bus.
    void cleanup() { testBus_.stopShell(); }

    void leavingANodeWritesItAndLoadsTheNext() {
        auto e = start();
        auto* tree = e->window->findChild<QTreeWidget*>("tv_objects");
        auto* restore = e->window->findChild<QPushButton*>("b_restore");
        click(tree, findNode(tree, "button_1"));
        QCOMPARE(e->window->activePage(), QString("Button"));
        QCOMPARE(e->window->findChild<QLabel*>("l_header")->text(), QString("   Button:  \"button_1\""));
        QVERIFY(!restore->isEnabled());
        edit(e->window.get(), "changed");
        // The button follows the dirty mark: disabled after a load, enabled by the first edit,
        // disabled again once the next node is loaded.
        QVERIFY(restore->isEnabled());
        click(tree, findNode(tree, "button_2"));
        // The writer took its target from the page it loaded, not from the new selection.
        QCOMPARE(value(theme_, "button_1", "hint"), QString("changed"));
        QCOMPARE(value(theme_, "button_2", "hint"), QString("two"));
        // writeTheme puts no "tversion" into the file, so the value has to come from the program
        // itself.
        QCOMPARE(value(theme_, "taskbar", "tversion"), QString("3003"));
        QCOMPARE(e->state.currentSection, std::string("button_2"));
        QVERIFY(!restore->isEnabled());
    }

    void aNodeWithoutItsPageLoadsNothing() {
        auto e = start();
        auto* tree = e->window->findChild<QTreeWidget*>("tv_objects");
        click(tree, findNode(tree, "picture_1"));
        QCOMPARE(e->window->activePage(), QString("Picture"));
        QVERIFY(e->window->findChild<QLabel*>("l_header")->text().contains("not available"));
    }

    void closeTellsTheShellWhatChanged() {
        if (!haveBus_) QSKIP("no bus for the shell");
        // Nothing edited: nothing is due.
        auto e = start();
        QTest::mouseClick(e->window->findChild<QPushButton*>("b_close"), Qt::LeftButton);
        QVERIFY(!e->window->isVisible());

        // The taskbar, then a button, then Close: 10 then 1.
        e = start();
        auto* themeTree = e->window->findChild<QTreeWidget*>("tv_themewide");
        auto* objects = e->window->findChild<QTreeWidget*>("tv_objects");
        QTest::mouseClick(e->window->findChild<QWidget*>("b_themetree"), Qt::LeftButton);
        // Index 3 is the taskbar node, as the next check confirms.
        click(themeTree, themeTree->topLevelItem(3));
        QCOMPARE(e->state.currentElement, std::string("taskbar"));
        edit(e->window.get(), "44");
        QTest::mouseClick(e->window->findChild<QWidget*>("b_objecttree"), Qt::LeftButton);
        click(objects, findNode(objects, "button_1"));
        // The height is on disk before Close is pressed, because leaving the page wrote it.
        QCOMPARE(value(theme_, "taskbar", "height"), QString("44"));
        edit(e->window.get(), "x");
        QTest::mouseClick(e->window->findChild<QPushButton*>("b_close"), Qt::LeftButton);
        QCOMPARE(value(theme_, "button_1", "hint"), QString("x"));
        testBus_.waitForShellLog(2);
        QCOMPARE(notifications(), (QStringList{"10", "1"}));
    }

    // A taskbar edit alone reports 10, as in closeTellsTheShellWhatChanged. With the reload level
    // already at 2, a single 4 is sent in its place.
    void fullReloadWinsOverThemeWide() {
        if (!haveBus_) QSKIP("no bus for the shell");
        auto e = start();
        e->state.reloadLevel = 2;  // as creating an HTML object leaves it
        auto* themeTree = e->window->findChild<QTreeWidget*>("tv_themewide");
        QTest::mouseClick(e->window->findChild<QWidget*>("b_themetree"), Qt::LeftButton);
        click(themeTree, themeTree->topLevelItem(3));
        edit(e->window.get(), "50");
        QTest::mouseClick(e->window->findChild<QPushButton*>("b_close"), Qt::LeftButton);
        testBus_.waitForShellLog(1);
        QCOMPARE(notifications(), QStringList{"4"});
    }

    void redrawWritesEveryTime() {
        if (!haveBus_) QSKIP("no bus for the shell");
        auto e = start();
        auto* tree = e->window->findChild<QTreeWidget*>("tv_objects");
        click(tree, findNode(tree, "button_1"));
        QTest::mouseClick(e->window->findChild<QPushButton*>("b_redraw"), Qt::LeftButton);
        QTest::mouseClick(e->window->findChild<QPushButton*>("b_redraw"), Qt::LeftButton);
        // The counter is needed because the field was not edited: both writes store the same text,
        // so the file could not tell two applies from none.
        QCOMPARE(e->button->applies, 2);
        testBus_.waitForShellLog(2);
        QCOMPARE(notifications(), (QStringList{"1", "1"}));
        QVERIFY(!e->window->isDirty());  // left as it was
    }

    void closeWithoutAShell() {
        testBus_.stopShell();
        auto e = start();
        auto* tree = e->window->findChild<QTreeWidget*>("tv_objects");
        click(tree, findNode(tree, "button_2"));
        edit(e->window.get(), "no shell");
        QTest::mouseClick(e->window->findChild<QPushButton*>("b_close"), Qt::LeftButton);
        QVERIFY(!e->window->isVisible());
        QCOMPARE(value(theme_, "button_2", "hint"), QString("no shell"));
        // Closing with nobody to notify must still save the edit, and without putting a dialog in
        // front of the user.
        QVERIFY(e->dialogs.asked.isEmpty());
    }

    void restoreRebuildsOrCancels() {
        auto e = start();
        auto* tree = e->window->findChild<QTreeWidget*>("tv_objects");
        click(tree, findNode(tree, "button_1"));
        edit(e->window.get(), "dropped");
        QTest::mouseClick(e->window->findChild<QPushButton*>("b_restore"), Qt::LeftButton);
        // The rebuild drops the edit and loads the node the start asked for.
        QCOMPARE(e->state.currentSection, std::string("desktop0"));
        QCOMPARE(e->window->activePage(), QString("Form"));
        QVERIFY(!e->window->isDirty());
        QVERIFY(e->window->isVisible());
        QCOMPARE(value(theme_, "button_1", "hint"), QString("one"));

        // Compact, in a language whose cancel text is not "Cancel": closes, writes nothing.
        e = start("1", "German", "1001");
        QCOMPARE(e->window->activePage(), QString("Button"));
        auto* restore = e->window->findChild<QPushButton*>("b_restore");
        QCOMPARE(restore->text(), QString("Abbrechen"));
        edit(e->window.get(), "dropped");
        QTest::mouseClick(restore, Qt::LeftButton);
        QVERIFY(!e->window->isVisible());
        QCOMPARE(value(theme_, "button_1", "hint"), QString("one"));
    }

    // For object requests the second number combines group and position: thousands give the group
    // from 0, the rest the object from 1. So 1 is picture_1 and 1002 is button_2. With 10000 as
    // first number it counts the theme-wide nodes from 1, so 4 is the node the other tests reach
    // as index 3.
    void requestsOfTheShell() {
        auto e = start();
        e->window->showByShell(0, 1);  // the first object of the first group
        QCOMPARE(e->state.currentSection, std::string("picture_1"));
        e->window->showByShell(0, 1002);  // the second of the second group
        QCOMPARE(e->state.currentSection, std::string("button_2"));
        e->window->showByShell(10000, 4);
        QCOMPARE(e->window->activePage(), QString("taskbar"));
        QCOMPARE(e->state.currentElement, std::string("taskbar"));
        // The object requests before this one must not have touched the theme-wide page, hence
        // exactly one load.
        QCOMPARE(e->taskbar->loads, 1);
        e->window->openListRowByShell(3);  // no List page shown: nothing happens
        e->window->closeByShell();
        QVERIFY(!e->window->isVisible());
    }
};

// Supplies main() with the application object the widgets need. The moc include has to follow
// because the Q_OBJECT class is defined in this .cpp rather than in a header.
QTEST_MAIN(EditCycleTest)
#include "test_edit_cycle.moc"
