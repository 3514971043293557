// The analog clock page through the real main window, offscreen: clocks
// loaded from their clock file and from the older keys, hands edited by
// control name, written back, imported, exported, previewed with a set time,
// and created from the New menu with the default face.

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>

#include "app/pages/aclock_page.h"
#include "app/preview_tick.h"
#include "app/widgets/colour_swatch.h"
#include "app/windows/picture_preview_window.h"
#include "core/formats/bmp.h"
#include "core/formats/png.h"
#include "core/formats/vclock.h"
#include "core/image/empty_picture.h"
#include "page_fixture.h"

using kae::Image;
using kae::Rgba;
using kae::app::AnalogClockPage;
using kae::formats::AnalogClockSettings;
using kae::test::PageEditor;

namespace {

AnalogClockPage* clockPage(const PageEditor& e) { return qobject_cast<AnalogClockPage*>(e.window->page("aclock")); }

// A face of 60 x 40 on magenta with a grey plate in its middle.
Image face(int w = 60, int h = 40) {
    Image image(w, h, kae::rgbaFromColorRef(kae::kKeyColorRef));
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) image.at(x, y) = {100, 110, 120, 255};
    return image;
}

// Hands and display that differ from every default.
AnalogClockSettings distinctClock() {
    AnalogClockSettings s;
    s.background = face();
    const int widths[3] = {4, 3, 2}, lengths[3] = {15, 18, 19}, tails[3] = {-5, 2, 3};
    for (int i = 0; i < 3; ++i) {
        kae::formats::HandSettings& h = s.hands[size_t(i)];
        h.width = widths[i];
        h.length = lengths[i];
        h.tail = tails[i];
        h.colour = uint32_t(0x102030 * (i + 1));
        h.centreX = 30 + i;
        h.centreY = 20 - i;
        h.show = i != 1;
    }
    s.format = "hh:mm:ss";
    s.showDigital = true;
    s.digitalX = 7;
    s.digitalY = 9;
    s.font = {"Arial", 11, 255, 1};
    s.topX = 3;
    s.topY = 4;
    return s;
}

std::string clockBytes(const AnalogClockSettings& s) {
    std::vector<uint8_t> bytes = kae::formats::writeVclock(s, 0);
    return {bytes.begin(), bytes.end()};
}

AnalogClockSettings readClock(const std::string& path) { return kae::formats::readClockFile(path).settings; }

QString field(const PageEditor& e, const char* name) { return e.control(name)->text(); }

void clickPart(const PageEditor& e, const char* name) { e.control<QToolButton>(name)->click(); }

// Writes the page back as leaving it does; false (the message shown) when the writer failed.
bool apply(const PageEditor& e) {
    e.window->setDirty(true);
    return e.window->applyIfDirty();
}

QDateTime at(int h, int m, int s) { return QDateTime(QDate(2024, 5, 31), QTime(h, m, s)); }

}  // namespace

class AnalogClockPageTest : public QObject {
    Q_OBJECT

private slots:
    void loadsTheClockFileAndThePlacementKeys() {
        PageEditor e("[aclock_1]\r\ntype=27\r\nx=12\r\ny=34\r\ntimezone=14\r\nalign=1100\r\nvisible=0\r\nlocked=1\r\n"
                     "width1=9\r\n");
        e.writeFile("aclock_1.vclock", clockBytes(distinctClock()));
        e.choose("aclock_1");
        QCOMPARE(e.window->activePage(), QString("aclock"));
        QVERIFY(!e.window->isDirty());
        QCOMPARE(field(e, "E_left"), QString("12"));
        QCOMPARE(field(e, "E_top"), QString("34"));
        QCOMPARE(field(e, "E_width"), QString("60"));  // the face's size
        QCOMPARE(e.control<QComboBox>("cb_timezone")->currentIndex(), 14);
        QVERIFY(!e.control<QCheckBox>("cb_aclock")->isChecked());
        QVERIFY(e.control<QCheckBox>("cb_lock")->isChecked());
        QCOMPARE(e.control<QComboBox>("cb4")->currentText(), QString("hh:mm:ss"));
        QVERIFY(e.control<QCheckBox>("cb_dd")->isChecked());
        QCOMPARE(field(e, "e_ddx"), QString("7"));
        QCOMPARE(field(e, "e_toppic_y"), QString("4"));

        // One hand at a time; the older key width1 is not read beside a clock file.
        struct Hand {
            const char* button;
            const char* width;
            const char* tail;
            const char* centreX;
            bool shown;
            bool hourRange;
        } const hands[] = {
            {"ac1", "4", "-5", "30", true, true},
            {"ac2", "3", "2", "31", false, false},
            {"ac3", "2", "3", "32", true, false},
        };
        for (const Hand& h : hands) {
            clickPart(e, h.button);
            QCOMPARE(field(e, "ea_width"), QString(h.width));
            QCOMPARE(field(e, "ea_tail"), QString(h.tail));
            QCOMPARE(field(e, "ea_x"), QString(h.centreX));
            QCOMPARE(e.control<QCheckBox>("Cb_show_ea")->isChecked(), h.shown);
            QCOMPARE(e.control<QWidget>("rg_12_24")->isVisibleTo(clockPage(e)), h.hourRange);
        }
        QVERIFY(!e.window->isDirty());  // showing hands is no edit
    }

    // A zone no item stands for shows none, keeps the local time in the
    // preview and is written back as stored until one is chosen.
    void anUnlistedZoneIsKept() {
        PageEditor e("[aclock_1]\r\ntype=27\r\ntimezone=31\r\n");
        e.writeFile("aclock_1.vclock", clockBytes(distinctClock()));
        e.window->previewTick().setClock([] { return at(8, 5, 0); }, [] { return 0; });
        e.choose("aclock_1");
        QCOMPARE(e.control<QComboBox>("cb_timezone")->currentIndex(), -1);
        QCOMPARE(clockPage(e)->shownTime(), QString("08:05:00"));
        QVERIFY(apply(e));
        QCOMPARE(e.value("aclock_1", "timezone"), std::string("31"));
        e.control<QComboBox>("cb_timezone")->setCurrentIndex(12);
        QVERIFY(apply(e));
        QCOMPARE(e.value("aclock_1", "timezone"), std::string("12"));
    }

    // Without a clock file the older keys describe the clock, on the drawn
    // face; the first apply writes a version-1 file with the mask derived
    // from the face's magenta.
    void loadsTheOlderKeysAndWritesAClockFileOnApply() {
        PageEditor e("[aclock_1]\r\ntype=27\r\nformat=\r\nwidth1=5\r\nlength2=33\r\ntail3=-4\r\ncolor1=255\r\n"
                     "show2=0\r\ncx=41\r\ncy=42\r\nddx=3\r\nshowdd=1\r\nfontname=Arial\r\nfontstyle=bolditalic\r\n");
        e.choose("aclock_1");
        QCOMPARE(e.control<QComboBox>("cb4")->currentText(), QString("hh:mm"));  // empty reads as the default
        QCOMPARE(field(e, "E_left"), QString("200"));
        QCOMPARE(field(e, "E_width"), QString("100"));  // the drawn face
        QCOMPARE(field(e, "ea_width"), QString("5"));
        QCOMPARE(field(e, "ea_x"), QString("41"));
        QCOMPARE(e.control<kae::app::ColourSwatch>("P_ea_color")->colour(), 255u);
        clickPart(e, "ac2");
        QCOMPARE(field(e, "ea_length"), QString("33"));
        QCOMPARE(field(e, "ea_y"), QString("42"));
        QVERIFY(!e.control<QCheckBox>("Cb_show_ea")->isChecked());
        QVERIFY(e.control<QCheckBox>("cb_dd")->isChecked());
        QCOMPARE(e.control<QLabel>("l_font_ac")->text(), QString("  Arial, 8, bold-italic"));

        QVERIFY(apply(e));
        AnalogClockSettings written = readClock(e.theme() + "aclock_1.vclock");
        QCOMPARE(written.hands[2].tail, -4);
        QCOMPARE(written.hands[1].centreX, 41);
        QCOMPARE(written.font.style, 3);
        QCOMPARE(written.background.width, 100);
        QCOMPARE(written.backgroundMask.at(0, 0), (Rgba{255, 255, 255, 255}));   // magenta corner: clear
        QCOMPARE(written.backgroundMask.at(50, 50), (Rgba{0, 0, 0, 255}));       // the disc: opaque
        QCOMPARE(written.background.at(50, 50), (Rgba{0xc0, 0xc0, 0xc0, 255}));
    }

    // The older form's background is the bitmap named after the section.
    void olderClocksTakeTheirBitmap() {
        PageEditor e("[aclock_2]\r\ntype=27\r\n");
        std::vector<uint8_t> bmp = kae::formats::encodeBmp(face(30, 20));
        e.writeFile("aclock_2.bmp", std::string(bmp.begin(), bmp.end()));
        e.choose("aclock_2");
        QCOMPARE(field(e, "E_width"), QString("30"));
        QCOMPARE(field(e, "E_height"), QString("20"));
    }

    // Apply writes the clock file, then the keys in their order.
    void applyWritesTheClockFileThenTheKeysInOrder() {
        PageEditor e("[aclock_1]\r\ntype=27\r\nx=1\r\n");
        e.writeFile("aclock_1.vclock", clockBytes(distinctClock()));
        e.choose("aclock_1");
        e.window->page(e.window->activePage())->writeAbsentKeys();
        e.type("E_left", "70");
        e.control<QComboBox>("cb_timezone")->setCurrentIndex(3);
        QVERIFY(e.window->isDirty());
        QVERIFY(apply(e));
        QCOMPARE(e.keyLines("aclock_1"), (QStringList{"type=27", "x=70", "y=100", "format=hh:mm:ss", "locked=0",
                                                       "timezone=3", "align=1", "visible=1"}));
        QCOMPARE(e.readAt(e.theme() + "aclock_1.vclock"), clockBytes(distinctClock()));  // unchanged clock, same bytes

        // A position that is no integer stops after the clock file and "type".
        e.choose("aclock_1");
        e.type("ea_width", "7");
        e.type("E_top", "abc");
        QVERIFY(!apply(e));
        QVERIFY(e.dialogs.asked.last().contains("'abc' is not a valid integer value"));
        QCOMPARE(readClock(e.theme() + "aclock_1.vclock").hands[0].width, 7);
        QCOMPARE(e.value("aclock_1", "y"), std::string("100"));
    }

    // One Undo takes back the clock file and the keys of an apply together.
    void undoTakesBackTheClockFileAndTheKeys() {
        PageEditor e("[aclock_1]\r\ntype=27\r\nx=1\r\n");
        e.writeFile("aclock_1.vclock", clockBytes(distinctClock()));
        e.choose("aclock_1");
        e.type("E_left", "9");
        e.type("ea_width", "11");
        QVERIFY(apply(e));
        QCOMPARE(readClock(e.theme() + "aclock_1.vclock").hands[0].width, 11);
        e.window->undoStep();
        QCOMPARE(e.readAt(e.theme() + "aclock_1.vclock"), clockBytes(distinctClock()));
        QCOMPARE(e.value("aclock_1", "x"), std::string("1"));
    }

    // A field the clock file cannot hold (no integer, or a position below 0,
    // which the file stores unsigned) stops the apply before anything is written.
    void aFieldTheClockFileCannotHoldWritesNothing() {
        struct Case {
            const char* field;
            const char* text;
            const char* message;
        } const cases[] = {
            {"ea_length", "long", "'long' is not a valid integer value"},
            {"ea_x", "4x", "'4x' is not a valid integer value"},
            {"e_ddx", "-3", "does not fit the clock file"},
            {"e_toppic_y", "", "'' is not a valid integer value"},
        };
        for (const Case& c : cases) {
            PageEditor e("[aclock_1]\r\ntype=27\r\nx=5\r\n");
            e.writeFile("aclock_1.vclock", clockBytes(distinctClock()));
            e.choose("aclock_1");
            e.type("E_left", "6");
            if (QString(c.field).startsWith("e_ddx")) clickPart(e, "ac6");
            if (QString(c.field).startsWith("e_toppic")) clickPart(e, "ac5");
            e.type(c.field, c.text);
            QVERIFY(!apply(e));
            QVERIFY2(e.dialogs.asked.last().contains(c.message), qPrintable(e.dialogs.asked.last()));
            QCOMPARE(e.readAt(e.theme() + "aclock_1.vclock"), clockBytes(distinctClock()));
            QCOMPARE(e.value("aclock_1", "x"), std::string("5"));
        }
    }

    // A hand field is stored into its hand when it is left, and each hand
    // keeps its own values across the part buttons.
    void handFieldsAreStoredOnLeaving() {
        PageEditor e("[aclock_1]\r\ntype=27\r\n");
        e.writeFile("aclock_1.vclock", clockBytes(distinctClock()));
        e.choose("aclock_1");
        e.type("ea_width", "9");
        QCOMPARE(clockPage(e)->held().hands[0].width, 9);  // stored on leaving the field
        clickPart(e, "ac2");
        e.type("ea_tail", "-7");
        clickPart(e, "ac3");
        e.control<QCheckBox>("Cb_show_ea")->setChecked(false);  // stored at once
        clickPart(e, "ac1");
        QCOMPARE(field(e, "ea_width"), QString("9"));
        clickPart(e, "ac2");
        QCOMPARE(field(e, "ea_tail"), QString("-7"));
        QVERIFY(e.window->isDirty());
        QVERIFY(apply(e));
        AnalogClockSettings written = readClock(e.theme() + "aclock_1.vclock");
        QCOMPARE(written.hands[0].width, 9);
        QCOMPARE(written.hands[1].tail, -7);
        QVERIFY(!written.hands[2].show);
    }

    // The Picture tab draws a hand by its picture only when it has one; the
    // picture comes from the Picture Preview window.
    void handPicturesComeFromThePictureWindow() {
        PageEditor e("[aclock_1]\r\ntype=27\r\n");
        e.writeFile("aclock_1.vclock", clockBytes(distinctClock()));
        Image hand(4, 12, Rgba{10, 20, 30, 200});
        std::vector<uint8_t> png = kae::formats::encodePng(hand);
        PageEditor::writeAt(e.outside() + "hand.png", png);
        e.choose("aclock_1");
        auto* tabs = e.control<QTabWidget>("PageControl2");
        tabs->setCurrentIndex(1);
        QVERIFY(!clockPage(e)->held().hands[0].usesPicture);  // no picture: still a line
        e.control<QToolButton>("b_hand")->click();
        kae::app::PicturePreviewWindow& w = clockPage(e)->pictureWindow();
        QVERIFY(w.isVisible());
        QCOMPARE(w.mode(), kae::app::PreviewMode::HandPicture);
        e.dialogs.fileAnswers = {QString::fromStdString(e.outside() + "hand.png")};
        w.openPicture();
        w.pressOk();
        QVERIFY(clockPage(e)->held().hands[0].usesPicture);
        QCOMPARE(e.control<QLabel>("l_hand")->text(), QString("  Picture 4x12"));
        QVERIFY(apply(e));
        AnalogClockSettings written = readClock(e.theme() + "aclock_1.vclock");
        QVERIFY(written.hands[0].usesPicture);
        QCOMPARE(written.hands[0].picture.height, 12);
        QVERIFY(!written.hands[1].usesPicture);
    }

    // Each part opens the picture window in its mode; the picture taken there
    // is shown by its size and written into the clock file.
    void partsTakeTheirPicturesFromTheWindow() {
        struct Case {
            const char* part;
            const char* button;
            kae::app::PreviewMode mode;
            const char* file;
            Image picture;
            const char* label;
            const char* labelText;
        } const cases[] = {
            {"ac6", "b_dd_open", kae::app::PreviewMode::DigitsPicture, "strip.bmp", Image(26, 3, Rgba{9, 8, 7, 255}),
             "l_dd", "  Picture 26x3"},
            {"ac5", "b_back_open", kae::app::PreviewMode::TopPicture, "top.png", Image(5, 6, Rgba{1, 2, 3, 90}),
             "l_back", "  Picture 5x6"},
            {"ac4", "b_back_open", kae::app::PreviewMode::Background, "face.png", Image(8, 8, Rgba{4, 5, 6, 55}),
             "l_back", "  Picture 8x8"},
        };
        for (const Case& c : cases) {
            PageEditor e("[aclock_1]\r\ntype=27\r\n");
            e.writeFile("aclock_1.vclock", clockBytes(distinctClock()));
            const bool bmp = c.mode == kae::app::PreviewMode::DigitsPicture;
            PageEditor::writeAt(e.outside() + c.file,
                                bmp ? kae::formats::encodeBmp(c.picture) : kae::formats::encodePng(c.picture));
            e.choose("aclock_1");
            clickPart(e, c.part);
            e.control<QToolButton>(c.button)->click();
            kae::app::PicturePreviewWindow& w = clockPage(e)->pictureWindow();
            QCOMPARE(w.mode(), c.mode);
            e.dialogs.fileAnswers = {QString::fromStdString(e.outside() + c.file)};
            w.openPicture();
            w.pressOk();
            QVERIFY(e.window->isDirty());
            QCOMPARE(e.control<QLabel>(c.label)->text(), QString(c.labelText));
            if (bmp) e.control<QTabWidget>("PageControl3")->setCurrentIndex(1);
            QVERIFY(apply(e));
            AnalogClockSettings written = readClock(e.theme() + "aclock_1.vclock");
            switch (c.mode) {
                case kae::app::PreviewMode::DigitsPicture:
                    QCOMPARE(written.digitsPicture.width, 26);
                    QVERIFY(written.digitalUsesPicture);
                    break;
                case kae::app::PreviewMode::TopPicture:
                    QCOMPARE(written.topPicture.pixels, c.picture.pixels);
                    QCOMPARE(written.background.width, 60);
                    break;
                default:
                    QCOMPARE(written.background.width, 8);
                    QCOMPARE(written.backgroundMask.at(3, 3).b, uint8_t(255 - 55));
                    QCOMPARE(field(e, "E_width"), QString("8"));
                    break;
            }
        }
    }

    // The hour range is offered with the hour hand only and written as the 24-hour flag.
    void theHourRangeIsWrittenWithTheClock() {
        PageEditor e("[aclock_1]\r\ntype=27\r\n");
        e.writeFile("aclock_1.vclock", clockBytes(distinctClock()));
        e.choose("aclock_1");
        QVERIFY(e.control<QRadioButton>("rg_12_24_0")->isChecked());
        e.control<QRadioButton>("rg_12_24_1")->setChecked(true);
        QVERIFY(e.window->isDirty());
        clickPart(e, "ac2");
        QVERIFY(!e.control<QWidget>("rg_12_24")->isVisibleTo(clockPage(e)));
        QVERIFY(apply(e));
        QVERIFY(readClock(e.theme() + "aclock_1.vclock").use24Hour);
    }

    // Deleting the background in the window and pressing Ok leaves the top picture.
    void theBackgroundWindowChangesOnlyTheBackground() {
        PageEditor e("[aclock_1]\r\ntype=27\r\n");
        AnalogClockSettings s = distinctClock();
        s.topPicture = Image(5, 5, Rgba{1, 2, 3, 128});
        e.writeFile("aclock_1.vclock", clockBytes(s));
        e.choose("aclock_1");
        clickPart(e, "ac4");
        QCOMPARE(e.control<QLabel>("l_back")->text(), QString("  Picture 60x40"));
        e.control<QToolButton>("b_back_open")->click();
        kae::app::PicturePreviewWindow& w = clockPage(e)->pictureWindow();
        QCOMPARE(w.mode(), kae::app::PreviewMode::Background);
        w.deletePicture();
        w.pressOk();
        QCOMPARE(e.control<QLabel>("l_back")->text(), QString("  No Picture"));
        QVERIFY(apply(e));
        AnalogClockSettings written = readClock(e.theme() + "aclock_1.vclock");
        QCOMPARE(written.background.width, 1);
        QCOMPARE(written.topPicture.width, 5);
    }

    void importTakesAClockFileAndKeepsThePlacement() {
        PageEditor e("[aclock_1]\r\ntype=27\r\nx=11\r\n");
        AnalogClockSettings imported = distinctClock();
        imported.hands[0].width = 6;
        PageEditor::writeAt(e.outside() + "other.vclock", clockBytes(imported));
        std::string tooNew = clockBytes(imported);
        tooNew[0] = 2;
        PageEditor::writeAt(e.outside() + "new.vclock", tooNew);
        e.choose("aclock_1");

        e.dialogs.fileAnswers = {QString::fromStdString(e.outside() + "new.vclock")};
        e.control<QToolButton>("b_open_cl")->click();
        QVERIFY(e.dialogs.asked.last().startsWith("error: "));
        QVERIFY(!e.window->isDirty());
        QCOMPARE(field(e, "ea_width"), QString("2"));  // the older keys' default stays

        e.dialogs.fileAnswers = {QString::fromStdString(e.outside() + "other.vclock")};
        e.control<QToolButton>("b_open_cl")->click();
        QVERIFY(e.dialogs.asked.contains("open: Open picture | Import Analog Clock (*.vclock)"));
        QVERIFY(e.window->isDirty());
        QCOMPARE(field(e, "ea_width"), QString("6"));
        QCOMPARE(field(e, "E_left"), QString("11"));
        QVERIFY(apply(e));
        QCOMPARE(e.readAt(e.theme() + "aclock_1.vclock"), clockBytes(imported));
    }

    void exportProposesAFreeNameAndAsksBeforeReplacing() {
        PageEditor e("[aclock_1]\r\ntype=27\r\n");
        e.writeFile("aclock_1.vclock", clockBytes(distinctClock()));
        e.writeFile("AnalogClock.vclock", "taken");
        e.choose("aclock_1");
        e.dialogs.fileAnswers = {QString::fromStdString(e.outside() + "mine")};
        e.control<QToolButton>("b_clocksave")->click();
        QCOMPARE(e.dialogs.proposedPaths.last(), QString::fromStdString(e.theme() + "AnalogClock1"));
        QCOMPARE(e.dialogs.asked.last(), QString("save: Save Analog Clock | Save Analog Clock (*.vclock)"));
        QCOMPARE(e.readAt(e.outside() + "mine.vclock"), clockBytes(distinctClock()));

        e.dialogs.fileAnswers = {QString::fromStdString(e.theme() + "AnalogClock.vclock")};
        e.dialogs.yesNoAnswers = {false};
        e.control<QToolButton>("b_clocksave")->click();
        QVERIFY(e.dialogs.asked.last().startsWith("question: " + QString::fromStdString(e.theme()) + "AnalogClock.vclock"));
        QCOMPARE(e.readAt(e.theme() + "AnalogClock.vclock"), std::string("taken"));
    }

    // The preview follows the tick's time in the clock's zone.
    void thePreviewFollowsTheTick() {
        PageEditor e("[aclock_1]\r\ntype=27\r\ntimezone=14\r\n");
        e.writeFile("aclock_1.vclock", clockBytes(distinctClock()));
        QDateTime now = at(3, 0, 0);
        e.window->previewTick().setClock([&] { return now; }, [] { return 60; });
        e.choose("aclock_1");
        QVERIFY(e.window->previewTick().running());
        // GMT+2:00 seen from a local standard time of GMT+1:00.
        QCOMPARE(clockPage(e)->shownTime(), QString("04:00:00"));
        QCOMPARE(e.control<QLabel>("L_clock")->text(), QString("04:00:00"));
        QVERIFY(e.control<QLabel>("L_clock")->isVisibleTo(clockPage(e)));
        const QImage atThree = clockPage(e)->frame();
        now = at(9, 30, 15);
        e.window->previewTick().fire();
        QCOMPARE(clockPage(e)->shownTime(), QString("10:30:15"));
        QCOMPARE(clockPage(e)->frame().size(), QSize(60, 40));
        QVERIFY(clockPage(e)->frame() != atThree);  // the hands moved
        QVERIFY(!e.window->isDirty());  // drawing is no edit

        // Edits show at the next tick: in the local zone at 3:00 the hour
        // hand (width 4, length 15 from 30, 20) points right.
        e.control<QComboBox>("cb_timezone")->setCurrentIndex(0);
        now = at(3, 0, 0);
        e.window->previewTick().fire();
        QCOMPARE(clockPage(e)->shownTime(), QString("03:00:00"));
        QCOMPARE(clockPage(e)->frame().pixelColor(42, 20), QColor(0x30, 0x20, 0x10));
        QCOMPARE(clockPage(e)->frame().pixelColor(42, 10), QColor(100, 110, 120));
        // Turned off, the digital display shows no label.
        e.control<QCheckBox>("cb_dd")->setChecked(false);
        e.window->previewTick().fire();
        QVERIFY(!e.control<QLabel>("L_clock")->isVisibleTo(clockPage(e)));
    }

    // A clock file that cannot be read is reported (a later version only
    // falls back to the older keys) and never replaced by an apply.
    void anUnreadableClockFileIsKept() {
        struct Case {
            const char* name;
            std::string bytes;
            bool reported;
        } const cases[] = {
            {"later version", std::string(1, '\x02') + clockBytes(distinctClock()).substr(1), false},
            {"damaged", clockBytes(distinctClock()).substr(0, 300), true},
        };
        for (const Case& c : cases) {
            PageEditor e("[aclock_1]\r\ntype=27\r\nwidth1=8\r\n");
            e.writeFile("aclock_1.vclock", c.bytes);
            e.choose("aclock_1");
            QCOMPARE(field(e, "ea_width"), QString("8"));  // the older keys
            QCOMPARE(e.dialogs.asked.filter("error: ").size() > 0, c.reported);
            e.type("E_left", "3");
            QVERIFY(apply(e));
            QCOMPARE(e.value("aclock_1", "x"), std::string("3"));
            QVERIFY2(e.readAt(e.theme() + "aclock_1.vclock") == c.bytes, c.name);
        }
    }

    // A section name with a folder separator would name a clock file outside
    // the theme: it is neither read nor written, and the apply says why.
    void aClockFileOutsideTheThemeIsRefused() {
        PageEditor e("[../outside]\r\ntype=27\r\nx=4\r\n");
        const std::string outside = e.theme() + "../outside.vclock";
        PageEditor::writeAt(outside, clockBytes(distinctClock()));
        e.choose("../outside");
        QVERIFY(e.dialogs.asked.last().contains("outside the theme folder"));
        QCOMPARE(field(e, "ea_width"), QString("2"));  // the older keys, not the file
        e.type("E_left", "5");
        QVERIFY(!apply(e));
        QVERIFY(e.dialogs.asked.last().contains("outside the theme folder"));
        QCOMPARE(e.readAt(outside), clockBytes(distinctClock()));
        QCOMPARE(e.value("../outside", "x"), std::string("4"));
    }

    // Copy and paste give the copy its own face file; deleting a clock deletes its face.
    void copyPasteAndDeleteCarryTheFaceFile() {
        PageEditor e("[aclock_1]\r\ntype=27\r\n");
        e.writeFile("aclock_1.vclock", clockBytes(distinctClock()));
        e.window->buildTrees();
        e.choose("aclock_1");
        e.window->copyObject();
        e.window->pasteObject();
        QCOMPARE(e.state.currentSection, std::string("aclock_1_1"));
        QCOMPARE(e.window->activePage(), QString("aclock"));
        QCOMPARE(e.readAt(e.theme() + "aclock_1_1.vclock"), clockBytes(distinctClock()));
        QCOMPARE(field(e, "ea_width"), QString("4"));

        e.dialogs.yesNoAnswers = {true};
        e.window->deleteObject();
        QVERIFY(!std::filesystem::exists(e.theme() + "aclock_1_1.vclock"));
        QCOMPARE(e.value("aclock_1_1", "type"), std::string("<absent>"));
        QVERIFY(std::filesystem::exists(e.theme() + "aclock_1.vclock"));
    }

    // New analog clocks are aclock_1, aclock_2, ... each with its own copy
    // of the editor's default face.
    void creatingAClockCopiesTheDefaultFace() {
        PageEditor e("[button_1]\r\ntype=1\r\n");
        const std::string program = e.outside() + "program/";
        std::filesystem::create_directories(program + "objects/clocks");
        AnalogClockSettings defaults = distinctClock();
        PageEditor::writeAt(program + "objects/clocks/default.vclock", clockBytes(defaults));
        e.state.programPath = program;
        e.state.overlayPath = program;
        for (const char* name : {"aclock_1", "aclock_2"}) {
            e.window->findChild<QAction*>("n_aclock")->trigger();
            QCOMPARE(e.window->activePage(), QString("aclock"));
            QCOMPARE(e.state.currentSection, std::string(name));
            QCOMPARE(e.value(name, "type"), std::string("27"));
            QCOMPARE(e.readAt(e.theme() + name + ".vclock"), clockBytes(defaults));
            QCOMPARE(field(e, "ea_width"), QString("4"));
            QVERIFY(e.window->previewTick().running());
            QVERIFY(!e.window->isDirty());
        }
    }

    // The editor's own default face, as installed.
    void theInstalledDefaultFaceIsTheNewClocksFace() {
        PageEditor e("");
        e.window->findChild<QAction*>("n_aclock")->trigger();
        QCOMPARE(e.state.currentSection, std::string("aclock_1"));
        const std::string installed = PageEditor::readAt(KAE_SOURCE_DIR "/data/objects/clocks/default.vclock");
        QVERIFY(!installed.empty());
        QCOMPARE(e.readAt(e.theme() + "aclock_1.vclock"), installed);
        QCOMPARE(e.keyLines("aclock_1"), (QStringList{"type=27", "x=200", "y=100", "format=" +
                                                          QString::fromStdString(readClock(KAE_SOURCE_DIR "/data/objects/clocks/default.vclock").format),
                                                      "locked=0", "timezone=0", "align=1", "visible=1"}));
    }
};

QTEST_MAIN(AnalogClockPageTest)
#include "test_aclock_page.moc"
