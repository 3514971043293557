// The taskbar page through the real main window, offscreen: the taskbar and
// the system tray loaded from the theme-wide tree, edited by control name,
// their pictures opened, pasted and deleted, and written back.

#include <QAccessible>
#include <QDBusConnectionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "app/pages/taskbar_page.h"
#include "app/shell_link.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/picture_preview.h"
#include "app/widgets/position_panel.h"
#include "app/windows/indents_window.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/formats/png.h"
#include "core/image/empty_picture.h"
#include "core/ini/ini_file.h"
#include "core/files/theme_folder.h"
#include "page_fixture.h"
#include "test_bus.h"

using kae::Image;
using kae::Rgba;
using kae::app::TaskbarPage;
using kae::test::PageEditor;
namespace graphics = kae::graphics;

namespace {

TaskbarPage* taskbarPage(const PageEditor& e) { return qobject_cast<TaskbarPage*>(e.window->page("taskbar")); }

// The node of the theme-wide tree, as the user opens it: the tree's button, then the node.
void chooseElement(PageEditor& e, const char* node) {
    e.control<QToolButton>("b_themetree")->click();
    e.choose(node);
}

// The keys of a section in file order, each as key=value.

QStringList keyNames(const PageEditor& e, const char* section) {
    QStringList names;
    for (const std::string& key : kae::ini::IniFile(e.theme() + "desktop0.ini").keys(section))
        names << QString::fromStdString(key);
    return names;
}

bool checked(const PageEditor& e, const char* name) { return e.control<QAbstractButton>(name)->isChecked(); }
QString text(const PageEditor& e, const char* name) { return e.control(name)->text(); }

// A strip whose three frames are red, green and blue.
std::vector<uint8_t> colourStrip(int frameWidth, int height) {
    return kae::formats::encodeButtonStripFile({Image(frameWidth, height, {255, 0, 0, 255}),
                                                Image(frameWidth, height, {0, 255, 0, 255}),
                                                Image(frameWidth, height, {0, 0, 255, 255})});
}

void pasteColour(PageEditor& e, int w, int h, Qt::GlobalColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QApplication::clipboard()->setImage(image);
    e.control<QToolButton>("b_paste_tb")->click();
}

// A taskbar section as a theme made by this editor holds it.
const char* const kFullTaskbar =
    "[taskbar]\r\ntversion=3003\r\nlocked=1\r\ntype=11\r\nx=12\r\ny=-4\r\nwidth=640\r\nheight=32\r\niconsize=24\r\n"
    "offset=3\r\noffsety=-2\r\nnumberelements=15\r\nontop=0\r\norientation=1\r\nresizedirection=2\r\nscaled=1\r\n"
    "fontname=Tahoma\r\nfontsize=9\r\nfontcolor=255\r\nfontcolor2=65280\r\nfontcolor3=16711680\r\n"
    "fontstyle=bolditalic\r\nelementwidth=120\r\nelementheight=30\r\nshowhint=1\r\nshowtext=0\r\nalign=11001\r\n"
    "visible=0\r\nitop=1\r\nileft=2\r\niright=3\r\nibot=4\r\nmine=kept\r\n";

}  // namespace

class TaskbarPageTest : public QObject {
    Q_OBJECT

private slots:
    // A theme with neither section: each element shows its own defaults.
    void defaultsWithoutAnySection() {
        PageEditor e("");
        chooseElement(e, "System Tray");
        QCOMPARE(e.window->activePage(), QString("taskbar"));
        QVERIFY(taskbarPage(e)->showsTray());
        QCOMPARE(e.state.currentSection, std::string("tray"));
        QCOMPARE(e.state.ownerFile, std::string("desktop0"));
        QCOMPARE(e.state.currentElement, std::string("systray"));
        QCOMPARE(e.control<QLabel>("l_header")->text(), QString("   System Tray"));
        QCOMPARE(text(e, "E_left"), QString("300"));
        QCOMPARE(text(e, "E_top"), QString("0"));
        QCOMPARE(text(e, "E_width"), QString("300"));
        QCOMPARE(text(e, "E_height"), QString("20"));
        QCOMPARE(text(e, "e_width_task"), QString("20"));
        QCOMPARE(text(e, "e_height_task"), QString("20"));
        QVERIFY(!checked(e, "cb_stxt"));
        QVERIFY(checked(e, "cb_shnt"));
        QCOMPARE(e.control<QCheckBox>("cb_show")->text(), QString("Show System Tray"));
        QVERIFY(checked(e, "cb_show") && checked(e, "cb_taskbar_ontop") && !checked(e, "cb_scaled"));
        QVERIFY(checked(e, "taskorient_0") && checked(e, "taskresize_0"));
        QVERIFY(checked(e, "bf1"));  // align 0 shows the left anchor
        QCOMPARE(e.control<QLabel>("l_font_taskbar")->text(), QString("  MS Sans Serif, 8, normal"));
        for (const Image& p : taskbarPage(e)->pictures()) QVERIFY(graphics::isEmptyPicture(p));
        QVERIFY(e.control<QWidget>("e_number_task")->isHidden());
        QVERIFY(e.control<QWidget>("cb_scaled")->isHidden());
        QVERIFY(!e.window->isDirty());
        QVERIFY(e.dialogs.asked.isEmpty());

        chooseElement(e, "Taskbar");
        QVERIFY(!taskbarPage(e)->showsTray());
        QCOMPARE(e.state.currentSection, std::string("taskbar"));
        QCOMPARE(e.state.currentElement, std::string("taskbar"));
        QCOMPARE(text(e, "E_left"), QString("0"));
        QVERIFY(checked(e, "cb_stxt"));
        QVERIFY(!checked(e, "cb_shnt"));
        QCOMPARE(e.control<QCheckBox>("cb_show")->text(), QString("Show Taskbar"));
    }

    // Themes never saved by this editor: the legacy key through the page.
    void legacyTextOrHint() {
        PageEditor e("[taskbar]\r\ntversion=2800\r\ntextorhint=0\r\nshowtext=0\r\nshowhint=1\r\n"
                     "[tray]\r\ntextorhint=1\r\n");
        chooseElement(e, "Taskbar");
        QVERIFY(checked(e, "cb_stxt"));
        QVERIFY(!checked(e, "cb_shnt"));
        chooseElement(e, "System Tray");
        QVERIFY(!checked(e, "cb_stxt"));
        QVERIFY(checked(e, "cb_shnt"));

        // After an apply the taskbar has version 3003: its newer keys rule.
        e.window->applyPage();
        chooseElement(e, "Taskbar");
        QVERIFY(!checked(e, "cb_stxt"));
        QVERIFY(checked(e, "cb_shnt"));
        QCOMPARE(e.value("taskbar", "textorhint"), std::string("0"));  // never written, never removed
    }

    // A 180 x 20 strip: frames of 60, the element and the object grow to them.
    void theStripRaisesTheSizes() {
        PageEditor e("[taskbar]\r\ntversion=3003\r\nelementwidth=20\r\nwidth=50\r\nheight=10\r\n");
        PageEditor::writeAt(e.theme() + "t_task.btn3", colourStrip(60, 20));
        chooseElement(e, "Taskbar");
        const auto& pictures = taskbarPage(e)->pictures();
        QCOMPARE(pictures[graphics::Normal].width, 60);
        QCOMPARE(pictures[graphics::Click].at(0, 0), (Rgba{0, 0, 255, 255}));
        QCOMPARE(text(e, "e_width_task"), QString("60"));
        QCOMPARE(text(e, "E_width"), QString("60"));
        QCOMPARE(text(e, "E_height"), QString("20"));
        QCOMPARE(taskbarPage(e)->shownPicture().width, 60);
        QCOMPARE(e.control<QTabWidget>("PC_T")->currentIndex(), 0);
        QVERIFY(!e.window->isDirty());
    }

    // Fresh sections take the keys in the writer's order; the tray writes
    // "locked" before "tversion" and "fontstyle" after "showtext".
    void writeOrderOfBothElements() {
        PageEditor e("");
        chooseElement(e, "Taskbar");
        e.window->page(e.window->activePage())->writeAbsentKeys();
        e.control<QRadioButton>("taskorient_1")->click();
        e.window->applyPage();
        QCOMPARE(e.keyLines("taskbar"),
                 QStringList({"tversion=3003", "locked=0", "type=11", "x=0", "y=0", "width=300", "height=20",
                              "iconsize=16", "offset=0", "offsety=0", "numberelements=20", "ontop=1",
                              "orientation=1", "resizedirection=0", "scaled=0", "fontname=MS Sans Serif",
                              "fontsize=8", "fontcolor=0", "fontcolor2=0", "fontcolor3=0", "fontstyle=normal",
                              "elementwidth=20", "elementheight=20", "showhint=0", "showtext=1", "align=1",
                              "visible=1"}));
        QVERIFY(e.state.themeWideChanged);

        chooseElement(e, "System Tray");
        e.window->page(e.window->activePage())->writeAbsentKeys();
        e.control<QRadioButton>("taskresize_2")->click();
        e.window->applyPage();
        QCOMPARE(keyNames(e, "tray"),
                 QStringList({"locked", "tversion", "type", "x", "y", "width", "height", "iconsize", "offset",
                              "offsety", "numberelements", "ontop", "orientation", "resizedirection", "scaled",
                              "fontname", "fontsize", "fontcolor", "fontcolor2", "fontcolor3", "elementwidth",
                              "elementheight", "showhint", "showtext", "fontstyle", "align", "visible"}));
        QCOMPARE(e.value("tray", "tversion"), std::string("3003"));
        QCOMPARE(e.value("tray", "type"), std::string("12"));
        QCOMPARE(e.value("tray", "x"), std::string("300"));
        QCOMPARE(e.value("tray", "resizedirection"), std::string("2"));
        QCOMPARE(e.value("tray", "showhint"), std::string("1"));
        QCOMPARE(e.value("tray", "showtext"), std::string("0"));
        for (const char* file : {"t_tray.btn3", "t_tray4.bmp", "t_tray5.bmp", "t_task.btn3", "t_task4.bmp",
                                 "t_task5.bmp"})
            QVERIFY2(kae::theme::fileExists(e.theme() + file), file);
    }

    // Loading and applying unchanged keeps every value and every other key;
    // a second apply writes the same bytes into every file.
    void applyingTwiceWritesIdenticalFiles() {
        PageEditor e(std::string(kFullTaskbar) + "[tray]\r\ntype=12\r\norientation=7\r\nfontstyle=Fancy\r\n"
                     "fontcolor=0x0000FF\r\n");
        PageEditor::writeAt(e.theme() + "t_task.btn3", colourStrip(120, 30));
        PageEditor::writeAt(e.theme() + "t_task4.bmp", kae::formats::encodeBmp(Image(8, 30, {1, 2, 3, 255})));
        const QStringList before = e.keyLines("taskbar");
        chooseElement(e, "Taskbar");
        QCOMPARE(e.control<QLabel>("l_font_taskbar")->text(), QString("  Tahoma, 9, bold-italic"));
        QCOMPARE(e.control<kae::app::ColourSwatch>("pcoltb3")->colour(), 16711680u);
        QVERIFY(checked(e, "bf1") && checked(e, "bf1000") && checked(e, "bf10000") && !checked(e, "bf10"));
        QVERIFY(checked(e, "cb_lock") && !checked(e, "cb_show") && checked(e, "cb_scaled"));
        QCOMPARE(text(e, "e_number_task"), QString("15"));
        QVERIFY(!e.window->isDirty());

        const char* files[] = {"desktop0.ini", "t_task.btn3", "t_task4.bmp", "t_task5.bmp"};
        e.window->pressRedraw();
        QCOMPARE(e.keyLines("taskbar"), before);
        std::vector<std::string> first;
        for (const char* f : files) first.push_back(PageEditor::readAt(e.theme() + f));
        e.window->pressRedraw();
        for (size_t i = 0; i < first.size(); ++i) QVERIFY2(PageEditor::readAt(e.theme() + files[i]) == first[i], files[i]);

        // The tray's stored values that no control stands for stay as they were.
        chooseElement(e, "System Tray");
        QVERIFY(!checked(e, "taskorient_0") && !checked(e, "taskorient_1"));
        QCOMPARE(e.control<kae::app::ColourSwatch>("pcoltb1")->colour(), 255u);
        e.window->applyPage();
        QCOMPARE(e.value("tray", "orientation"), std::string("7"));
        QCOMPARE(e.value("tray", "fontstyle"), std::string("Fancy"));
        QCOMPARE(e.value("tray", "fontcolor"), std::string("0x0000FF"));  // the same colour, spelt as stored
        QCOMPARE(e.value("taskbar", "mine"), std::string("kept"));
    }

    // The sample theme's taskbar and tray come back byte for byte: they hold
    // what this editor writes.
    void theSampleThemeRoundTrips() {
        PageEditor e("");
        for (const auto& entry : std::filesystem::directory_iterator(KAE_SOURCE_DIR "/examples/sample"))
            std::filesystem::copy_file(entry.path(), e.theme() + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        e.window->buildTrees();
        const char* files[] = {"desktop0.ini", "t_task.btn3", "t_task4.bmp", "t_task5.bmp",
                               "t_tray.btn3",  "t_tray4.bmp", "t_tray5.bmp"};
        std::vector<std::string> before;
        for (const char* f : files) before.push_back(PageEditor::readAt(e.theme() + f));
        for (const char* node : {"Taskbar", "System Tray"}) {
            chooseElement(e, node);
            QCOMPARE(taskbarPage(e)->pictures()[graphics::Normal].height, 24);
            e.window->applyPage();
        }
        QVERIFY(e.dialogs.asked.isEmpty());
        for (size_t i = 0; i < before.size(); ++i)
            QVERIFY2(PageEditor::readAt(e.theme() + files[i]) == before[i], files[i]);
    }

    // "Redraw" writes the element and tells the shell 2: a theme-wide change.
    void redrawTellsTheShellOfAThemeWideChange() {
        kae::test::TestBus bus;
        if (!bus.start()) QSKIP("no bus for the shell");
        QVERIFY(bus.startShell());
        kae::ShellLink link(bus.bus());
        PageEditor e("", &link);
        chooseElement(e, "Taskbar");
        e.type("e_iconsize_task", "32");
        e.window->pressRedraw();
        QCOMPARE(e.value("taskbar", "iconsize"), std::string("32"));
        QCOMPARE(bus.waitForShellLog(1), QStringList({"PostMessage 3790 0 2"}));
    }

    // The taskbar writer leaves the shell's reload level alone; the tray's
    // goes on through the object writers' first step and raises it to 1.
    void theTrayRaisesTheReloadLevel() {
        PageEditor e("");
        chooseElement(e, "Taskbar");
        e.state.reloadLevel = 0;
        e.window->applyPage();
        QCOMPARE(e.state.reloadLevel, 0);
        QVERIFY(e.state.themeWideChanged);
        chooseElement(e, "System Tray");
        e.window->applyPage();
        QCOMPARE(e.state.reloadLevel, 1);
    }

    // Every edit control marks the page dirty when it changes.
    void everyChangeSetsTheDirtyMark() {
        PageEditor e("");
        chooseElement(e, "Taskbar");
        TaskbarPage* page = taskbarPage(e);
        for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
            e.window->setDirty(false);
            field->setText(field->text() + "1");
            QVERIFY2(e.window->isDirty(), qPrintable(field->objectName()));
        }
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            if (!b->isCheckable()) continue;
            if (qobject_cast<QRadioButton*>(b) && b->isChecked()) continue;  // clicking it changes nothing
            e.window->setDirty(false);
            b->click();
            QVERIFY2(e.window->isDirty(), qPrintable(b->objectName()));
        }
    }

    // Every control a user reaches has a name for assistive technology and a
    // place in the Tab order.
    void controlsHaveNamesAndTabPlaces() {
        PageEditor e("");
        chooseElement(e, "Taskbar");
        TaskbarPage* page = taskbarPage(e);
        QSet<QWidget*> chain;
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) chain.insert(w);
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || w->isHidden() || w->objectName().startsWith("qt_")) continue;
            if (qobject_cast<QTabBar*>(w)) continue;  // the tabs name themselves
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
            QVERIFY2(chain.contains(w), qPrintable(w->objectName()));
        }
    }

    // Open picture on each tab: a strip sets Normal, Highlight and Click and
    // the element size; any other picture only the tab's own.
    void openPictures() {
        PageEditor e("");
        chooseElement(e, "Taskbar");
        TaskbarPage* page = taskbarPage(e);
        auto open = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
            PageEditor::writeAt(e.outside() + name, bytes);
            e.dialogs.fileAnswers.push_back(QString::fromStdString(e.outside() + name));
            e.control<QToolButton>("b_open_tb")->click();
        };
        auto* tabs = e.control<QTabWidget>("PC_T");
        tabs->setCurrentIndex(4);
        open("strip.btn3", colourStrip(25, 18));
        QCOMPARE(page->pictures()[graphics::Highlight].at(0, 0), (Rgba{0, 255, 0, 255}));
        QCOMPARE(page->pictures()[graphics::Normal].width, 25);
        QVERIFY(graphics::isEmptyPicture(page->pictures()[graphics::Last]));
        QCOMPARE(text(e, "E_width"), QString("25"));
        QCOMPARE(text(e, "E_height"), QString("18"));
        QCOMPARE(text(e, "e_width_task"), QString("25"));
        QCOMPARE(text(e, "e_height_task"), QString("18"));
        QCOMPARE(page->shownPicture().at(0, 0), (Rgba{255, 0, 0, 255}));  // Image8 shows the first frame
        QVERIFY(e.window->isDirty());
        QVERIFY(e.control<QToolButton>("b_open_tb")->toolTip() == "Open picture");

        open("last.bmp", kae::formats::encodeBmp(Image(7, 9, {5, 6, 7, 255})));
        QCOMPARE(page->pictures()[graphics::Last].width, 7);
        QCOMPARE(text(e, "E_width"), QString("7"));
        QCOMPARE(text(e, "e_width_task"), QString("25"));  // only Normal sets the element size

        tabs->setCurrentIndex(0);
        open("normal.png", kae::formats::encodePng(Image(10, 12, {0, 0, 0, 0})));
        QCOMPARE(page->pictures()[graphics::Normal].at(3, 3), (Rgba{255, 0, 255, 255}));  // clear is the key colour
        QCOMPARE(text(e, "e_width_task"), QString("10"));
        QCOMPARE(text(e, "e_height_task"), QString("12"));

        // A damaged file says which file and why, and changes nothing.
        e.window->setDirty(false);
        open("broken.bmp", {'B', 'M', 1, 2, 3});
        QCOMPARE(page->pictures()[graphics::Normal].width, 10);
        QVERIFY(!e.window->isDirty());
        QCOMPARE(e.dialogs.asked.filter("error").size(), 1);
        QVERIFY(e.dialogs.asked.filter("error")[0].contains("broken.bmp"));
        // A type the page cannot take is said so.
        open("button.vbtn", {0, 1, 2});
        QCOMPARE(page->pictures()[graphics::Normal].width, 10);
        QVERIFY(!e.window->isDirty());
        QVERIFY(e.dialogs.asked.last().startsWith("notice: button.vbtn"));
    }

    // Paste, copy and delete on the tab chosen; Image8 follows the tabs.
    void pasteCopyAndDelete() {
        PageEditor e("[taskbar]\r\ntversion=3003\r\nwidth=20\r\nheight=100\r\n");
        PageEditor::writeAt(e.theme() + "t_task5.bmp", kae::formats::encodeBmp(Image(6, 6, {9, 9, 9, 255})));
        chooseElement(e, "Taskbar");
        TaskbarPage* page = taskbarPage(e);
        auto* tabs = e.control<QTabWidget>("PC_T");
        tabs->setCurrentIndex(4);
        QCOMPARE(page->shownPicture().width, 6);

        tabs->setCurrentIndex(0);
        pasteColour(e, 40, 30, Qt::red);
        QCOMPARE(page->pictures()[graphics::Normal].width, 40);
        QCOMPARE(text(e, "e_width_task"), QString("40"));
        QCOMPARE(text(e, "e_height_task"), QString("30"));
        QCOMPARE(text(e, "E_width"), QString("40"));   // raised
        QCOMPARE(text(e, "E_height"), QString("100"));  // large enough
        QVERIFY(e.window->isDirty());

        tabs->setCurrentIndex(1);
        pasteColour(e, 50, 5, Qt::blue);
        QCOMPARE(page->pictures()[graphics::Highlight].width, 50);
        QCOMPARE(text(e, "e_width_task"), QString("40"));

        tabs->setCurrentIndex(4);
        QApplication::clipboard()->clear();
        e.control<QToolButton>("b_copy_tb")->click();
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(6, 6));
        e.window->setDirty(false);
        e.control<QToolButton>("b_paste_tb")->click();  // the bitmap just copied
        QVERIFY(e.window->isDirty());
        QApplication::clipboard()->setText("no bitmap");
        e.window->setDirty(false);
        e.control<QToolButton>("b_paste_tb")->click();
        QVERIFY(!e.window->isDirty());

        e.control<QToolButton>("b_del_tb")->click();
        QVERIFY(graphics::isEmptyPicture(page->pictures()[graphics::Last]));
        QVERIFY(!e.control<kae::app::PicturePreview>("Image8")->hasPicture());
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        const std::string last = PageEditor::readAt(e.theme() + "t_task5.bmp");
        QCOMPARE(kae::formats::decodeBmp(reinterpret_cast<const uint8_t*>(last.data()), last.size(), "last").width, 1);
    }

    // A picture file that cannot be read: the load says which and why, and
    // the apply leaves it as it is until one of its pictures is set anew.
    void anUnreadablePictureFileIsKept() {
        PageEditor e("[taskbar]\r\ntversion=3003\r\n");
        const std::string damaged = "BM this is not a strip";
        e.writeFile("t_task.btn3", damaged);
        chooseElement(e, "Taskbar");
        QCOMPARE(e.dialogs.asked.size(), 1);
        QVERIFY(e.dialogs.asked[0].startsWith("error: ") && e.dialogs.asked[0].contains("t_task.btn3"));
        QCOMPARE(e.state.currentElement, std::string("taskbar"));  // the page is loaded all the same
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "t_task.btn3"), damaged);
        QVERIFY(kae::theme::fileExists(e.theme() + "t_task4.bmp"));

        e.control<QTabWidget>("PC_T")->setCurrentIndex(2);
        pasteColour(e, 5, 5, Qt::green);
        e.window->applyPage();
        QVERIFY(PageEditor::readAt(e.theme() + "t_task.btn3") != damaged);
    }

    // Sizes that are not integers: the element's stop the apply after the
    // keys before them; the object's are named at load and loaded as stored.
    void sizesThatAreNoIntegers() {
        PageEditor e("[taskbar]\r\ntversion=3003\r\nwidth=wide\r\nvisible=1\r\n");
        chooseElement(e, "Taskbar");
        QCOMPARE(e.dialogs.asked, QStringList({"error: 'wide' is not a valid integer value"}));
        QCOMPARE(text(e, "E_width"), QString("wide"));
        QCOMPARE(e.control<QLabel>("l_font_taskbar")->text(), QString("  MS Sans Serif, 8, normal"));

        e.type("e_width_task", "25");
        e.type("e_height_task", "abc");
        e.control<QCheckBox>("cb_show")->click();
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked.last(), QString("error: 'abc' is not a valid integer value"));
        QCOMPARE(e.value("taskbar", "elementwidth"), std::string("25"));
        QCOMPARE(e.value("taskbar", "iconsize"), std::string("<absent>"));  // unchanged, absent at the load
        QCOMPARE(e.value("taskbar", "elementheight"), std::string("<absent>"));
        QCOMPARE(e.value("taskbar", "visible"), std::string("1"));
        QVERIFY(!kae::theme::fileExists(e.theme() + "t_task.btn3"));
    }

    // The Indents window writes into the element's own section of desktop0.ini.
    void indentsGoToTheElementSection() {
        PageEditor e("[tray]\r\nalign=110000\r\nitop=7\r\n");
        chooseElement(e, "System Tray");
        QVERIFY(checked(e, "bf10000") && checked(e, "bf100000"));
        QVERIFY(!e.control<QToolButton>("b_indents")->isHidden());
        e.control<QToolButton>("b_indents")->click();
        kae::app::IndentsWindow& indents = e.control<kae::app::PositionPanel>("p_position")->indents();
        QVERIFY(indents.isVisible());
        QCOMPARE(indents.field(1), QString("7"));
        indents.findChild<QLineEdit*>("E_left")->setText("5");
        indents.pressOk();
        QCOMPARE(e.value("tray", "ileft"), std::string("5"));
        QCOMPARE(e.value("tray", "itop"), std::string("7"));
    }
};

QTEST_MAIN(TaskbarPageTest)
#include "test_taskbar_page.moc"
