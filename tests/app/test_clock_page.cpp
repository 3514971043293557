// The digital clock page through the real main window, offscreen: the clock
// loaded from the theme-wide tree with a fixed clock injected into the
// preview tick, its day scripts shown and saved, its picture commands, and
// the section written back.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>

#include "app/pages/clock_page.h"
#include "app/preview_tick.h"
#include "core/formats/bmp.h"
#include "core/image/empty_picture.h"
#include "core/theme/digital_clock.h"
#include "core/files/theme_folder.h"
#include "core/ini/registry.h"
#include "page_fixture.h"
#include "support/picture_builder.h"

using kae::Image;
using kae::Rgba;
using kae::test::PageEditor;

namespace {

kae::app::ClockPage* clockPage(const PageEditor& e) {
    return qobject_cast<kae::app::ClockPage*>(e.window->page("clock"));
}

// The system's clock fixed at 21 December 2026, 10:00:00, two hours east of Greenwich.
void fixClock(PageEditor& e, QTime at = QTime(10, 0, 0), int offsetMinutes = 120) {
    e.window->previewTick().setClock([at] { return QDateTime(QDate(2026, 12, 21), at, Qt::UTC); },
                                     [offsetMinutes] { return offsetMinutes; });
}

void chooseClock(PageEditor& e) {
    e.control<QToolButton>("b_themetree")->click();
    e.choose("Clock");
}

bool checked(const PageEditor& e, const char* name) { return e.control<QAbstractButton>(name)->isChecked(); }
QString text(const PageEditor& e, const char* name) { return e.control(name)->text(); }
QString shownTime(const PageEditor& e) { return e.control<QLabel>("L_clock")->text(); }

// Types a command into the script field; it is saved only when the field is left.
void typeScript(PageEditor& e, const QString& command) {
    auto* field = e.control("e_gclockscript");
    field->setFocus();
    field->selectAll();
    if (command.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
    else QTest::keyClicks(field, command);
}

// Sets a time field as its spin buttons do.
void setTime(PageEditor& e, const char* field, int value) { e.control(field)->setText(QString::number(value)); }

std::string dayScripts(const PageEditor& e) { return PageEditor::readAt(e.theme() + "dayscripts.txt"); }

Image checkerPicture() {
    Image picture(5, 3, {10, 20, 30, 255});
    picture.pixels[0] = {255, 0, 0, 255};
    picture.pixels[7] = {0, 255, 0, 255};
    picture.pixels[14] = {0, 0, 255, 255};
    return picture;
}

uint16_t bitsPerPixel(const std::string& bmp) { return uint16_t(uint8_t(bmp[28]) | uint8_t(bmp[29]) << 8); }

const char* const kFullClock =
    "[clock]\r\ntype=13\r\nx=40a\r\ny=-7\r\nlocked=1\r\nalign=1100\r\nenablescripts=1\r\nontop=0\r\n"
    "format=hh:mm:ss\r\nfontname=Tahoma\r\nfontsize=11\r\nfontcolor=255\r\nfontstyle=bold\r\ntimezone=14\r\n"
    "visible=0\r\nmine=kept\r\n";

}  // namespace

class ClockPageTest : public QObject {
    Q_OBJECT

private slots:
    // A theme without a clock section: the defaults, the clock ticking.
    void defaultsWithoutAClockSection() {
        PageEditor e("");
        fixClock(e);
        chooseClock(e);
        QCOMPARE(e.window->activePage(), QString("clock"));
        QCOMPARE(e.state.currentSection, std::string("clock"));
        QCOMPARE(e.state.ownerFile, std::string("desktop0"));
        QCOMPARE(e.state.currentElement, std::string("clock"));
        QCOMPARE(e.control<QLabel>("l_header")->text(), QString("   Clock"));
        QCOMPARE(text(e, "E_left"), QString("200"));
        QCOMPARE(text(e, "E_top"), QString("0"));
        QCOMPARE(e.control<QComboBox>("cb_clock")->currentText(), QString("hh:mm"));
        QVERIFY(checked(e, "cb_showclock") && checked(e, "cb_clock_ontop"));
        QVERIFY(!checked(e, "cb_gclockscript") && !checked(e, "cb_lock"));
        QCOMPARE(e.control<QComboBox>("cb_globaltimezone")->currentIndex(), 0);
        QCOMPARE(e.control<QLabel>("l_font_clock")->text(), QString("  MS Sans Serif, 8, normal"));
        QVERIFY(kae::graphics::isEmptyPicture(clockPage(e)->background()));
        QCOMPARE(shownTime(e), QString("10:00"));
        QVERIFY(e.window->previewTick().running());
        // No full width, full height or Indents; the size is shown, not edited.
        for (const char* hidden : {"bf10000", "bf100000", "b_indents"}) QVERIFY(e.control<QWidget>(hidden)->isHidden());
        QVERIFY(!e.control("E_width")->isEnabled() && !e.control("E_height")->isEnabled());
        // Without a picture the clock is drawn 120 x 24, and says so.
        QCOMPARE(text(e, "E_width") + " x " + text(e, "E_height"), QString("120 x 24"));
        QVERIFY(!e.window->isDirty());
        QVERIFY(e.dialogs.asked.isEmpty());
    }

    // The preview stands on the preview colour of the settings, from the load and as it is chosen.
    void thePreviewTakesThePreviewColour() {
        PageEditor e("");
        kae::ini::Registry registry(qEnvironmentVariable("VARNISK_REGISTRY").toStdString());
        registry.writeInteger("preview_color", 0x00ff00);  // green, as 0x00BBGGRR
        registry.flush();
        chooseClock(e);
        auto* area = e.control<QWidget>("P_clock");
        auto background = [&] { return area->grab().toImage().pixelColor(area->width() - 6, area->height() / 2); };
        QCOMPARE(background(), QColor(0, 255, 0));
        clockPage(e)->showPreviewColour(0x0000ff);  // as the program page tells every page
        QCOMPARE(background(), QColor(255, 0, 0));
    }

    // Every key in its order, the size fields not among them, unknown keys kept.
    void keysAreWrittenInOrder() {
        PageEditor e(kFullClock);
        fixClock(e);
        chooseClock(e);
        QCOMPARE(text(e, "E_left"), QString("40a"));  // the clock's position need not be a number
        QVERIFY(checked(e, "bf100") && checked(e, "bf1000") && !checked(e, "bf1"));
        QCOMPARE(e.control<QComboBox>("cb_globaltimezone")->currentIndex(), 14);
        QCOMPARE(e.control<QLabel>("l_font_clock")->text(), QString("  Tahoma, 11, bold"));
        e.control<QCheckBox>("cb_showclock")->click();
        QVERIFY(e.window->isDirty());
        e.window->pressRedraw();
        QCOMPARE(e.keyLines("clock"),
                 QStringList({"type=13", "x=40a", "y=-7", "locked=1", "align=1100", "enablescripts=1", "ontop=0",
                              "format=hh:mm:ss", "fontname=Tahoma", "fontsize=11", "fontcolor=255", "fontstyle=bold",
                              "timezone=14", "visible=1", "mine=kept"}));
        QVERIFY(e.state.themeWideChanged);
        QVERIFY(!e.window->previewTick().running());  // an apply stops the tick until the next load
        // No picture: an empty file.
        QVERIFY(kae::theme::fileExists(e.theme() + "t_clock1.bmp"));
        QCOMPARE(PageEditor::readAt(e.theme() + "t_clock1.bmp"), std::string());
    }

    // Only the anchors count: full width and full height are dropped from the stored align.
    void alignKeepsOnlyTheAnchors() {
        PageEditor e("[clock]\r\nalign=110011\r\n");
        chooseClock(e);
        QVERIFY(checked(e, "bf1") && checked(e, "bf10") && !checked(e, "bf100"));
        e.control<QToolButton>("bf1000")->click();
        e.window->pressRedraw();
        QCOMPARE(e.value("clock", "align"), std::string("1011"));
    }

    // The day-script section of a time, from what the two fields show.
    void dayScriptSectionsOfTimes() {
        PageEditor e("");
        e.writeFile("dayscripts.txt", "[0507]\r\nscript=early\r\n[2300]\r\nscript=late\r\n[0000]\r\nscript=midnight\r\n");
        chooseClock(e);
        QCOMPARE(text(e, "e_gclockscript"), QString("midnight"));  // 0:00 at first
        struct Case {
            int hour, minute;
            const char* section;
            const char* script;
        } const cases[] = {{5, 7, "0507", "early"}, {23, 0, "2300", "late"}, {12, 0, "1200", ""}};
        for (const Case& c : cases) {
            setTime(e, "e_gclockh", c.hour);
            setTime(e, "e_gclockm", c.minute);
            QCOMPARE(clockPage(e)->shownScriptSection(), std::string(c.section));
            QCOMPARE(text(e, "e_gclockscript"), QString(c.script));
        }
        // The spin buttons and the arrow keys stay within the day.
        e.control<QToolButton>("UpDown2_up")->click();
        QCOMPARE(text(e, "e_gclockh"), QString("13"));
        setTime(e, "e_gclockh", 23);
        QTest::keyClick(e.control("e_gclockh"), Qt::Key_Up);
        QCOMPARE(text(e, "e_gclockh"), QString("23"));
        setTime(e, "e_gclockm", 0);
        e.control<QToolButton>("UpDown3_down")->click();
        QCOMPARE(text(e, "e_gclockm"), QString("0"));
        // Typed times stay within the day too.
        e.type("e_gclockh", "24");
        e.type("e_gclockm", "60");
        QCOMPARE(text(e, "e_gclockh") + ":" + text(e, "e_gclockm"), QString("2:6"));
    }

    // A command typed for 8:30 is saved there when the minute becomes 31,
    // which then shows its own script; nothing waits for an apply.
    void changingTheTimeSavesTheScriptShownBefore() {
        PageEditor e("");
        e.writeFile("dayscripts.txt", "[0831]\r\nscript=other\r\n");
        chooseClock(e);
        setTime(e, "e_gclockh", 8);
        setTime(e, "e_gclockm", 30);
        typeScript(e, "run \"a b\"&showdesktop");
        setTime(e, "e_gclockm", 31);
        QCOMPARE(e.value("0830", "script", "dayscripts.txt"), std::string("run \"a b\"&showdesktop"));  // as typed
        QCOMPARE(text(e, "e_gclockscript"), QString("other"));
        QCOMPARE(e.value("0831", "script", "dayscripts.txt"), std::string("other"));
        QCOMPARE(e.value("clock", "type"), std::string("<absent>"));  // the page itself is not written
        QVERIFY(e.dialogs.asked.isEmpty());
        // The save is a step of its own that Undo puts back.
        auto* undo = e.control<QToolButton>("b_undo");
        QCOMPARE(undo->toolTip(), QString("Undo: day script 0830 in dayscripts.txt"));
        e.dialogs.yesNoAnswers = {true};
        undo->click();
        QCOMPARE(dayScripts(e), std::string("[0831]\r\nscript=other\r\n"));
    }

    // Leaving the field saves; an emptied command removes its section, and
    // emptying a time that has none writes nothing.
    void leavingTheFieldSavesAndEmptyErases() {
        PageEditor e("");
        e.writeFile("dayscripts.txt", "[0000]\r\nscript=old\r\n[0700]\r\nscript=keep\r\n");
        chooseClock(e);
        typeScript(e, "new");
        e.control("E_top")->setFocus();
        QCOMPARE(e.value("0000", "script", "dayscripts.txt"), std::string("new"));
        typeScript(e, "");
        e.control("E_top")->setFocus();
        QCOMPARE(dayScripts(e), std::string("[0700]\r\nscript=keep\r\n"));
        // Written back while the field still has the focus: the script is saved as well.
        typeScript(e, "late");
        e.window->pressRedraw();
        QCOMPARE(e.value("0000", "script", "dayscripts.txt"), std::string("late"));
        e.writeFile("dayscripts.txt", "");
        setTime(e, "e_gclockm", 5);
        typeScript(e, "x");
        typeScript(e, "");
        e.control("E_top")->setFocus();
        QCOMPARE(dayScripts(e), std::string());
    }

    // A day-script file that cannot be read or written is said, each time, and nothing else happens.
    void anUnreadableDayScriptFileIsSaid() {
        PageEditor e("");
        std::filesystem::create_directory(e.theme() + "dayscripts.txt");
        chooseClock(e);
        QCOMPARE(e.dialogs.asked.size(), 1);
        setTime(e, "e_gclockh", 3);
        QCOMPARE(e.dialogs.asked.size(), 2);
        typeScript(e, "quit");
        e.control("E_top")->setFocus();
        QCOMPARE(e.dialogs.asked.size(), 3);
        for (const QString& said : e.dialogs.asked) QVERIFY2(said.startsWith("error: "), qPrintable(said));
        QCOMPARE(text(e, "e_gclockscript"), QString("quit"));  // still there to be saved
        QVERIFY(std::filesystem::is_directory(e.theme() + "dayscripts.txt"));
    }

    // A command from the menu or the Script window is saved like a typed one.
    void insertedCommandsAreSaved() {
        PageEditor e("");
        chooseClock(e);
        e.control<QToolButton>("b_gclock")->click();
        QWidget* menu = e.window->findChild<QWidget*>("CommandMenu");
        QVERIFY(menu && menu->isVisible());
        for (QAction* a : menu->actions())
            if (a->text() == "Show desktop") a->trigger();
        menu->close();
        QCOMPARE(text(e, "e_gclockscript"), QString("showdesktop"));
        setTime(e, "e_gclockh", 6);
        QCOMPARE(e.value("0000", "script", "dayscripts.txt"), std::string("showdesktop"));

        e.control<QToolButton>("b_gclockscript")->click();
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "ScriptWindow") window = w;
        QVERIFY(window && window->isVisible());
        window->findChild<QPlainTextEdit*>("Memo1")->setPlainText("quit\nshowdesktop");
        window->findChild<QPushButton*>("b_scriptok")->click();
        QCOMPARE(text(e, "e_gclockscript"), QString("quit&showdesktop"));
        setTime(e, "e_gclockh", 7);
        QCOMPARE(e.value("0600", "script", "dayscripts.txt"), std::string("quit&showdesktop"));
    }

    // GMT+2 on a system two hours east shows the local time, GMT two hours
    // less; the label follows every tick, centred over the picture.
    void theTickShowsTheZonesTime() {
        PageEditor e("[clock]\r\ntimezone=14\r\nformat=hh:mm:ss\r\n");
        PageEditor::writeAt(e.theme() + "t_clock1.bmp", kae::formats::encodeBmp(Image(101, 31, {0, 0, 0, 255})));
        QTime at(10, 0, 0);
        e.window->previewTick().setClock([&at] { return QDateTime(QDate(2026, 12, 21), at, Qt::UTC); },
                                         [] { return 120; });
        chooseClock(e);
        QCOMPARE(shownTime(e), QString("10:00:00"));
        struct Case {
            int zone;
            QTime now;
            const char* format;
            const char* shown;
        } const cases[] = {
            {14, QTime(10, 0, 5), "hh:mm:ss", "10:00:05"},  {12, QTime(10, 0, 5), "hh:mm:ss", "08:00:05"},
            {0, QTime(10, 0, 5), "hh:mm", "10:00"},         {1, QTime(10, 30, 0), "hh:mm am/pm", "09:30 pm"},
            {12, QTime(1, 15, 0), "ddd dd mmm yyyy  hh:mm", "Sun 20 Dec 2026  23:15"},
        };
        for (const Case& c : cases) {
            e.control<QComboBox>("cb_globaltimezone")->setCurrentIndex(c.zone);
            e.control<QComboBox>("cb_clock")->setEditText(c.format);
            at = c.now;
            e.window->previewTick().fire();
            QCOMPARE(shownTime(e), QString(c.shown));
            QLabel* label = e.control<QLabel>("L_clock");
            // A screen reader reads the shown time under the preview's fixed name.
            QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Description), QString(c.shown));
            QRect picture = e.control<QLabel>("Image7")->geometry();
            QCOMPARE(label->x(), picture.x() + kae::theme::centredOffset(picture.width(), label->width()));
            QCOMPARE(label->y(), picture.y() + kae::theme::centredOffset(picture.height(), label->height()));
        }
        QVERIFY(e.window->isDirty());
        e.window->pressRedraw();
        QCOMPARE(e.value("clock", "timezone"), std::string("12"));
        QCOMPARE(e.value("clock", "format"), std::string("ddd dd mmm yyyy  hh:mm"));
    }

    // Stored numbers are read as the shell reads them, 0x hex included, and
    // stay as stored; a zone no item stands for shows none.
    void storedZonesAsTheShellReadsThem() {
        struct Case {
            const char* stored;
            int index;
        } const cases[] = {{"0x3", 3}, {"014", 14}, {"4294967299", 3}, {"40", -1}};
        for (const Case& c : cases) {
            PageEditor e(std::string("[clock]\r\ntimezone=") + c.stored + "\r\nalign=0x1\r\n");
            chooseClock(e);
            QCOMPARE(e.control<QComboBox>("cb_globaltimezone")->currentIndex(), c.index);
            QVERIFY(e.control<QToolButton>("bf1")->isChecked());
            e.window->pressRedraw();
            QCOMPARE(e.value("clock", "timezone"), std::string(c.stored));
            QCOMPARE(e.value("clock", "align"), std::string("0x1"));
        }
    }

    // The picture is kept as a 24-bit bitmap whatever it was read from; deleting it leaves an empty file.
    void pictureRoundTripsAs24Bits() {
        PageEditor e("");
        Image picture = checkerPicture();
        PageEditor::writeAt(e.theme() + "t_clock1.bmp", kae::formats::encodeBmp(picture, kae::formats::BmpDepth::Bits32));
        chooseClock(e);
        QCOMPARE(clockPage(e)->background().width, 5);
        QCOMPARE(text(e, "E_width"), QString("5"));
        QCOMPARE(text(e, "E_height"), QString("3"));
        e.control<QCheckBox>("cb_lock")->click();
        e.window->pressRedraw();
        std::string written = PageEditor::readAt(e.theme() + "t_clock1.bmp");
        QCOMPARE(bitsPerPixel(written), uint16_t(24));
        Image back = kae::formats::decodeBmp(reinterpret_cast<const uint8_t*>(written.data()), written.size(), "t");
        QCOMPARE(back.width, 5);
        QCOMPARE(back.height, 3);
        for (size_t i = 0; i < picture.pixels.size(); ++i) {
            QCOMPARE(back.pixels[i].r, picture.pixels[i].r);
            QCOMPARE(back.pixels[i].g, picture.pixels[i].g);
            QCOMPARE(back.pixels[i].b, picture.pixels[i].b);
        }

        e.control<QToolButton>("b_delc")->click();
        QVERIFY(e.window->isDirty());
        e.window->pressRedraw();
        QCOMPARE(PageEditor::readAt(e.theme() + "t_clock1.bmp"), std::string());
        chooseClock(e);  // the empty file is no picture, and no fault
        QVERIFY(kae::graphics::isEmptyPicture(clockPage(e)->background()));
        QVERIFY(e.dialogs.asked.isEmpty());
    }

    // A damaged picture is said and left as it is on disk.
    void aDamagedPictureIsNotWrittenOver() {
        PageEditor e("");
        e.writeFile("t_clock1.bmp", "BMnot a bitmap");
        chooseClock(e);
        QCOMPARE(e.dialogs.asked.size(), 1);
        QVERIFY(e.dialogs.asked[0].startsWith("error: "));
        e.control<QCheckBox>("cb_lock")->click();
        e.window->pressRedraw();
        QCOMPARE(PageEditor::readAt(e.theme() + "t_clock1.bmp"), std::string("BMnot a bitmap"));
        QCOMPARE(e.value("clock", "locked"), std::string("1"));
    }

    // Bitmaps and JPEGs open as the background; any other file, or a
    // damaged one, is said and leaves the background as it was.
    void openingPictures() {
        PageEditor e("");
        chooseClock(e);
        PageEditor::writeAt(e.outside() + "face.bmp", kae::formats::encodeBmp(checkerPicture()));
        PageEditor::writeAt(e.outside() + "face.jpeg",
                            kae::test::makeJpeg({7, 4, 3, false, 100, [](int, int) { return Rgba{90, 90, 90, 255}; }}));
        PageEditor::writeAt(e.outside() + "face.png", kae::formats::encodeBmp(checkerPicture()));
        PageEditor::writeAt(e.outside() + "broken.bmp", std::string("BM"));
        struct Case {
            const char* file;
            int width;          // of the background afterwards
            const char* said;   // the start of what the page says, if anything
        } const cases[] = {
            {"face.bmp", 5, nullptr}, {"face.jpeg", 7, nullptr}, {"face.png", 7, "notice: "}, {"broken.bmp", 7, "error: "},
        };
        for (const Case& c : cases) {
            e.dialogs.asked.clear();
            e.dialogs.fileAnswers.push_back(QString::fromStdString(e.outside() + c.file));
            e.control<QToolButton>("b_open_cl")->click();
            QCOMPARE(e.dialogs.asked.first(), QString("open: Open picture | Graphic files (*.bmp *.jpg *.jpeg)"));
            QCOMPARE(clockPage(e)->background().width, c.width);
            QCOMPARE(e.control<QLabel>("Image7")->width(), c.width);
            if (c.said) QVERIFY2(e.dialogs.asked.size() == 2 && e.dialogs.asked[1].startsWith(c.said), c.file);
            else QCOMPARE(e.dialogs.asked.size(), 1);
        }
        QVERIFY(e.window->isDirty());
    }

    // Paste and copy; each change marks the page.
    void pictureCommands() {
        PageEditor e("");
        PageEditor::writeAt(e.theme() + "t_clock1.bmp", kae::formats::encodeBmp(checkerPicture()));
        chooseClock(e);

        e.control<QToolButton>("b_copy_cl")->click();
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(5, 3));
        QImage pasted(9, 4, QImage::Format_RGB32);
        pasted.fill(Qt::green);
        QApplication::clipboard()->setImage(pasted);
        e.control<QToolButton>("b_paste_cl")->click();
        QCOMPARE(clockPage(e)->background().width, 9);
        QCOMPARE(text(e, "E_width"), QString("9"));
        e.window->pressRedraw();
        std::string written = PageEditor::readAt(e.theme() + "t_clock1.bmp");
        QCOMPARE(kae::formats::decodeBmp(reinterpret_cast<const uint8_t*>(written.data()), written.size(), "t").width, 9);
    }

    // "Export Clock" proposes the first free name and asks before replacing a file.
    void exportProposesAFreeNameAndAsksBeforeReplacing() {
        PageEditor e("");
        PageEditor::writeAt(e.theme() + "t_clock1.bmp", kae::formats::encodeBmp(checkerPicture()));
        e.writeFile("Clock.bmp", "old");
        e.writeFile("Clock 2.bmp", "old");
        chooseClock(e);
        struct Case {
            const char* chosen;  // in the theme folder
            bool answer;
            const char* proposed;
            bool asked;
            bool written;
        } const cases[] = {
            {"Clock 1", false, "Clock 1", false, true},  // Clock 1 is free, and is written
            {"Clock 2.bmp", false, "Clock 3", true, false},
            {"Clock 2", true, "Clock 3", true, true},
        };
        for (const Case& c : cases) {
            e.dialogs.asked.clear();
            e.dialogs.proposedPaths.clear();
            e.dialogs.fileAnswers.push_back(QString::fromStdString(e.theme() + c.chosen));
            e.dialogs.yesNoAnswers.push_back(c.answer);
            e.control<QToolButton>("b_clocksave")->click();
            QCOMPARE(e.dialogs.proposedPaths, QStringList{QString::fromStdString(e.theme() + c.proposed)});
            QCOMPARE(e.dialogs.asked.first(), QString("save: Export Clock | (*.bmp)"));
            std::string file = std::string(c.chosen).ends_with(".bmp") ? c.chosen : std::string(c.chosen) + ".bmp";
            if (c.asked)
                QCOMPARE(e.dialogs.asked.last(), QString::fromStdString("question: " + e.theme() + file + " " +
                                                                        " already exists. Do you want to replace it?"));
            else QCOMPARE(e.dialogs.asked.size(), 1);
            std::string bytes = PageEditor::readAt(e.theme() + file);
            QCOMPARE(bytes == "old", !c.written);
            if (c.written) QCOMPARE(bitsPerPixel(bytes), uint16_t(24));
            e.dialogs.yesNoAnswers.clear();
        }
        QVERIFY(!e.window->isDirty());  // an export changes nothing of the page
    }

    // The font button counts as a theme-wide change even when cancelled;
    // the colour panel colours the font and the time.
    void fontAndColour() {
        PageEditor e("");
        chooseClock(e);
        e.state.themeWideChanged = false;
        e.control<QToolButton>("bf_syspad")->click();
        QVERIFY(e.state.themeWideChanged);
        QVERIFY(!e.window->isDirty());
        e.dialogs.fontAnswers.push_back(QFont("Courier", 12, QFont::Normal, true));
        e.control<QToolButton>("bf_syspad")->click();
        QCOMPARE(e.control<QLabel>("l_font_clock")->text(), QString("  Courier, 12, italic"));
        QCOMPARE(e.control<QLabel>("L_clock")->font().pointSize(), 12);
        e.dialogs.colorAnswers.push_back(QColor(0, 0, 255));
        QTest::mouseClick(e.control<QWidget>("bc_syspad"), Qt::LeftButton);
        QCOMPARE(e.control<QLabel>("L_clock")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        e.window->pressRedraw();
        QCOMPARE(e.value("clock", "fontname"), std::string("Courier"));
        QCOMPARE(e.value("clock", "fontsize"), std::string("12"));
        QCOMPARE(e.value("clock", "fontstyle"), std::string("italic"));
        QCOMPARE(e.value("clock", "fontcolor"), std::string("16711680"));
    }
};

QTEST_MAIN(ClockPageTest)
#include "test_clock_page.moc"
