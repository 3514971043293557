// The Button page through the real main window, offscreen, driven by control
// names with dialogs answered by script.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/main_window.h"
#include "app/pages/button_page.h"
#include "app/pages/button_preview.h"
#include "app/pages/page_registry.h"
#include "core/formats/vbtn.h"
#include "core/image/empty_picture.h"
#include "core/ini/ini_file.h"
#include "core/theme/command_line.h"
#include "core/theme/startup.h"
#include "scripted_dialogs.h"

using kae::app::ButtonPage;
using kae::app::MainWindow;

class ButtonPageTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Set once in initTestCase and has no trailing slash, so paths built from it add their own
    // "/".
    QString theme_;

    // The state and the dialogs are declared before the window because its constructor receives
    // both. Members are destroyed in reverse order, so the window goes first, while the two still
    // exist. The struct lives on the heap, which keeps their addresses unchanged when open and
    // start hand it on.
    struct Editor {
        kae::EditorState state;
        kae::test::ScriptedDialogs dialogs;
        std::unique_ptr<MainWindow> window;
        // Borrowed from the window and not to be deleted here; it is usable as long as this Editor
        // lives.
        ButtonPage* page = nullptr;
    };

    // Opens the theme and chooses the button node by its name.
    std::unique_ptr<Editor> open(const char* section) {
        auto e = start();
        // Searches the trees of the whole window and takes the first node whose first column
        // equals the section name.
        for (QTreeWidget* tree : e->window->findChildren<QTreeWidget*>())
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->text(0) == section) {
                    tree->setCurrentItem(*it);
                    // visualItemRect gives viewport coordinates, so the item has to be scrolled
                    // into view before its centre is a point the click can hit.
                    tree->scrollToItem(*it);
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
                    return e;
                }
        // qFatal ends the test program, which is why no return follows; a misspelt section cannot
        // pass as an empty result.
        qFatal("no node %s", section);
    }

    // The selector becomes the third command line argument, after the theme folder and a "0".
    std::unique_ptr<Editor> start(const std::string& selector = "0") {
        auto e = std::make_unique<Editor>();
        // Set before planStart and the window, both of which are given this state.
        e->state.programPath = KAE_SOURCE_DIR "/data/";
        auto plan = kae::theme::planStart(kae::theme::parseCommandLine({theme_.toStdString(), "0", selector, "0"}), "",
                                          "/", e->state);
        e->window = std::make_unique<MainWindow>(e->state, e->dialogs, plan);
        // The pages have to be registered before the lookup by name below can find the Button
        // page.
        kae::app::registerPages(*e->window);
        e->window->show();
        e->page = qobject_cast<ButtonPage*>(e->window->page("Button"));
        return e;
    }

    // Puts the [desktop0] header first, so the text passed in must begin with a section header of
    // its own. Binary mode keeps the \r\n pairs as written, and the temporary stream closes at the
    // end of the statement, so the file is complete on return.
    void writeTheme(const std::string& sections) {
        std::ofstream((theme_ + "/desktop0.ini").toStdString(), std::ios::binary)
            << "[desktop0]\r\ntype=0\r\n" << sections;
    }

    // Reads in binary mode, so a comparison also notices a changed line ending.
    std::string file() const {
        std::ifstream in((theme_ + "/desktop0.ini").toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Parses the file anew at each call and so sees only what has reached the disk. The "<absent>"
    // default tells a missing key from one stored with an empty value.
    std::string value(const char* section, const char* key) const {
        return kae::ini::IniFile((theme_ + "/desktop0.ini").toStdString()).readString(section, key, "<absent>");
    }
    // Finds a descendant by type and object name at any depth. A name that exists on a widget of
    // another type counts as missing and ends the program.
    template <class T = QLineEdit>
    static T* control(QWidget* page, const char* name) {
        T* w = page->findChild<T*>(name);
        if (!w) qFatal("no control %s", name);
        return w;
    }
    // Selecting everything first makes the typed keys replace the old text. Dropping the focus at
    // the end finishes the edit the way leaving the field does.
    static void type(QWidget* page, const char* name, const QString& text) {
        auto* e = control(page, name);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        e->clearFocus();
    }

private slots:
    void initTestCase() {
        theme_ = dir_.path() + "/theme";
        QDir().mkpath(theme_);
        // Points the settings file into the temporary folder. Qt Test runs this function before
        // the tests, so the variable is in place when the first window is built.
        qputenv("VARNISK_REGISTRY", (dir_.path() + "/registry.reg").toUtf8());
    }

    void readDefaults() {
        writeTheme("[button_1]\r\ntype=1\r\nalign=0\r\nfontcolor2=12345\r\nsmallicon=1\r\niconsize2=0\r\ntextflags=2\r\n");
        auto e = open("button_1");
        QCOMPARE(e->window->activePage(), QString("Button"));
        QWidget* p = e->page;
        // No x or width is stored, so 10 and 40 are the page's own defaults.
        QCOMPARE(control(p, "E_left")->text(), QString("10"));
        QCOMPARE(control(p, "E_width")->text(), QString("40"));
        QVERIFY(control<QToolButton>(p, "bf1")->isChecked());  // align 0 shows the left anchor
        QCOMPARE(e->page->textColour(2), 12345u);              // Click defaults to the Highlight colour
        QCOMPARE(e->page->iconSize(0), 16);                    // "1" reads as 16
        QCOMPARE(e->page->iconSize(1), 16);                    // "0" takes the Normal size
        QCOMPARE(e->page->textRotation(), 2);
        QVERIFY(control<QCheckBox>(p, "CheckBox2")->isChecked());
        // Filling the controls sets many values, and none of that may count as an edit by the
        // user.
        QVERIFY(!e->window->isDirty());
    }

    // Every key in the write order, with the values the page holds.
    void applyWritesEveryKeyInOrder() {
        writeTheme("[button_1]\r\ntype=1\r\nalign=48\r\nsmallicon=1\r\ntextflags=2\r\ncommand=run %a b%\r\n"
                   "fontstyle=b\r\nfontname=Tahoma\r\nfontsize=9\r\n");
        auto e = open("button_1");
        e->page->findChild<QAction*>("N_rotate_minus")->trigger();  // choosing the checked item again turns it off
        e->page->writeAbsentKeys();  // as a new button is written
        e->window->applyPage();
        kae::ini::IniFile f((theme_ + "/desktop0.ini").toStdString());
        std::vector<std::string> expected = {
            "type", "locked", "opacity", "x", "y", "width", "height", "command", "path", "command2", "command3",
            "command4", "icon", "text", "hint", "smallicon", "iconsize2", "iconsize3", "showicon", "x label", "y label",
            "x icon", "y icon", "fontname", "fontsize", "shadow", "fontcolor1", "fontcolor2", "fontcolor3", "fontstyle",
            "textflags", "align", "picture"};
        std::vector<std::string> keys = f.keys("button_1");
        // Keys already in the section keep their lines; the new ones follow in write order.
        std::vector<std::string> firstSeen = {"type", "align", "smallicon", "textflags", "command", "fontstyle",
                                              "fontname", "fontsize"};
        std::vector<std::string> rest;
        for (const std::string& k : expected)
            if (std::find(firstSeen.begin(), firstSeen.end(), k) == firstSeen.end()) rest.push_back(k);
        firstSeen.insert(firstSeen.end(), rest.begin(), rest.end());
        QCOMPARE(keys, firstSeen);
        QCOMPARE(value("button_1", "align"), std::string("48"));  // full bits it cannot show stay as stored
        QCOMPARE(value("button_1", "smallicon"), std::string("1"));  // 16 as the shell reads it: stays as stored
        QCOMPARE(value("button_1", "iconsize2"), std::string("16"));
        QCOMPARE(value("button_1", "textflags"), std::string("0"));
        QCOMPARE(value("button_1", "command"), std::string("run %a b%"));
        QCOMPARE(value("button_1", "fontcolor3"), std::string("65280"));
        QCOMPARE(value("button_1", "fontstyle"), std::string("b"));
        QCOMPARE(value("button_1", "fontname"), std::string("Tahoma"));
        QCOMPARE(value("button_1", "shadow"), std::string("16711935"));
        QCOMPARE(value("button_1", "picture"), std::string(""));  // no picture: no file, name stays empty
    }

    void notAnIntegerStopsTheApply() {
        writeTheme("[button_1]\r\ntype=1\r\nlocked=1\r\n");
        auto e = open("button_1");
        control<QSlider>(e->page, "TrackBar3")->setValue(80);
        type(e->page, "E_left", "abc");
        try {
            e->window->applyPage();
            QFAIL("applied");
        } catch (const kae::UserError& error) {
            QCOMPARE(QString(error.what()), QString("'abc' is not a valid integer value"));
        }
        QCOMPARE(value("button_1", "locked"), std::string("1"));     // before x: written and flushed
        QCOMPARE(value("button_1", "opacity"), std::string("80"));
        QCOMPARE(value("button_1", "y"), std::string("<absent>"));
        QCOMPARE(value("button_1", "x"), std::string("<absent>"));
        QCOMPARE(value("button_1", "picture"), std::string("<absent>"));
    }

    // Loading and applying an untouched section changes only the keys the page writes.
    void roundTripKeepsTheRest() {
        // Holds all the keys the page writes, with x to height standing before "locked", which is
        // not the write order. Values therefore have to be replaced in place; the note and the
        // unknown key have to survive as well.
        std::string section =
            "[button_1]\r\ntype=1\r\n; a note\r\nx=12\r\ny=7\r\nwidth=50\r\nheight=30\r\nunknown=keep me\r\nlocked=0\r\n"
            "opacity=80\r\ncommand=a\r\npath=\r\ncommand2=\r\ncommand3=\r\ncommand4=\r\nicon=\r\ntext=Go\r\nhint=\r\n"
            "smallicon=32\r\niconsize2=32\r\niconsize3=32\r\nshowicon=1\r\nx label=0\r\ny label=0\r\nx icon=0\r\n"
            "y icon=0\r\nfontname=Arial\r\nfontsize=8\r\nshadow=16711935\r\nfontcolor1=255\r\nfontcolor2=65280\r\n"
            "fontcolor3=65280\r\nfontstyle=n\r\ntextflags=0\r\nalign=1\r\npicture=\r\n";
        // The theme version is stamped by every apply; it is there already.
        writeTheme(section + "[button_2]\r\ntype=1\r\n[taskbar]\r\ntversion=3003\r\n");
        auto e = open("button_1");
        // Read after the page has loaded, so the comparison covers the apply alone.
        std::string before = file();
        e->window->applyPage();
        std::string after = file();
        QCOMPARE(after, before);
    }

    // A button file's header holds what the shell draws the button with: the
    // page shows it where the keys differ, and an apply that changed none of
    // its pictures or fields (a Hint edit) leaves the file byte for byte.
    void aHintEditLeavesTheButtonFileAsItWas() {
        kae::formats::ButtonPageFields fields;
        fields.width = 64;
        fields.height = 48;
        fields.iconSizes = {32, 48, 48};
        fields.textX = 5;
        fields.textY = 30;
        fields.iconX = 16;
        fields.iconY = 2;
        fields.fontSize = 9;
        fields.fontName = "Tahoma";
        fields.fontColors = {255, 65280, 65280};
        fields.hasText = true;
        kae::formats::ButtonFile button{kae::formats::buttonFileHeaderFromPage(fields), {}};
        button.states = {kae::Image(64, 48, {0, 0, 255, 255}), kae::graphics::emptyPicture(0),
                         kae::graphics::emptyPicture(0)};
        button.header.formatByte = 3;  // a byte the page does not stand for
        const std::string path = (theme_ + "/own.vbtn").toStdString();
        kae::formats::writeButtonFile(path, button);
        writeTheme("[button_1]\r\ntype=1\r\ntext=Go\r\npicture=own.vbtn\r\n");
        std::ifstream in(path, std::ios::binary);
        const std::string before((std::istreambuf_iterator<char>(in)), {});
        auto e = open("button_1");
        QCOMPARE(control(e->page, "E_width")->text(), QString("64"));
        QCOMPARE(control(e->page, "e_label_y")->text(), QString("30"));
        QCOMPARE(e->page->findChild<QLabel*>("l_font")->text(), QString("  Tahoma, 9, normal"));
        control(e->page, "E_hint2")->setText("A hint");
        e->window->applyPage();
        std::ifstream again(path, std::ios::binary);
        QCOMPARE(std::string((std::istreambuf_iterator<char>(again)), {}), before);
        QCOMPARE(value("button_1", "hint"), std::string("A hint"));
        QCOMPARE(value("button_1", "width"), std::string("<absent>"));  // not stored, not edited: stays absent
    }

    void newButtonGetsItsOwnButtonFile() {
        writeTheme("[button_3]\r\ntype=1\r\npicture=\r\n[button_4]\r\ntype=1\r\npicture=keep.bmp\r\n");
        auto e = open("button_3");
        // button_3 is the first button of the desktop; give it a picture.
        QImage red(20, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        // pastePicture takes its image from the application clipboard, so the image has to be
        // there first.
        QApplication::clipboard()->setImage(red);
        e->page->pastePicture();
        QCOMPARE(control(e->page, "E_width")->text(), QString("20"));
        e->window->applyPage();
        // The stored name was empty, so a new one is formed from the desktop, the section and the
        // extension. The picture key then holds the bare file name, without the folder.
        QCOMPARE(value("button_3", "picture"), std::string("desktop0_button_3.vbtn"));
        auto button = kae::formats::readButtonFile((theme_ + "/desktop0_button_3.vbtn").toStdString());
        QCOMPARE(button.states[0].width, 20);
        // The paste filled the first state only; the second is still empty.
        QVERIFY(kae::graphics::isEmptyPicture(button.states[1]));
    }

    // Renders the Button page for buttons of the sample theme into the folder
    // KAE_BUTTON_PAGE_PNG (button_1.png, ...), for a look by eye. The theme
    // is copied first, so nothing of it is written.
    void renderForReview() {
        // The folder has to exist already: saving a pixmap does not create it, and the check on
        // save would fail.
        QByteArray target = qgetenv("KAE_BUTTON_PAGE_PNG");
        if (target.isEmpty()) QSKIP("KAE_BUTTON_PAGE_PNG not set");
        QByteArray sample = qgetenv("KAE_SAMPLE_THEME");
        std::filesystem::path from = sample.isEmpty() ? std::filesystem::path(KAE_SOURCE_DIR "/examples/sample")
                                                      : std::filesystem::path(sample.toStdString());
        // The walk does not enter subfolders, and copy_file throws on a folder, so the sample has
        // to be flat. Files left by earlier tests are overwritten, desktop0.ini among them.
        for (const auto& entry : std::filesystem::directory_iterator(from))
            std::filesystem::copy_file(entry.path(), theme_.toStdString() + "/" + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        for (const char* section : {"button_1", "button_2", "button_3", "button_4", "textbutton_1"}) {
            auto e = open(section);
            QCoreApplication::processEvents();  // the layout takes the texts the load set
            QVERIFY(e->page->grab().save(QString::fromUtf8(target) + "/" + section + ".png"));
            if (std::string(section) == "button_1") {
                control<QTabWidget>(e->page, "noteb")->setCurrentIndex(1);
                QVERIFY(e->page->grab().save(QString::fromUtf8(target) + "/button_1_highlight.png"));
            }
        }
    }

    // On the Normal tab the label can be dragged; dropped left of the picture
    // it widens the button by that much and moves the icon offset with it.
    void labelDraggedLeft() {
        kae::formats::ButtonFile button;
        // Only the first state has a real size; its width of 100 is the base for the 110 expected
        // after the drag.
        button.states = {kae::Image(100, 50, {0, 0, 200, 255}), kae::Image(1, 1), kae::Image(1, 1)};
        std::vector<uint8_t> bytes = kae::formats::encodeButtonFile(button);
        std::ofstream((theme_ + "/b.vbtn").toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        writeTheme("[button_1]\r\ntype=1\r\npicture=b.vbtn\r\ntext=Go\r\nicon=missing.ico\r\nsmallicon=32\r\n");
        auto e = open("button_1");
        auto* preview = control<kae::app::ButtonPreview>(e->page, "p_button_preview");
        QCOMPARE(preview->labelRect().topLeft(), QPoint(121, 60));  // offsets 0: the picture's corner
        // A point 2 right and 3 down from the corner lies inside the label, so the press takes
        // hold of it.
        QPoint grab = preview->labelRect().topLeft() + QPoint(2, 3);

        // Nothing is dragged on the other tabs.
        auto* tabs = control<QTabWidget>(e->page, "noteb");
        tabs->setCurrentIndex(1);
        QTest::mousePress(preview, Qt::LeftButton, {}, grab);
        QTest::mouseMove(preview, grab - QPoint(10, 0));
        QTest::mouseRelease(preview, Qt::LeftButton, {}, grab - QPoint(10, 0));
        QCOMPARE(control(e->page, "e_label_x")->text(), QString("0"));
        QVERIFY(!e->window->isDirty());

        tabs->setCurrentIndex(0);
        QTest::mousePress(preview, Qt::LeftButton, {}, grab);
        // The move stops at 6 pixels and the release comes at 10, so the result shows that the
        // release point decides: 121 - 10 = 111, and the button grows from 100 to 110.
        QTest::mouseMove(preview, grab - QPoint(6, 0));
        QTest::mouseRelease(preview, Qt::LeftButton, {}, grab - QPoint(10, 0));
        QCOMPARE(preview->labelRect().topLeft(), QPoint(111, 60));
        QCOMPARE(control(e->page, "e_label_x")->text(), QString("-10"));
        QCOMPARE(control(e->page, "e_label_y")->text(), QString("0"));
        QCOMPARE(control(e->page, "E_width")->text(), QString("110"));
        QCOMPARE(control(e->page, "E_height")->text(), QString("50"));
        // The offsets count from the button's left edge, which moved 10 pixels left, so an icon
        // that stays in place goes from 0 to 10.
        QCOMPARE(control(e->page, "e_icon_x")->text(), QString("10"));  // still on the picture's corner
        QVERIFY(e->window->isDirty());
    }

    void iconOnlyButtonTakesTheIconSquare() {
        // There is neither text nor picture, so the size can come only from the icon: smallicon=48
        // gives 48 x 48. The stored x icon=5 is there to show that the rule resets the offsets to
        // 0.
        writeTheme("[button_1]\r\ntype=1\r\nicon=missing.ico\r\nsmallicon=48\r\nx icon=5\r\n");
        auto e = open("button_1");
        e->page->runSizeRule();
        QCOMPARE(control(e->page, "E_width")->text(), QString("48"));
        QCOMPARE(control(e->page, "E_height")->text(), QString("48"));
        for (const char* name : {"e_label_x", "e_label_y", "e_icon_x", "e_icon_y"}) QCOMPARE(control(e->page, name)->text(), QString("0"));
    }
};

// Supplies main() with a QApplication. The .moc include below is needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(ButtonPageTest)
#include "test_button_page.moc"
