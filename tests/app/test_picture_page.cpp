// The Picture page through the real main window, offscreen: picture objects
// loaded, edited by control name and written back.

#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include "app/pages/picture_page.h"
#include "app/widgets/picture_preview.h"
#include "core/formats/png.h"
#include "core/files/theme_folder.h"
#include "page_fixture.h"

using kae::app::PicturePage;
using kae::test::PageEditor;

namespace {


PicturePage* picturePage(const PageEditor& e) { return qobject_cast<PicturePage*>(e.window->page("Picture")); }

bool down(const PageEditor& e, const char* toggle) { return e.control<QToolButton>(toggle)->isChecked(); }

// The toggles pm1..pm6 that are down, as bits.
int effectToggles(const PageEditor& e) {
    const char* const names[] = {"pm1", "pm2", "pm3", "pm4", "pm5", "pm6"};
    int bits = 0;
    for (int i = 0; i < 6; ++i)
        if (down(e, names[i])) bits |= 1 << i;
    return bits;
}

void writePng(const std::string& path, int width, int height) {
    PageEditor::writeAt(path, kae::formats::encodePng(kae::Image(width, height, {200, 100, 50, 255})));
}

}  // namespace

class PicturePageTest : public QObject {
    Q_OBJECT

private slots:
    // A picture not fixed whose file is 120 x 80 shows that size in the
    // disabled size fields; the stored size, which the shell does not use
    // then, stays as it was, and every key goes in its order.
    void aPictureNotFixedTakesTheSizeOfItsFile() {
        PageEditor e("[picture_1]\r\ntype=3\r\npicture=Logo.PNG\r\nwidth=400\r\nheight=300\r\n");
        writePng(e.theme() + "logo.png", 120, 80);
        e.window->buildTrees();
        e.choose("picture_1");
        QCOMPARE(e.window->activePage(), QString("Picture"));
        QVERIFY(!picturePage(e)->sizeFixed());
        QCOMPARE(e.control("E_width")->text(), QString("120"));
        QCOMPARE(e.control("E_height")->text(), QString("80"));
        QVERIFY(!e.control("E_width")->isEnabled());
        QVERIFY(!e.control("E_height")->isEnabled());
        QVERIFY(e.control<kae::app::PicturePreview>("Image6")->hasPicture());
        QVERIFY(!e.control<QWidget>("cb_lock")->isHidden());
        QVERIFY(e.control<QWidget>("bf10000")->isHidden());
        QVERIFY(e.control<QWidget>("bf100000")->isHidden());
        QVERIFY(e.control<QWidget>("b_indents")->isHidden());
        QCOMPARE(e.control("e_opacity")->text(), QString("100"));
        QVERIFY(!e.window->isDirty());

        picturePage(e)->writeAbsentKeys();
        e.type("E_left", "12");
        e.window->pressRedraw();
        QCOMPARE(e.keyLines("picture_1"),
                 QStringList({"type=3", "picture=Logo.PNG", "width=400", "height=300", "locked=0", "opacity=100",
                              "x=12", "y=0", "fixed=0", "align=1", "pic eff=0"}));
    }

    // Fixed, the stored size stands and the fields are editable; releasing
    // the lock shows the picture's size again, disabled.
    void theSizeLock() {
        PageEditor e("[picture_1]\r\ntype=3\r\npicture=logo.png\r\nfixed=1\r\nwidth=50\r\nheight=60\r\n"
                     "[picture_2]\r\ntype=3\r\nfixed=1\r\n");
        writePng(e.theme() + "logo.png", 120, 80);
        e.window->buildTrees();
        e.choose("picture_1");
        QVERIFY(e.control<QToolButton>("b_fix")->isChecked());
        QVERIFY(e.control("E_width")->isEnabled());
        QCOMPARE(e.control("E_width")->text(), QString("50"));
        QCOMPARE(e.control("E_height")->text(), QString("60"));

        e.control<QToolButton>("b_fix")->click();
        QVERIFY(e.window->isDirty());
        QVERIFY(!e.control("E_width")->isEnabled());
        QCOMPARE(e.control("E_width")->text(), QString("120"));
        e.window->applyPage();
        QCOMPARE(e.value("picture_1", "fixed"), std::string("0"));
        QCOMPARE(e.value("picture_1", "width"), std::string("120"));

        // Fixed without a size: the read defaults; the last picture lends it none.
        e.choose("picture_2");
        QCOMPARE(e.control("E_width")->text(), QString("400"));
        QCOMPARE(e.control("E_height")->text(), QString("400"));
        QVERIFY(!e.control<kae::app::PicturePreview>("Image6")->hasPicture());
    }

    // "pic eff" 20 presses Mirror Left and Mirror Top. The flips toggle on
    // their own; each mirror releases its partner.
    void theEffectToggles() {
        PageEditor e("[picture_1]\r\ntype=3\r\npic eff=20\r\n[picture_2]\r\ntype=3\r\npic eff=84\r\n");
        e.window->buildTrees();
        e.choose("picture_1");
        QCOMPARE(effectToggles(e), 20);
        QVERIFY(down(e, "pm3") && down(e, "pm5"));
        QCOMPARE(e.control<QToolButton>("pm3")->toolTip(), QString("Mirror Left"));
        QCOMPARE(e.control<QToolButton>("pm6")->accessibleName(), QString("Mirror Bottom"));

        struct Click {
            const char* toggle;
            int after;
        } const clicks[] = {{"pm4", 24}, {"pm6", 40}, {"pm1", 41}, {"pm2", 43}, {"pm2", 41}, {"pm6", 9}, {"pm3", 5}};
        for (const Click& c : clicks) {
            e.control<QToolButton>(c.toggle)->click();
            QCOMPARE(effectToggles(e), c.after);
        }
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(e.value("picture_1", "pic eff"), std::string("5"));

        // Bits no toggle stands for stay as they were.
        e.choose("picture_2");
        QCOMPARE(effectToggles(e), 20);
        e.control<QToolButton>("pm1")->click();
        e.window->applyPage();
        QCOMPARE(e.value("picture_2", "pic eff"), std::string("85"));
    }

    // The track bar shows its value in the percentage field; a typed value
    // moves the track bar, within 0..100.
    void opacity() {
        PageEditor e("[picture_1]\r\ntype=3\r\nopacity=150\r\n[picture_2]\r\ntype=3\r\nopacity=150\r\n");
        e.window->buildTrees();
        e.choose("picture_1");
        auto* bar = e.control<QSlider>("TrackBar1");
        QCOMPARE(bar->value(), 100);
        bar->setValue(40);
        QCOMPARE(e.control("e_opacity")->text(), QString("40"));
        QVERIFY(e.window->isDirty());
        e.type("e_opacity", "75");
        QCOMPARE(bar->value(), 75);
        e.type("e_opacity", "-3");
        QCOMPARE(bar->value(), 0);
        QCOMPARE(e.control("e_opacity")->text(), QString("0"));
        e.type("e_opacity", "abc");
        QCOMPARE(e.control("e_opacity")->text(), QString("0"));
        e.window->applyPage();
        QCOMPARE(e.value("picture_1", "opacity"), std::string("0"));

        // Untouched, a value the track bar cannot show is written as stored.
        e.choose("picture_2");
        e.window->applyPage();
        QCOMPARE(e.value("picture_2", "opacity"), std::string("150"));
    }

    // The chooser copies a picture from outside into the theme on yes and
    // then gives the size fields its size.
    void choosingThePicture() {
        PageEditor e("[picture_1]\r\ntype=3\r\n");
        writePng(e.outside() + "far.png", 30, 20);
        e.window->buildTrees();
        e.choose("picture_1");
        e.dialogs.fileAnswers = {QString::fromStdString(e.outside() + "far.png")};
        e.dialogs.yesNoAnswers = {true};
        e.control<QToolButton>("b_browse_pic")->click();
        QCOMPARE(e.control("e_pic")->text(), QString("far.png"));
        QVERIFY(kae::theme::fileExists(e.theme() + "far.png"));
        QCOMPARE(e.control("E_width")->text(), QString("30"));
        QCOMPARE(e.control("E_height")->text(), QString("20"));
        QCOMPARE(e.dialogs.asked.first(), QString("open: Graphic files | Graphic files (*.bmp *jpg *.jpeg *png)"));
        QVERIFY(e.window->isDirty());

        // A name typed in double quotes finds its file too.
        e.type("e_pic", "\"far.png\"");
        QVERIFY(e.control<kae::app::PicturePreview>("Image6")->hasPicture());
        e.type("e_pic", "gone.png");
        QVERIFY(!e.control<kae::app::PicturePreview>("Image6")->hasPicture());
        QCOMPARE(e.control("E_width")->text(), QString("30"));
    }

    // Loading and applying unchanged keeps every byte, also of values no
    // control shows and of the keys the page does not write.
    void loadThenApplyChangesNothing() {
        const std::string sections =
            "[picture_1]\r\ntype=3\r\nlocked=2\r\npicture=Missing.PNG\r\nopacity=-4\r\nx=-7\r\ny=8\r\n"
            "width=300\r\nheight=200\r\nfixed=3\r\nalign=5\r\npic eff=84\r\nunknown key=kept\r\n; a comment\r\n"
            "[text_1]\r\ntype=18\r\n";
        PageEditor e(sections);
        e.window->buildTrees();
        e.choose("picture_1");
        QCOMPARE(effectToggles(e), 20);
        e.window->applyPage();
        // (The apply stamps the theme version into a taskbar section after them.)
        std::string written = PageEditor::readAt(e.theme() + "desktop0.ini");
        QCOMPARE(QString::fromStdString(written.substr(0, written.find("[taskbar]"))),
                 QString::fromStdString("[desktop0]\r\ntype=0\r\n" + sections));
    }

    // Non-integer text in a position field stops the apply there: the keys
    // before it are written (an absent one no one changed stays absent), the
    // rest are not.
    void aPositionThatIsNoNumberStopsTheApply() {
        PageEditor e("[picture_1]\r\ntype=3\r\nfixed=1\r\n");
        e.window->buildTrees();
        e.choose("picture_1");
        e.type("e_pic", "new.png");
        e.type("E_width", "abc");
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked.last(), QString("error: 'abc' is not a valid integer value"));
        QCOMPARE(e.value("picture_1", "picture"), std::string("new.png"));
        QCOMPARE(e.value("picture_1", "y"), std::string("<absent>"));
        QCOMPARE(e.value("picture_1", "width"), std::string("<absent>"));
        QCOMPARE(e.value("picture_1", "fixed"), std::string("1"));
        QCOMPARE(e.value("picture_1", "pic eff"), std::string("<absent>"));
        QVERIFY(e.window->isDirty());
    }

    // "align" 48 sets full width and full height, which a picture does not
    // show: no Indents button, and the stored value stays until an anchor is chosen.
    void anchorsOnly() {
        PageEditor e("[picture_1]\r\ntype=3\r\nalign=48\r\n");
        e.window->buildTrees();
        e.choose("picture_1");
        QVERIFY(e.control<QWidget>("b_indents")->isHidden());
        QVERIFY(down(e, "bf1"));
        e.window->applyPage();
        QCOMPARE(e.value("picture_1", "align"), std::string("48"));
        e.control<QToolButton>("bf10")->click();
        e.window->applyPage();
        QCOMPARE(e.value("picture_1", "align"), std::string("3"));
    }

    // The sample theme holds what the page writes: applied unchanged, its
    // files stay as they are.
    void theSampleThemeStaysAsItIs() {
        PageEditor e("");
        const std::string desktop = PageEditor::readAt(KAE_SOURCE_DIR "/examples/sample/desktop0.ini");
        e.writeFile("desktop0.ini", desktop);
        e.writeFile("logo.png", PageEditor::readAt(KAE_SOURCE_DIR "/examples/sample/logo.png"));
        e.window->buildTrees();
        e.choose("picture_1");
        e.window->applyPage();
        QCOMPARE(QString::fromStdString(PageEditor::readAt(e.theme() + "desktop0.ini")),
                 QString::fromStdString(desktop));
    }

    // Every control can be reached with Tab and is named for a screen reader.
    void everyControlIsNamed() {
        PageEditor e("[picture_1]\r\ntype=3\r\n");
        e.window->buildTrees();
        e.choose("picture_1");
        QWidget* page = e.window->page("Picture");
        QCOMPARE(kae::test::unnamedControls(page), QStringList());
        // Tab from the first field of the page comes round to it through every control.
        QCOMPARE(kae::test::outsideTheFocusChain(page, e.control<QWidget>("E_left")), QStringList());
    }
};

QTEST_MAIN(PicturePageTest)
#include "test_picture_page.moc"
