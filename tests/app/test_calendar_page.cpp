// The Calendar page through the real main window, offscreen: calendars
// loaded with and without their .vcal file, edited by control name, previewed
// with a set date, imported, exported and written back.

#include <QSet>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include "app/pages/calendar_page.h"
#include "app/widgets/colour_swatch.h"
#include "core/formats/bmp.h"
#include "core/formats/png.h"
#include "core/formats/vcal.h"
#include "core/theme/calendar.h"
#include "core/graphics/calendar_layout.h"
#include "core/i18n/language.h"
#include "core/ini/ini_file.h"
#include "core/ini/registry.h"
#include "core/files/theme_folder.h"
#include "page_fixture.h"

using kae::app::CalendarPage;
using kae::formats::CalendarFile;
using kae::graphics::CalendarPart;
using kae::test::PageEditor;
using kae::theme::CalendarSettings;

namespace {

// The calendar's file stands beside the INI and is named from the INI's base name and the section:
// desktop0.ini with [calendar_1] gives this name. The tests append it straight to e->theme(),
// which therefore ends in a separator.
const char* const kVcal = "desktop0.calendar_1.vcal";


// The cast gives null if the window's "calendar" page is of another class, and the callers use the
// result unchecked. The page belongs to the window, so the pointer must not outlive the editor.
CalendarPage* calendarPage(const PageEditor& e) { return qobject_cast<CalendarPage*>(e.window->page("calendar")); }

// An editor whose calendar page takes 31 May 2024 as today.
std::unique_ptr<PageEditor> editor(const std::string& sections) {
    // The date is set before any calendar is chosen, so the first drawing already uses it. The
    // expected months count from it: Current is May 2024, Next is June and Previous is April.
    auto e = std::make_unique<PageEditor>(sections);
    calendarPage(*e)->setToday([] { return kae::theme::CalendarDate{2024, 5, 31}; });
    return e;
}

// Encodes a whole calendar file in memory, then overwrites its first byte, which holds the
// version. With 3 the file stays well formed apart from that number, so a test can tell a refused
// version from damaged data.
std::vector<uint8_t> vcalBytes(const CalendarSettings& s, const kae::Image& background, int monthKey = 0,
                               int yearKey = 0, uint8_t version = 2) {
    CalendarFile file{kae::formats::calendarFileHeaderFromSettings(s, monthKey, yearKey), background};
    std::vector<uint8_t> bytes = kae::formats::encodeCalendarFile(file);
    bytes[0] = version;
    return bytes;
}

// Decodes the file anew from disk, so a check sees what was really written and not what the page
// still holds.
CalendarFile readVcal(const std::string& path) { return kae::formats::readCalendarFile(path); }

// Makes every pixel depend on its position, so a shifted, flipped or channel-swapped picture no
// longer compares equal. At x = 9, y = 4 the pixel is {9, 4, 13, 253}. The fourth component runs
// from 249 to 255, so losing it shows too. The casts wrap at 256, which the 300 pixel wide picture
// reaches.
kae::Image picture(int w, int h) {
    kae::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.at(x, y) = {uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(255 - x % 7)};
    return image;
}

// Chooses a colour as the chooser would.
void chooseColour(const PageEditor& e, const char* swatch, uint32_t colour) {
    // The colour is set before the signal goes out, so a slot that reads the swatch finds the new
    // value. Emitting the signal by hand keeps a real chooser from opening.
    auto* s = e.control<kae::app::ColourSwatch>(swatch);
    s->setColour(colour);
    emit s->chosen(colour);
}

// Settings that differ from the defaults and from one another, so that a field dropped or mixed up
// on the way through the file or the controls makes a comparison fail. Several tests rely on
// single values from here, such as width 217, captionX -5 and grid 0x445566; change them together.
CalendarSettings distinctSettings() {
    CalendarSettings s;
    s.style = kae::theme::CalendarStyle::HorizontalLine;
    s.opacity = 60;
    s.x = 4;
    // Negative here and in captionX, so the coordinates must keep their sign through the file.
    s.y = -6;
    s.width = 217;
    s.height = 90;
    s.firstDay = 0;
    s.captionFormat = "dd mmmm yyyy";
    s.captionAlign = kae::theme::kAlignCentre;
    s.captionAtXY = true;
    s.captionX = -5;
    s.captionY = 9;
    s.rotation = kae::theme::CaptionRotation::Plus90;
    s.fonts = {{{"Tahoma", 9, 1}, {"Verdana", 7, 2}, {"Georgia", 12, 3}}};
    // The high digits tell the three colours of an element apart and the low ones tell the
    // elements apart: element 1 gets 0x100001, 0x200001 and 0x300001.
    for (size_t e = 0; e < kae::theme::kCalendarElements; ++e)
        s.colours[e] = {uint32_t(0x100000 + e), uint32_t(0x200000 + e), uint32_t(0x300000 + e)};
    s.grid = 0x445566;
    return s;
}

// Counts the items of one kind drawn into the calendar's image. Items in the scene's separate
// preview list are not counted.
int countOf(const CalendarPage* page, CalendarPart part) {
    int n = 0;
    for (const auto& d : page->scene().image) n += d.part == part;
    return n;
}

// What a screen reader calls a control: its accessible name, else the text
// of the label it is the buddy of, else its own caption.
QString nameOf(QWidget* page, QWidget* w) {
    // The order of the three sources matters, as the first that is not empty wins. A buddy label
    // without text does not count. A line edit, combo box or slider has no caption of its own, so
    // without the first two it ends at the empty string, which the naming test treats as a
    // failure.
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->buddy() == w && !label->text().isEmpty()) return label->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
}

}  // namespace

class CalendarPageTest : public QObject {
    Q_OBJECT

private slots:
    // Without a .vcal the page shows the defaults; the apply writes every key
    // in order and a version 2 file with a 1 x 1 background.
    void aCalendarWithoutFileWritesVersionTwo() {
        // Only the type is given, so all that the controls show below comes from the defaults.
        auto e = editor("[calendar_1]\r\ntype=30\r\n");
        e->choose("calendar_1");
        CalendarPage* page = calendarPage(*e);
        QCOMPARE(e->window->activePage(), QString("calendar"));
        QVERIFY(!e->window->isDirty());
        QCOMPARE(e->control("E_width")->text(), QString("175"));
        // The frame's size can be read but not typed: it follows from the calendar rectangle and
        // the background, which have fields of their own.
        QVERIFY(!e->control("E_width")->isEnabled());
        QVERIFY(!e->control("E_height")->isEnabled());
        QVERIFY(!e->control<QCheckBox>("cb_lock")->isHidden());
        QVERIFY(e->control<QToolButton>("bf10000")->isHidden());
        QVERIFY(e->control<QToolButton>("b_indents")->isHidden());
        QCOMPARE(e->control("e_calw")->text(), QString("175"));
        QCOMPARE(e->control("e_calh")->text(), QString("140"));
        QVERIFY(e->control<QRadioButton>("rg_calstyle_0")->isChecked());
        QCOMPARE(e->control<QComboBox>("cb_cald")->currentText(), QString("Monday"));
        QCOMPARE(e->control<QComboBox>("cb_calc")->currentText(), QString("mmmm"));
        QVERIFY(e->control<QToolButton>("ca1")->isChecked());
        QCOMPARE(e->control<QComboBox>("cb_calm")->currentText(), QString("Current"));
        // In hexadecimal the two defaults are 0x0000FF for this swatch and 0xFF0000 for the grid.
        QCOMPARE(e->control<kae::app::ColourSwatch>("p_color_td2")->colour(), 255u);
        QCOMPARE(e->control<kae::app::ColourSwatch>("p_color_g")->colour(), 16711680u);
        QVERIFY(e->control<QCheckBox>("label36")->isChecked());
        QVERIFY(!e->control<QCheckBox>("cb_calsel")->isChecked());
        QVERIFY(!e->control<QToolButton>("b_r1")->isEnabled());
        QVERIFY(!e->control("e_calx")->isEnabled());  // no background
        QCOMPARE(page->scene().caption, std::string("May"));
        // The classic style has one column for each day of the week; the horizontal line has 31
        // instead.
        QCOMPARE(page->scene().columns, 7);

        // An apply normally leaves a key out if it was absent at the load and its value has not
        // changed. This call lifts that rule, so the whole list of keys and its order can be
        // checked.
        page->writeAbsentKeys();
        e->type("e_caltext", "text_1");
        QVERIFY(e->window->isDirty());
        e->window->pressRedraw();
        QCOMPARE(e->keyLines("calendar_1"),
                 QStringList({"type=30", "locked=0", "textblock=text_1", "showd=1", "showtd=1", "shows=0", "showe=0",
                              "showc=1", "showcp=1", "showg=1", "x=0", "y=0", "width=175", "height=140", "align=1",
                              "month=0", "year=0"}));
        CalendarFile file = readVcal(e->theme() + kVcal);
        QCOMPARE(int(file.header.version), 2);
        // A single pixel stands for no background: the page writes this after Delete too, when
        // hasBackground() is false.
        QCOMPARE(file.background.width, 1);
        QCOMPARE(file.background.height, 1);
        // The whole header is compared at once, so a field added to it is covered here without a
        // line of its own.
        QVERIFY(file.header == kae::formats::calendarFileHeaderFromSettings(CalendarSettings{}, 0, 0));
    }

    // A calendar loaded and applied unchanged keeps the bytes of its INI file
    // and of its .vcal file.
    void loadThenApplyChangesNothing() {
        // The stored size has to agree with the file written below, or the apply would correct it.
        // The rectangle is 217 x 90 and the background 160 x 120, and the larger of each gives
        // width 217 and height 120. The unknown key, the note and the other sections are there to
        // show that they survive.
        const std::string sections =
            "[calendar_1]\r\ntype=30\r\nlocked=1\r\ntextblock=text_2\r\nshowd=0\r\nshowtd=1\r\nshows=1\r\n"
            "showe=1\r\nshowc=0\r\nshowcp=1\r\nshowg=0\r\nx=-12\r\ny=40\r\nwidth=217\r\nheight=120\r\n"
            "align=6\r\nmonth=105\r\nyear=2030\r\nunknown=kept\r\n; note\r\n[text_2]\r\ntype=18\r\n"
            "[taskbar]\r\ntype=11\r\ntversion=3003\r\n";
        auto e = editor(sections);
        // The month and year repeat the INI's 105 and 2030. The apply puts the keys' codes into
        // the file's header, so other numbers here would change its bytes.
        const std::vector<uint8_t> vcal = vcalBytes(distinctSettings(), picture(160, 120), 105, 2030);
        PageEditor::writeAt(e->theme() + kVcal, vcal);
        e->choose("calendar_1");
        // A fixed month is stored as 100 plus its number, so 105 shows as 5.
        QCOMPARE(e->control<QComboBox>("cb_calm")->currentText(), QString("5"));
        QCOMPARE(e->control<QComboBox>("cb_caly")->currentText(), QString("2030"));
        QVERIFY(e->control<QRadioButton>("rg_calstyle_1")->isChecked());
        QVERIFY(e->control<QToolButton>("ca2")->isChecked());
        // The rotation Plus90 presses this toggle, and the background enables it; in a calendar
        // without one it is disabled.
        QVERIFY(e->control<QToolButton>("b_r1")->isChecked() && e->control<QToolButton>("b_r1")->isEnabled());
        QCOMPARE(e->control("e_calcapx")->text(), QString("-5"));
        QCOMPARE(e->control<QSlider>("TrackBar4")->value(), 60);
        QCOMPARE(e->control<QLabel>("l_opacity_c")->text(), QString("60%"));
        // The two leading spaces are part of the label's text. The font's style 3 reads as
        // bold-italic.
        QCOMPARE(e->control<QLabel>("l_font_cal3")->text(), QString("  Georgia, 12, bold-italic"));
        QVERIFY(calendarPage(*e)->hasBackground());
        // Both keys name fixed values, so today's date plays no part here.
        QCOMPARE(calendarPage(*e)->scene().shown, (kae::theme::DisplayedMonth{2030, 5}));
        QVERIFY(e->dialogs.asked.isEmpty());
        e->window->applyPage();
        // The fixture puts the [desktop0] section in front of the ones given. Comparing the whole
        // text also catches changes in order, line ends and the note.
        QCOMPARE(QString::fromStdString(PageEditor::readAt(e->theme() + "desktop0.ini")),
                 QString::fromStdString("[desktop0]\r\ntype=0\r\n" + sections));
        QCOMPARE(PageEditor::readAt(e->theme() + kVcal), std::string(vcal.begin(), vcal.end()));
    }

    // Without a file the rectangle takes the stored size, and the month and
    // year stay as stored: the apply changes no key, and makes the file.
    void aCalendarWithoutFileKeepsItsKeys() {
        // The size differs from the default 175 x 140, so a page that fell back on the defaults
        // would be noticed.
        const std::string sections =
            "[calendar_1]\r\ntype=30\r\nlocked=0\r\nx=600\r\ny=400\r\nwidth=180\r\nheight=160\r\n"
            "month=1\r\nyear=2030\r\n[taskbar]\r\ntype=11\r\ntversion=3003\r\n";
        auto e = editor(sections);
        e->choose("calendar_1");
        QCOMPARE(e->control("e_calw")->text(), QString("180"));
        QCOMPARE(e->control<QComboBox>("cb_calm")->currentText(), QString("Next"));
        // The month is relative and the year is fixed: one after today's May is June, taken in
        // 2030.
        QCOMPARE(calendarPage(*e)->scene().shown, (kae::theme::DisplayedMonth{2030, 6}));
        e->window->applyPage();
        // Read again from disk, past the page and its window. A key that is gone reads as the
        // empty string and fails the comparison.
        kae::ini::IniFile ini(e->theme() + "desktop0.ini");
        // Naming std::pair in the first element settles the type of the list, so the others can be
        // plain braces.
        for (auto [key, value] : {std::pair("x", "600"), {"width", "180"}, {"height", "160"}, {"month", "1"},
                                  {"year", "2030"}})
            QCOMPARE(QString::fromStdString(ini.readString("calendar_1", key, "")), QString(value));
        CalendarFile file = readVcal(e->theme() + kVcal);
        // With no file to give a rectangle, its size comes from the INI keys and is then written
        // into the new file.
        QCOMPARE(int(file.header.width), 180);
        QCOMPARE(int(file.header.height), 160);
    }

    // "width" and "height" are the rectangle's, raised to the background's.
    void theSizeIsRaisedToTheBackground() {
        // The picture is wider than the default rectangle but lower, so only one side is raised:
        // the larger of 175 and 300 is 300, and the larger of 140 and 100 stays 140.
        auto e = editor("[calendar_1]\r\ntype=30\r\n");
        PageEditor::writeAt(e->outside() + "wide.png", kae::formats::encodePng(picture(300, 100)));
        e->choose("calendar_1");
        // The answer must be queued before the click, because the chooser takes it while the click
        // is being handled.
        e->dialogs.fileAnswers = {QString::fromStdString(e->outside() + "wide.png")};
        e->control<QToolButton>("b_open_cl")->click();
        QVERIFY(e->dialogs.asked.first().startsWith(
            "open: Open picture | Graphic files (*.bmp *.jpg *.jpeg *.png);;Import Calendar (*.vcal)"));
        QVERIFY(calendarPage(*e)->hasBackground());
        QVERIFY(e->window->isDirty());
        QVERIFY(e->control("e_calx")->isEnabled());
        QVERIFY(e->control<QToolButton>("b_r2")->isEnabled());
        e->window->applyPage();
        QCOMPARE(e->value("calendar_1", "width"), std::string("300"));
        QCOMPARE(e->value("calendar_1", "height"), std::string("<absent>"));  // 140, not raised: unchanged
        QCOMPARE(e->control("E_width")->text(), QString("300"));
        // The file keeps the two sizes apart: its background is 300 wide while the rectangle stays
        // at 175. Only the INI key takes the larger one.
        CalendarFile file = readVcal(e->theme() + kVcal);
        QCOMPARE(file.background.width, 300);
        QCOMPARE(file.header.width, uint16_t(175));

        // Delete empties it again.
        e->window->setDirty(false);
        // The dirty mark was cleared just before, so finding it set below proves that the deletion
        // marks the page.
        e->control<QToolButton>("b_delc")->click();
        QVERIFY(!calendarPage(*e)->hasBackground());
        QVERIFY(e->window->isDirty());
        QVERIFY(!e->control("e_calx")->isEnabled());
        e->window->applyPage();
        // The raise never touched the rectangle, so without the background the key falls back to
        // 175. It is written this time because it differs from the 300 stored before.
        QCOMPARE(e->value("calendar_1", "width"), std::string("175"));
        QCOMPARE(readVcal(e->theme() + kVcal).background.width, 1);
    }

    // The lists read and write their codes. The typed month 13 means Current,
    // as the stored 50 did: the key keeps its 50 and the calendar file gets 0.
    void monthAndYearLists() {
        // Each row gives the two texts entered and what must follow from them, with May 2024 as
        // today. "Next" and "Previous" are stored as 1 and 2, so the third row shows June 2023. A
        // typed month 7 becomes 107, while a typed year 2031 is stored as it is. A typed year 1 is
        // the code for the next year, so the last row shows April 2025.
        struct Case {
            const char* month;
            const char* year;
            int monthIndex;
            const char* monthKey;
            const char* yearKey;
            kae::theme::DisplayedMonth shown;
            int fileMonth;
        } const cases[] = {
            {"13", "Current", -1, "50", "0", {2024, 5}, 0},
            {"7", "2031", -1, "107", "2031", {2031, 7}, 107},
            {"Next", "Previous", 1, "1", "2", {2023, 6}, 1},
            {"Previous", "1", 2, "2", "1", {2025, 4}, 2},
        };
        for (const Case& c : cases) {
            // Each case starts from a fresh editor with the same stored codes, so no row depends
            // on the one before.
            auto e = editor("[calendar_1]\r\ntype=30\r\nmonth=50\r\nyear=2\r\n");
            e->choose("calendar_1");
            QCOMPARE(e->control<QComboBox>("cb_calm")->currentIndex(), 0);  // 50 shows Current
            QCOMPARE(e->control<QComboBox>("cb_caly")->currentText(), QString("Previous"));
            auto* month = e->control<QComboBox>("cb_calm");
            // findText gives -1 for a text that is not in the list. Such a text is typed into the
            // edit field, so the loop covers both ways of entering a month.
            int index = month->findText(c.month);
            if (index >= 0) month->setCurrentIndex(index);
            else month->setEditText(c.month);
            e->control<QComboBox>("cb_caly")->setEditText(c.year);
            QVERIFY(e->window->isDirty());
            QCOMPARE(calendarPage(*e)->scene().shown, c.shown);
            e->window->applyPage();
            QCOMPARE(e->value("calendar_1", "month"), std::string(c.monthKey));
            QCOMPARE(e->value("calendar_1", "year"), std::string(c.yearKey));
            QCOMPARE(int(readVcal(e->theme() + kVcal).header.month), c.fileMonth);
            // The year has the same code in the key and in the file, unlike the month 50 of the
            // first row.
            QCOMPARE(int(readVcal(e->theme() + kVcal).header.year), std::stoi(c.yearKey));
        }
    }

    // A number the calendar file cannot hold stops the apply with the field
    // named before anything is written, the key as the file.
    void aNumberTheFileCannotHoldWritesNothing() {
        // The width is stored from the start, so the check below can tell an untouched key from an
        // absent one.
        auto e = editor("[calendar_1]\r\ntype=30\r\nwidth=175\r\n");
        e->choose("calendar_1");
        // This first apply creates the calendar file whose bytes must still be there after the
        // failed one.
        e->window->applyPage();
        const std::string before = PageEditor::readAt(e->theme() + kVcal);
        // The text block comes before the width in the order of the keys. If the range were
        // checked only when the width is reached, this key would already be written, so its
        // absence below proves that the check comes first.
        e->type("e_caltext", "text_9");
        // The header holds the width in 16 bits, whose largest value is 65535.
        e->type("e_calw", "70000");
        e->window->pressRedraw();
        QVERIFY2(e->dialogs.asked.last().contains("calendar's width 70000"), qPrintable(e->dialogs.asked.last()));
        QCOMPARE(e->value("calendar_1", "width"), std::string("175"));
        QCOMPARE(e->value("calendar_1", "textblock"), std::string("<absent>"));
        QCOMPARE(PageEditor::readAt(e->theme() + kVcal), before);
    }

    // A field that is no integer stops the drawing and the apply with the
    // integer message; the keys before it stay written.
    void aFieldThatIsNoIntegerStops() {
        auto e = editor("[calendar_1]\r\ntype=30\r\n");
        e->choose("calendar_1");
        // This key is written before the width, so it shows how far the apply gets before it
        // stops.
        e->type("e_caltext", "text_9");
        e->type("e_calw", "wide");
        // The message comes from the drawing that the typing sets off; nothing has been applied
        // yet.
        QCOMPARE(e->dialogs.asked.last(), QString("error: 'wide' is not a valid integer value"));
        e->window->pressRedraw();
        QCOMPARE(e->dialogs.asked.last(), QString("error: 'wide' is not a valid integer value"));
        QCOMPARE(e->value("calendar_1", "textblock"), std::string("text_9"));
        QCOMPARE(e->value("calendar_1", "y"), std::string("<absent>"));  // unchanged, absent at the load
        QCOMPARE(e->value("calendar_1", "width"), std::string("<absent>"));
        // The apply ended at the width, before it came to the calendar file.
        QVERIFY(!kae::theme::fileExists(e->theme() + kVcal));

        e->type("e_calw", "175");
        PageEditor::writeAt(e->outside() + "bg.bmp", kae::formats::encodeBmp(picture(30, 30)));
        e->dialogs.fileAnswers = {QString::fromStdString(e->outside() + "bg.bmp")};
        e->control<QToolButton>("b_open_cl")->click();  // the caption's coordinates are used over a background
        // The caption's coordinates are stored in the .vcal alone and have no INI key. An error in
        // them therefore lets all the keys through and stops only the file, whereas the width
        // above stopped the keys as well.
        e->type("e_calcapy", "x1");
        QCOMPARE(e->dialogs.asked.last(), QString("error: 'x1' is not a valid integer value"));
        // The year is the last of the keys, so finding it written shows that the apply passed
        // through all of them.
        e->control<QComboBox>("cb_caly")->setEditText("2030");
        e->window->pressRedraw();  // the keys are written up to the last; the .vcal is not
        QCOMPARE(e->value("calendar_1", "year"), std::string("2030"));
        QVERIFY(!kae::theme::fileExists(e->theme() + kVcal));
    }

    // A calendar file of version 3 gives the message on load and is left as
    // it is by the apply; a damaged one names itself.
    void unreadableFilesAreKept() {
        // Two calendars, one for each kind of unreadable file: a later version and one that breaks
        // off.
        auto e = editor("[calendar_1]\r\ntype=30\r\n[calendar_2]\r\ntype=30\r\n");
        const std::vector<uint8_t> newer = vcalBytes(distinctSettings(), picture(20, 20), 0, 0, 3);
        PageEditor::writeAt(e->theme() + kVcal, newer);
        std::vector<uint8_t> damaged = vcalBytes(distinctSettings(), picture(20, 20));
        // resize keeps the first 300 bytes and drops the rest, so the file begins well and ends
        // too soon.
        damaged.resize(300);
        PageEditor::writeAt(e->theme() + "desktop0.calendar_2.vcal", damaged);

        e->choose("calendar_1");
        // The whole message is compared: a later version gets this line alone, while the damaged
        // file adds a second line that names it.
        QCOMPARE(e->dialogs.asked.last(), QString("error: Error loading Calendar object!"));
        QVERIFY(!calendarPage(*e)->hasBackground());
        // The INI part of the calendar can still be edited. The apply must write the key and at
        // the same time leave the file alone.
        e->type("E_left", "33");
        e->window->applyPage();
        QCOMPARE(e->value("calendar_1", "x"), std::string("33"));
        QCOMPARE(PageEditor::readAt(e->theme() + kVcal), std::string(newer.begin(), newer.end()));

        e->choose("calendar_2");
        QVERIFY(e->dialogs.asked.last().startsWith("error: Error loading Calendar object!\n"));
        QVERIFY(e->dialogs.asked.last().contains("desktop0.calendar_2.vcal"));
        // Applied without an edit, to show that the damaged file is not replaced by the defaults
        // the page fell back on.
        e->window->applyPage();
        QCOMPARE(PageEditor::readAt(e->theme() + "desktop0.calendar_2.vcal"), std::string(damaged.begin(), damaged.end()));

        // An imported calendar may then replace it.
        PageEditor::writeAt(e->outside() + "good.vcal", vcalBytes(distinctSettings(), picture(20, 20)));
        e->dialogs.fileAnswers = {QString::fromStdString(e->outside() + "good.vcal")};
        e->control<QToolButton>("b_open_cl")->click();
        e->window->applyPage();
        // The grid colour of distinctSettings() is proof that the imported settings reached the
        // file.
        QCOMPARE(readVcal(e->theme() + "desktop0.calendar_2.vcal").header.grid, 0x445566u);
    }

    // "Open picture" imports a .vcal: the page takes its settings; a later
    // version is passed over without a word; a version 0 file leaves the
    // Selected and Events colours and the caption coordinates as they were.
    void importingCalendars() {
        auto e = editor("[calendar_1]\r\ntype=30\r\n");
        e->choose("calendar_1");
        CalendarPage* page = calendarPage(*e);
        PageEditor::writeAt(e->outside() + "new.vcal", vcalBytes(distinctSettings(), picture(40, 30), 0, 0, 3));
        e->dialogs.fileAnswers = {QString::fromStdString(e->outside() + "new.vcal")};
        e->control<QToolButton>("b_open_cl")->click();
        // A second entry would be an error message. The page must also stay unmarked and keep its
        // width, so nothing of the file was taken over.
        QCOMPARE(e->dialogs.asked.size(), 1);  // the open chooser only
        QVERIFY(!e->window->isDirty());
        QCOMPARE(e->control("e_calw")->text(), QString("175"));

        PageEditor::writeAt(e->outside() + "one.vcal", vcalBytes(distinctSettings(), picture(40, 30)));
        // Only the case differs from the file just written, so this needs a file system that tells
        // upper from lower case.
        e->dialogs.fileAnswers = {QString::fromStdString(e->outside() + "ONE.vcal")};
        e->control<QToolButton>("b_open_cl")->click();  // no such file: the error names it
        QVERIFY(e->dialogs.asked.last().startsWith("error: "));
        QVERIFY(e->dialogs.asked.last().contains("ONE.vcal"));
        e->dialogs.fileAnswers = {QString::fromStdString(e->outside() + "one.vcal")};
        e->control<QToolButton>("b_open_cl")->click();
        QVERIFY(e->window->isDirty());
        // All the settings are compared at once, which works because distinctSettings() differs
        // from the defaults the page held before.
        QVERIFY(page->settings() == distinctSettings());
        QCOMPARE(page->background().width, 40);
        // The horizontal line has 31 columns and the classic style 7, so the import has been drawn
        // and not merely stored.
        QCOMPARE(page->scene().columns, 31);  // drawn again

        // These values must differ from those of the import just done. Otherwise a colour or
        // coordinate kept and one taken over would look the same.
        CalendarSettings old;
        old.colours[kae::theme::kSelected] = {1, 2, 3};
        old.captionX = 77;
        old.style = kae::theme::CalendarStyle::VerticalLine;  // flags count as 0 in version 0
        kae::formats::CalendarFile v0{kae::formats::calendarFileHeaderFromSettings(old, 0, 0), picture(12, 8)};
        v0.header.version = 0;
        // The file is put together by hand: the encoded header with version 0, followed directly
        // by the picture as a complete BMP.
        auto header = kae::formats::encodeCalendarFileHeader(v0.header);
        std::vector<uint8_t> bytes(header.begin(), header.end());
        std::vector<uint8_t> bmp = kae::formats::encodeBmp(v0.background);
        bytes.insert(bytes.end(), bmp.begin(), bmp.end());
        PageEditor::writeAt(e->outside() + "old.vcal", bytes);
        e->dialogs.fileAnswers = {QString::fromStdString(e->outside() + "old.vcal")};
        e->control<QToolButton>("b_open_cl")->click();
        CalendarSettings now = page->settings();
        // The page still has the colours of the previous import and not 1, 2, 3; likewise captionX
        // stays -5 and does not become 77.
        QCOMPARE(now.colours[kae::theme::kSelected], distinctSettings().colours[kae::theme::kSelected]);
        QCOMPARE(now.captionX, -5);
        QVERIFY(now.style == kae::theme::CalendarStyle::Classic);
        // The colours of the days do come from the file, so the import as a whole was not skipped.
        QCOMPARE(now.colours[kae::theme::kDays], old.colours[kae::theme::kDays]);
        QCOMPARE(page->background().width, 12);
    }

    // Export as .vcal or the background as PNG, asking before replacing a file.
    void exporting() {
        auto e = editor("[calendar_1]\r\ntype=30\r\n");
        e->choose("calendar_1");
        // A background is loaded so that both kinds of export have a picture to compare.
        PageEditor::writeAt(e->outside() + "bg.png", kae::formats::encodePng(picture(20, 10)));
        e->dialogs.fileAnswers = {QString::fromStdString(e->outside() + "bg.png")};
        e->control<QToolButton>("b_open_cl")->click();
        // The question's text is read from the program's own language data, so rewording message 9
        // does not break this test. The page puts it directly after the path.
        const QString message9 =
            QString::fromStdString(kae::i18n::messageText({KAE_SOURCE_DIR "/data/", "English"}, 9));

        // The name has no extension, so the one of the chosen filter is appended. The answer 0
        // picks the first filter, .vcal, and 1 picks PNG.
        const std::string target = e->outside() + "mine";
        e->dialogs.fileAnswers = {QString::fromStdString(target)};
        e->dialogs.filterAnswers = {0};
        e->control<QToolButton>("b_save_cl")->click();
        QCOMPARE(e->dialogs.asked.last(), QString("save: Save Calendar | Save Calendar (*.vcal);;PNG (*.png)"));
        QCOMPARE(readVcal(target + ".vcal").background.width, 20);

        // A new width tells this export from the one before when the file is read back.
        e->type("e_calw", "190");
        e->dialogs.fileAnswers = {QString::fromStdString(target + ".VCAL")};  // holds .vcal: nothing appended
        e->dialogs.filterAnswers = {0};
        // Known contents in the way of the export: they must outlast the answer No and give way to
        // Yes. As mine.vcal exists already, the two names are separate files only where case
        // counts.
        PageEditor::writeAt(target + ".VCAL", std::string("keep"));
        e->dialogs.yesNoAnswers = {false};
        e->control<QToolButton>("b_save_cl")->click();
        QCOMPARE(e->dialogs.asked.last(), "question: " + QString::fromStdString(target + ".VCAL") + message9);
        QCOMPARE(PageEditor::readAt(target + ".VCAL"), std::string("keep"));
        e->dialogs.fileAnswers = {QString::fromStdString(target + ".VCAL")};
        e->dialogs.filterAnswers = {0};
        e->dialogs.yesNoAnswers = {true};
        e->control<QToolButton>("b_save_cl")->click();
        QCOMPARE(int(readVcal(target + ".VCAL").header.width), 190);

        e->dialogs.fileAnswers = {QString::fromStdString(e->outside() + "back")};
        e->dialogs.filterAnswers = {1};
        e->control<QToolButton>("b_save_cl")->click();
        std::string png = PageEditor::readAt(e->outside() + "back.png");
        // readAt returns the bytes as a string, hence the cast. The last argument is a name for
        // the data, not a path to open.
        kae::Image back = kae::formats::decodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), "back.png");
        // The comparison includes the fourth component, so the PNG must carry it through as well.
        QVERIFY(back.pixels == picture(20, 10).pixels);
        QVERIFY(!kae::theme::fileExists(e->outside() + "back.vcal"));
    }

    // Every control of the three panels marks the page and draws it again.
    void everyEditMarksAndDraws() {
        auto e = editor("[calendar_1]\r\ntype=30\r\n");
        // The background enables the controls for the rectangle's position and for the caption's
        // coordinates and rotation, which the edits below need.
        PageEditor::writeAt(e->theme() + kVcal, vcalBytes(CalendarSettings{}, picture(60, 40)));
        e->choose("calendar_1");
        CalendarPage* page = calendarPage(*e);
        // One row of the table: the name reported on failure, the edit itself and a check of its
        // effect.
        struct Edit {
            const char* what;
            std::function<void()> run;
            std::function<bool()> drawn;  // what the new drawing shows
        };
        // The rows run in order on the same page and build on one another. The vertical line comes
        // first and gives 31 rows, so a height of 62 makes cells 2 high. The caption shows 2024
        // because the year is changed only later. It must be placed by x,y before its x and its
        // rotation can be seen in the preview list.
        const Edit edits[] = {
            {"style", [&] { e->control<QRadioButton>("rg_calstyle_2")->click(); }, [&] { return page->scene().rows == 31; }},
            {"rectangle x", [&] { e->type("e_calx", "7"); }, [&] { return page->scene().imageX == 7; }},
            {"rectangle height", [&] { e->type("e_calh", "62"); }, [&] { return page->scene().cellHeight == 2; }},
            {"first day", [&] { e->control<QComboBox>("cb_cald")->setCurrentIndex(0); },
             [&] { return page->settings().firstDay == 0; }},
            {"caption format", [&] { e->control<QComboBox>("cb_calc")->setEditText("yyyy"); },
             [&] { return page->scene().caption == "2024"; }},
            {"alignment", [&] { e->control<QToolButton>("ca3")->click(); },
             [&] { return page->settings().captionAlign == 3; }},
            {"caption at x,y", [&] { e->control<QCheckBox>("cb_calcap")->click(); },
             [&] { return !page->scene().preview.empty(); }},
            {"caption x", [&] { e->type("e_calcapx", "11"); },
             [&] { return !page->scene().preview.empty() && page->scene().preview[0].left == 11; }},
            {"rotation", [&] { e->control<QToolButton>("b_r2")->click(); },
             [&] { return page->scene().preview[0].turn == -90; }},
            {"month", [&] { e->control<QComboBox>("cb_calm")->setCurrentIndex(1); },
             [&] { return page->scene().shown.month == 6; }},
            {"year", [&] { e->control<QComboBox>("cb_caly")->setEditText("1999"); },
             [&] { return page->scene().shown.year == 1999; }},
            {"selected", [&] { e->control<QCheckBox>("cb_calsel")->click(); },
             [&] { return page->showFlags().selected; }},
            {"grid", [&] { e->control<QCheckBox>("label45")->click(); },
             [&] { return countOf(page, CalendarPart::GridLine) == 0; }},
            {"days colour", [&] { chooseColour(*e, "p_color_d1", 0x0000ff); },
             [&] { return page->settings().colours[0].text == 0x0000ff; }},
            {"grid colour", [&] { chooseColour(*e, "p_color_g", 0x00ff00); }, [&] { return page->settings().grid == 0x00ff00; }},
            {"font", [&] {
                 // Bold and italic together become the style 3 expected below and the words
                 // "bold-italic" in the label.
                 e->dialogs.fontAnswers = {QFont("Courier", 11, QFont::Bold, true)};
                 e->control<QToolButton>("b_font_cal1")->click();
             },
             [&] { return page->settings().fonts[0] == kae::theme::CalendarFont{"Courier", 11, 3}; }},
            {"opacity", [&] { e->control<QSlider>("TrackBar4")->setValue(40); },
             [&] { return page->settings().opacity == 40; }},
            {"text block", [&] { e->type("e_caltext", "text_3"); }, [] { return true; }},
        };
        // The mark is cleared before each edit, so it can only come from that one. The effect is
        // checked right after the edit, so the drawing must not be put off to the event loop. The
        // text block leaves no trace in the scene, so its check is always true.
        for (const Edit& edit : edits) {
            e->window->setDirty(false);
            edit.run();
            QVERIFY2(e->window->isDirty(), edit.what);
            QVERIFY2(edit.drawn(), edit.what);
        }
        QVERIFY2(e->dialogs.asked.filter("error").isEmpty(), qPrintable(e->dialogs.asked.join('\n')));
        // The chooser was opened with the font in use, here the default one.
        QVERIFY(e->dialogs.asked.contains("font: Arial, 8"));
        QCOMPARE(e->control<QLabel>("l_font_cal1")->text(), QString("  Courier, 11, bold-italic"));
    }

    // Loading fills the controls without drawing in between: a field the
    // last calendar left broken raises no message on the way.
    void loadingDrawsOnlyWhenDone() {
        auto e = editor("[calendar_1]\r\ntype=30\r\n[calendar_2]\r\ntype=30\r\nmonth=103\r\n");
        e->choose("calendar_1");
        // This raises the integer message at once, so the count of messages is taken only
        // afterwards.
        e->type("e_calw", "?");
        e->window->setDirty(false);
        int asked = int(e->dialogs.asked.size());
        e->choose("calendar_2");
        QCOMPARE(int(e->dialogs.asked.size()), asked);
        QVERIFY(!e->window->isDirty());
        // The stored 103 means March, which shows that calendar_2 was drawn once loading was over.
        QCOMPARE(calendarPage(*e)->scene().shown.month, 3);
    }

    // The rotation toggles exclude each other and may both be up.
    void rotationToggles() {
        // The toggles are enabled only over a background, and click() does nothing on a disabled
        // button.
        auto e = editor("[calendar_1]\r\ntype=30\r\n");
        PageEditor::writeAt(e->theme() + kVcal, vcalBytes(CalendarSettings{}, picture(60, 40)));
        e->choose("calendar_1");
        auto* plus = e->control<QToolButton>("b_r1");
        auto* minus = e->control<QToolButton>("b_r2");
        plus->click();
        QVERIFY(plus->isChecked() && !minus->isChecked());
        minus->click();
        QVERIFY(!plus->isChecked() && minus->isChecked());
        // Clicking the pressed toggle again releases it. A plain exclusive button group would keep
        // one of them down.
        minus->click();
        QVERIFY(!plus->isChecked() && !minus->isChecked());
    }

    // "Main", "Settings" and "Colors" switch the panels; the chosen one is bold.
    void threePanels() {
        auto e = editor("[calendar_1]\r\ntype=30\r\n");
        e->choose("calendar_1");
        const char* toggles[3] = {"b_calmain", "b_calsettings", "b_calcolors"};
        // One control from each panel stands for the whole panel, in the same order as the
        // toggles.
        const char* shown[3] = {"rg_calstyle", "e_calw", "p_color_d1"};
        // Going from the last panel to the first makes every click after the first leave a panel
        // that was just checked.
        for (int i : {2, 1, 0}) {
            e->control<QToolButton>(toggles[i])->click();
            QCOMPARE(calendarPage(*e)->shownPanel(), i);
            for (int j = 0; j < 3; ++j) {
                QCOMPARE(e->control<QToolButton>(toggles[j])->font().bold(), i == j);
                // isVisible() also needs every parent to be shown, so it tells whether the panel
                // itself is up.
                QCOMPARE(e->control<QWidget>(shown[j])->isVisible(), i == j);
            }
        }
        // Switching panels changes no setting, so there must be nothing to apply.
        QVERIFY(!e->window->isDirty());
    }

    // The page's texts come from the interface language.
    void textsOfTheInterfaceLanguage() {
        auto e = editor("[calendar_1]\r\ntype=30\r\n");
        e->choose("calendar_1");
        e->window->applyTexts();
        QCOMPARE(e->control<QGroupBox>("rg_calstyle")->title(), QString("Style"));
        QCOMPARE(e->control<QRadioButton>("rg_calstyle_1")->text(), QString("Horizontal line"));
        QCOMPARE(e->control<QToolButton>("b_calcolors")->text(), QString("Colors"));
        QCOMPARE(e->control<QCheckBox>("label43")->text(), QString("Days of the Week"));
        QCOMPARE(e->control<QCheckBox>("cb_calcap")->text(), QString("Use X,Y coordinates"));
        QCOMPARE(e->control<QGroupBox>("gb_calrect")->title(), QString("Calendar rectangle"));
        // The language is stored and flushed first, because the next applyTexts() has to find it
        // in the registry.
        kae::ini::Registry registry;
        registry.writeString("language", "German");
        registry.flush();
        e->window->applyTexts();
        QCOMPARE(e->control<QGroupBox>("rg_calstyle")->title(), QString("Stil"));
        QCOMPARE(e->control<QRadioButton>("rg_calstyle_2")->text(), QString("Senkrechte Linie"));
        // New texts must not disturb the bold font, which is kept for the toggle of the chosen
        // panel.
        QVERIFY(e->control<QToolButton>("b_calsettings")->font().bold() == false);
    }

    // Every control is named for assistive technology and has its place in
    // the Tab order (the spin buttons step by the arrow keys instead).
    void controlsAreNamedAndReachable() {
        auto e = editor("[calendar_1]\r\ntype=30\r\n");
        PageEditor::writeAt(e->theme() + kVcal, vcalBytes(CalendarSettings{}, picture(60, 40)));
        e->choose("calendar_1");
        CalendarPage* page = calendarPage(*e);
        QSet<QWidget*> chain;
        // The focus chain is a ring, so the walk ends when it is back at the page.
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) chain.insert(w);
        int controls = 0;
        for (QWidget* w : page->findChildren<QWidget*>()) {
            bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QAbstractButton*>(w) || qobject_cast<QSlider*>(w) ||
                           qobject_cast<kae::app::ColourSwatch*>(w);
            // An editable combo box has a line edit inside it. That one is skipped, since the
            // combo box is the control that gets the name and the focus.
            if (!control || (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget()))) continue;
            ++controls;
            QVERIFY2(!nameOf(page, w).isEmpty(), qPrintable(w->objectName()));
            // The spin buttons leave only after the check of their names: they need a name but no
            // place in the Tab order.
            if (w->objectName().endsWith("_up") || w->objectName().endsWith("_down")) continue;
            // Two conditions are needed: the widget must accept focus by Tab, and the chain
            // starting at the page must lead to it.
            QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(w->objectName()));
            QVERIFY2(chain.contains(w), qPrintable(w->objectName()));
        }
        // Keeps the loop from passing for want of anything to check, for instance if the page had
        // no children.
        QVERIFY(controls > 50);
    }
};

// Supplies a main() with a QApplication, which widgets need. The generated .moc is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(CalendarPageTest)
#include "test_calendar_page.moc"
