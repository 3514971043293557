/*
 * Edits the theme's clock: its place, format, time zone, font, background picture and the scripts
 * tied to times of day, with a running preview. load() fills the controls from the desktop file
 * through keyTable(), and apply() writes them back through the same table, the picture file
 * included. Day scripts take a path of their own: they live in a separate file and are saved when
 * the field is left, when another time is shown or at apply(). The preview has to exist before
 * anything calls showTime() or showFont(), and load() has to run before apply() writes.
 */
#include "app/pages/clock_page.h"

#include <QCheckBox>
#include <QFrame>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "app/dialogs.h"
#include "app/image_convert.h"
#include "app/widgets/picture_preview.h"
#include "app/interface_texts.h"
#include "app/preview_tick.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/command_buttons.h"
#include "app/widgets/page_controls.h"
#include "app/widgets/position_panel.h"
#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/files/file_io.h"
#include "core/image/empty_picture.h"
#include "core/files/change_journal.h"
#include "core/theme/align.h"
#include "core/theme/clock_format.h"
#include "core/theme/command_line.h"
#include "core/theme/digital_clock.h"
#include "core/theme/encodings.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"
#include "core/theme/zone_time.h"
#include "core/theme/page_values.h"

namespace kae::app {

namespace {

// The clock lives in the theme's first desktop file.
constexpr const char* kOwnerFile = "desktop0";
constexpr const char* kSection = "clock";
constexpr const char* kPictureFile = "t_clock1.bmp";
constexpr const char* kDayScriptsFile = "dayscripts.txt";
// The row of the key table at which the background picture is written.
constexpr const char* kPictureRow = "(background picture)";

// The size Image7 takes while there is no background picture.
constexpr int kEmptyWidth = theme::kClockEmptyWidth, kEmptyHeight = theme::kClockEmptyHeight;

// Gives the optional that the custom writers of keyTable() return, where an empty one means that
// the row has no value to write.
std::optional<std::string> number(long long v) { return std::to_string(v); }

// The anchors are all the clock's align holds: full width and full height do not count.
theme::AlignToggles anchorsOnly(theme::AlignToggles t) {
    t.fullWidth = t.fullHeight = false;
    return t;
}

// The spin buttons of a field ("UpDown2_up", "UpDown2_down") in a column named `name`.
QWidget* upDown(QWidget* parent, const char* name) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (auto [suffix, text, hint] : {std::tuple{"_up", "▲", "Up"}, std::tuple{"_down", "▼", "Down"}}) {
        auto* b = new QToolButton(box);
        // The box's name is also the start of the button names: "UpDown2" gives "UpDown2_up" and
        // "UpDown2_down", by which buildScripts() finds the buttons to connect them.
        b->setObjectName(QString(name) + suffix);
        b->setText(QString::fromUtf8(text));
        b->setAccessibleName(hint);
        b->setFixedSize(16, 11);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);  // the arrow keys in the field step as well
        b->setStyleSheet("font-size: 6pt; padding: 0px");
        column->addWidget(b);
    }
    return box;
}

}  // namespace

// The page starts with an empty picture and reads nothing from the theme until load().
ClockPage::ClockPage(PageServices services, QWidget* parent)
    : PropertyPage("clock", std::move(services), parent), background_(graphics::emptyPicture(0)) {
    buildLayout();
}

// Creates the controls from top to bottom. The object names matter beyond styling: keyTable()
// refers to controls by them, so a renamed control must be renamed there too.
void ClockPage::buildLayout() {
    auto dirty = [this] { markDirty(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    position_ = new PositionPanel(services(), this);
    position_->setFullToggleShown(false);  // no full width, full height or Indents for the clock
    position_->setSizeEditable(false);     // the size is the picture's, and is not stored
    position_->setLockShown(true);
    // Only left and top mark the page as changed. Fields 2 and 3 hold the size, which
    // setBackground() fills in itself, also while loading.
    for (int i = 0; i < 2; ++i) connect(position_->field(i), &QLineEdit::textChanged, this, dirty);
    outer->addWidget(position_);

    // Built before the format and zone lists, because their handlers call showTime(), which needs
    // the labels made here.
    outer->addWidget(buildPreview());

    // Format, zone, font and switches.
    auto* settings = new QGridLayout;
    settings->setHorizontalSpacing(6);
    settings->setVerticalSpacing(3);
    format_ = new QComboBox(this);
    format_->setObjectName("cb_clock");
    format_->setEditable(true);  // the user may type a format of their own
    format_->setInsertPolicy(QComboBox::NoInsert);
    // The items go in before the signal is connected: the first one sets the edit text, and
    // showTime() would then use zone_, which is not created yet.
    for (const char* f : theme::kClockFormats) format_->addItem(QString::fromLatin1(f));
    format_->setMinimumWidth(180);
    connect(format_, &QComboBox::editTextChanged, this, [this] {
        markDirty();
        showTime();
    });
    settings->addWidget(captionFor(this, "Clock Format:", format_), 0, 0);
    settings->addWidget(format_, 0, 1);

    zone_ = new QComboBox(this);
    zone_->setObjectName("cb_globaltimezone");
    for (int i = 0; i < theme::kTimeZoneCount; ++i) zone_->addItem(QString::fromStdString(theme::timeZoneCaption(i)));
    connect(zone_, &QComboBox::currentIndexChanged, this, [this] {
        markDirty();
        showTime();
    });
    settings->addWidget(captionFor(this, "Time Zone:", zone_), 1, 0);
    settings->addWidget(zone_, 1, 1);

    auto* fontRow = new QHBoxLayout;
    auto* fontButton = toolButton(this, "bf_syspad", "T", "Change Font");
    connect(fontButton, &QToolButton::clicked, this, &ClockPage::chooseFont);
    fontColour_ = new ColourSwatch("bc_syspad", dialogs(), this);
    fontColour_->setAccessibleName("Font colour");
    fontColour_->setToolTip("Font colour");
    // The colour is held twice, in font_ for the preview and in the swatch for the "fontcolor"
    // key. showFont() copies it to the swatch, which keeps the two alike.
    connect(fontColour_, &ColourSwatch::chosen, this, [this](uint32_t colour) {
        font_.colour = colour;
        showFont();
        markDirty();
    });
    fontSummary_ = new QLabel(this);
    fontSummary_->setObjectName("l_font_clock");
    fontRow->addWidget(fontButton);
    fontRow->addWidget(fontColour_);
    fontRow->addWidget(fontSummary_, 1);
    settings->addWidget(captionFor(this, "Font :", fontButton), 2, 0);
    settings->addLayout(fontRow, 2, 1, 1, 2);

    auto* switches = new QHBoxLayout;
    struct Switch {
        const char* name;
        const char* caption;
    } const boxes[] = {{"cb_showclock", "Show Clock"}, {"cb_clock_ontop", "Always on top"}};
    for (const Switch& s : boxes) {
        auto* box = new QCheckBox(s.caption, this);
        box->setObjectName(s.name);
        connect(box, &QCheckBox::toggled, this, dirty);
        switches->addWidget(box);
    }
    switches->addStretch(1);
    settings->addLayout(switches, 3, 0, 1, 3);
    settings->setColumnStretch(2, 1);
    outer->addLayout(settings);

    outer->addWidget(buildScripts());
    outer->addStretch(1);
}

QWidget* ClockPage::buildPreview() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    // Image7 holds the picture at its own size; L_clock stands centred over it.
    auto* area = new QFrame(row);
    area->setObjectName("P_clock");
    area->setFrameShape(QFrame::StyledPanel);
    area->setMinimumWidth(240);
    area->setFixedHeight(64);
    area->setAutoFillBackground(true);
    previewArea_ = area;
    // Both labels are children of the frame without a layout, so they share its coordinates and
    // placeTimeLabel() can centre one over the other from the picture's geometry.
    picture_ = new QLabel(area);
    picture_->setObjectName("Image7");
    picture_->setAccessibleName("Clock picture");
    // This margin of 4 pixels is counted on both sides, as 8, when setBackground() sizes the
    // frame.
    picture_->move(4, 4);
    time_ = new QLabel(area);
    time_->setObjectName("L_clock");
    time_->setAccessibleName("Clock preview");
    layout->addWidget(area, 1, Qt::AlignTop);

    QVBoxLayout* commands = pictureCommandColumn(row, {
        {"b_open_cl", "Open picture", [this] { openPicture(); }},
        {"b_paste_cl", "Paste", [this] { pastePicture(); }},
        {"b_copy_cl", "Copy", [this] { copyPicture(); }},
        {"b_delc", "Delete", [this] { deletePicture(); }},
        {"b_clocksave", "Export Clock", [this] { exportPicture(); }},
    });
    layout->addLayout(commands);
    return row;
}

QWidget* ClockPage::buildScripts() {
    auto* group = new QGroupBox("Scripts", this);
    group->setObjectName("gb_gclockscripts");
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    auto* enable = new QCheckBox("Enable", group);
    enable->setObjectName("cb_gclockscript");
    connect(enable, &QCheckBox::toggled, this, [this] { markDirty(); });
    grid->addWidget(enable, 0, 0, 1, 2);

    hour_ = lineEdit(group, "e_gclockh", 36);
    minute_ = lineEdit(group, "e_gclockm", 36);
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(2);
    struct Field {
        QLineEdit* edit;
        const char* caption;
        const char* upDownName;
        int high;
    } const fields[] = {{hour_, "Hour:", "UpDown2", 23}, {minute_, "Minute:", "UpDown3", 59}};
    for (const Field& f : fields) {
        // Set before textChanged is connected, since the handler calls showDayScript(), which uses
        // script_, created only after this loop.
        f.edit->setText("0");
        // Only the digits of a time of day can be typed (an empty field while typing).
        const char* pattern = f.high == 23 ? "([01]?[0-9]|2[0-3])?" : "([0-5]?[0-9])?";
        // For the hour "2" may be followed by 0 to 3, so "23" can be typed and "24" cannot. Text
        // set by the program does not pass the validator, which is why stepField() clamps its
        // value itself.
        f.edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), f.edit));
        f.edit->installEventFilter(this);
        QWidget* steps = upDown(group, f.upDownName);
        QLineEdit* edit = f.edit;
        int high = f.high;
        connect(steps->findChild<QToolButton*>(QString(f.upDownName) + "_up"), &QToolButton::clicked, this,
                [this, edit, high] { stepField(edit, 1, high); });
        connect(steps->findChild<QToolButton*>(QString(f.upDownName) + "_down"), &QToolButton::clicked, this,
                [this, edit, high] { stepField(edit, -1, high); });
        // Every change of the time brings up the script of the new time: typing "12" shows that of
        // hour 1 first and then that of hour 12.
        connect(f.edit, &QLineEdit::textChanged, this, [this] {
            markDirty();
            showDayScript();
        });
        timeRow->addWidget(captionFor(group, f.caption, f.edit));
        timeRow->addWidget(f.edit);
        timeRow->addWidget(steps);
        timeRow->addSpacing(8);
    }
    timeRow->addStretch(1);
    grid->addLayout(timeRow, 1, 0, 1, 2);

    script_ = lineEdit(group, "e_gclockscript");
    script_->installEventFilter(this);
    // Text put in by showDayScript() is not an edit, so the flag keeps a mere change of script
    // from marking the page here.
    connect(script_, &QLineEdit::textChanged, this, [this] {
        if (!showingScript_) markDirty();
    });
    // A command from the menu or the Script window counts as typed: the
    // script is saved when the field is left or another time is shown.
    auto target = [this](QWidget* anchor) {
        CommandTarget t = fieldTarget(script_, anchor);
        t.insert = [this](const QString& command) {
            // setText() clears the modified flag, so the flag has to be set after it; otherwise
            // the inserted command would never be saved.
            script_->setText(command);
            script_->setModified(true);
        };
        return t;
    };
    auto* commandRow = new QHBoxLayout;
    commandRow->setSpacing(2);
    commandRow->addWidget(script_, 1);
    commandRow->addWidget(commandMenuButton(group, "b_gclock", services(), target));
    commandRow->addWidget(scriptWindowButton(group, "b_gclockscript", services(), target));
    grid->addWidget(captionFor(group, "Command:", script_), 2, 0);
    grid->addLayout(commandRow, 2, 1);
    grid->setColumnStretch(1, 1);
    return group;
}

// Watches three fields: leaving the script field saves an edited script, and the up and down
// arrows step the hour and minute fields.
bool ClockPage::eventFilter(QObject* watched, QEvent* event) {
    // The modified flag keeps a visit to the field without typing from writing the file.
    if (watched == script_ && event->type() == QEvent::FocusOut && script_->isModified()) saveDayScript();
    if ((watched == hour_ || watched == minute_) && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepField(static_cast<QLineEdit*>(watched), key == Qt::Key_Up ? 1 : -1, watched == hour_ ? 23 : 59);
            // The key is used up here, so the field does not handle it as well.
            return true;
        }
    }
    return PropertyPage::eventFilter(watched, event);
}

void ClockPage::stepField(QLineEdit* field, int by, int high) {
    // An empty field counts as 0, so a step up gives 1 and a step down stays at 0. There is no
    // wrap-around: 23 stepped up stays 23, and the minute does not carry into the hour.
    int v = theme::parseFieldInteger(field->text().toStdString()).value_or(0) + by;
    field->setText(QString::number(std::clamp(v, 0, high)));
}

// One row for each stored key, used for reading in load() and for writing in apply(). Rows with
// Read::none() are either filled by load() itself or only written. The lambdas capture the page,
// so the table is built anew for each use and not kept.
std::vector<KeyBinding> ClockPage::keyTable() {
    return {
        {"type", nullptr, Read::none(), Write::constant("13")},
        {"x", "E_left", Read::text("200"), Write::text()},
        {"y", "E_top", Read::text("0"), Write::text()},
        {"locked", "cb_lock", Read::boolean(false), Write::boolean()},
        {"align", nullptr,
         Read::custom([this](const std::optional<std::string>& v) {
             // A missing value counts as 0. The mask keeps the lowest four flag bits, so flags of
             // 31 reach the panel as 15; the writer likewise drops full width and full height.
             int flags = theme::alignFlagsFromDecimal(storedInteger(v, 0));
             position_->setAlignFlags(flags & 15);
         }),
         Write::custom([this] { return number(theme::decimalAlignForm(anchorsOnly(position_->toggles()))); })},
        {kPictureRow, nullptr, Read::none(), Write::action([this]() -> std::optional<std::string> {
             // Set when load() could not read the picture file. The page then shows no picture,
             // and writing that state would destroy the user's file.
             if (leaveBackgroundFile_) return std::nullopt;
             // A clock without a picture leaves an empty file.
             std::vector<uint8_t> bytes;
             if (!graphics::isEmptyPicture(background_)) bytes = formats::encodeBmp(background_, formats::BmpDepth::Bits24);
             // Done in the middle of writing the keys, so a failure here throws out of writeKeys()
             // and the rows after it are not written.
             formats::writeFileAtomically(state().themePath + kPictureFile, bytes);
             return std::nullopt;
         })},
        {"enablescripts", "cb_gclockscript", Read::boolean(false), Write::boolean()},
        {"ontop", "cb_clock_ontop", Read::boolean(true), Write::boolean()},
        {"format", nullptr,
         Read::none(),  // read with the theme's codec in load()
         Write::custom([this] { return themeText(format_->currentText()); })},
        {"fontname", nullptr, Read::none(), Write::custom([this] { return themeText(font_.name); })},
        {"fontsize", nullptr, Read::none(), Write::custom([this] { return number(font_.size); })},
        {"fontcolor", "bc_syspad", Read::colour(0), Write::colour()},
        {"fontstyle", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             // Underline and strike-out, which no word stands for, leave the stored word.
             if (font_.underline || font_.strikeOut) return std::nullopt;
             return std::string(theme::themeFontStyleWord({font_.bold, font_.italic}));
         })},
        {"timezone", nullptr,
         Read::custom([this](const std::optional<std::string>& v) {
             // A zone no item stands for shows none (the local time) and stays as stored.
             const int index = storedInteger(v, 0);
             // Without the block, setting the index would mark the page as changed and draw the
             // time while loading is still under way.
             QSignalBlocker block(zone_);
             zone_->setCurrentIndex(index >= 0 && index < theme::kTimeZoneCount ? index : -1);
         }),
         Write::custom([this]() -> std::optional<std::string> {
             // No zone is selected when the stored number stands for no item; leaving the key out
             // keeps that number until the user picks a zone.
             if (zone_->currentIndex() < 0) return std::nullopt;
             return number(zone_->currentIndex());
         })},
        {"visible", "cb_showclock", Read::boolean(true), Write::boolean()},
    };
}

// Colours only the frame around the clock. It shows because the frame fills its own background
// with the window colour.
void ClockPage::showPreviewColour(uint32_t colourRef) {
    QPalette palette = previewArea_->palette();
    palette.setColor(QPalette::Window, qColorFromRef(colourRef));
    previewArea_->setPalette(palette);
}

// Fills the page in a fixed order: picture, keys, format, font, then the time and the day script,
// which depend on what came before. Picture errors are collected on the way, so that a bad picture
// does not keep the rest from loading.
void ClockPage::load(const PageLoad&) {
    state().currentSection = kSection;
    state().ownerFile = kOwnerFile;
    showPreviewColour(settingsPreviewColour());
    std::vector<std::string> problems;

    ini::IniFile file(theme::objectFilePath(state().themePath, kOwnerFile));
    TextCodec codec(file, state());

    // The background: a missing file and an empty one are no picture.
    Image picture = graphics::emptyPicture(0);
    // Cleared on each load, so that a bad picture in one theme does not stop the picture of the
    // next one from being written.
    leaveBackgroundFile_ = false;
    std::string picturePath = state().themePath + kPictureFile;
    if (theme::fileExists(picturePath)) {
        try {
            std::vector<uint8_t> bytes = formats::readFile(picturePath);
            if (!bytes.empty()) picture = formats::decodeBmp(bytes.data(), bytes.size(), picturePath);
        } catch (const UserError& e) {
            // The page goes on with the empty picture, and apply() leaves the unreadable file
            // alone.
            leaveBackgroundFile_ = true;
            problems.push_back(e.what());
        }
    }
    setBackground(picture);

    // Has to come before the font is read, as the "fontcolor" row puts the colour into the swatch
    // from which font_ takes it.
    loadKeys(keyTable(), file, kSection, codec);
    {
        QSignalBlocker block(format_);
        // A missing format counts as "hh:mm". The signal is blocked because reading a stored
        // format is no edit; the time is drawn further down.
        format_->setEditText(codec.decode(file.readString(kSection, "format", "hh:mm")));
    }

    // The page font, with the theme-wide style words.
    font_.colour = fontColour_->colour();
    font_.readThemeKeys(file, kSection, codec);
    showFont();

    // Read before showTime(), which passes it to the zone calculation. Without a tick service the
    // offset is 0.
    localOffsetMinutes_ = services().previewTick ? services().previewTick->localStandardOffsetMinutes() : 0;
    showTime();
    showDayScript();
    // Marks the clock as the loaded element; apply() writes nothing while another element stands
    // here.
    state().currentElement = kSection;
    // From here on the service drives the preview: each call draws the time again with the format
    // and zone then in the controls.
    if (services().previewTick) services().previewTick->start([this] { showTime(); });

    // The message comes last, when the controls are filled, so the user sees the page as it was
    // loaded behind the dialog.
    if (!problems.empty()) {
        QStringList lines;
        for (const std::string& p : problems) lines << QString::fromStdString(p);
        dialogs().showError(this, lines.join("\n"));
    }
}

void ClockPage::apply() {
    if (state().currentElement != kSection) return;  // nothing of this page is loaded
    // A script still being typed when the page is written (Close pressed by
    // its shortcut, which takes no focus) is saved too, not lost with the window.
    if (script_->isModified()) saveDayScript();
    // All keys go through a single update of the desktop file. The codec is made from the file as
    // opened for writing, so the texts match its encoding.
    ini::update(theme::objectFilePath(state().themePath, kOwnerFile), [&](ini::IniFile& file) {
        writeKeys(keyTable(), file, kSection, TextCodec(file, state()));
    });
}

// Takes over the picture for the page and brings the label, the frame, the size fields and the
// place of the time in line with it. Whoever changes the picture has to come through here, or
// these drift apart.
void ClockPage::setBackground(const Image& picture) {
    background_ = graphics::isEmptyPicture(picture) ? graphics::emptyPicture(0) : picture;
    bool empty = graphics::isEmptyPicture(background_);
    if (empty) {
        picture_->clear();
        picture_->resize(kEmptyWidth, kEmptyHeight);
    } else {
        picture_->setPixmap(QPixmap::fromImage(toQImage(background_)));
        // The label is in no layout and does not take the pixmap's size by itself, while the
        // centring of the time relies on its geometry.
        picture_->resize(background_.width, background_.height);
    }
    // The frame grows with the picture but does not shrink below 240 by 64. A picture of 300 by
    // 100 gives 308 by 108; one of 120 by 50 keeps 240 by 64.
    previewArea_->setMinimumWidth(std::max(240, picture_->width() + 8));
    previewArea_->setFixedHeight(std::max(64, picture_->height() + 8));
    // The size fields show the size the clock is drawn at (the empty clock's
    // without a picture); they are not stored.
    position_->field(2)->setText(QString::number(empty ? kEmptyWidth : background_.width));
    position_->field(3)->setText(QString::number(empty ? kEmptyHeight : background_.height));
    placeTimeLabel();
}

// Brings the summary, the swatch and the preview label in line with font_, so it has to be called
// after each change of font_.
void ClockPage::showFont() {
    fontSummary_->setText(font_.summary());
    fontColour_->setColour(font_.colour);
    time_->setFont(font_.toQFont());
    QPalette palette = time_->palette();
    palette.setColor(QPalette::WindowText, qColorFromRef(font_.colour));
    time_->setPalette(palette);
    // Another font changes the size of the text, so the label has to be centred again.
    placeTimeLabel();
}

// Draws the time from the controls as they stand, so an edited format or zone shows at once,
// before it is applied. Without a tick service the system clock is used.
void ClockPage::showTime() {
    QDateTime now = services().previewTick ? services().previewTick->now() : QDateTime::currentDateTime();
    // The list index is passed as it is, including -1 when no zone is selected.
    auto shown = theme::zoneTime(zone_->currentIndex(), localOffsetMinutes_, toLocalSeconds(now));
    time_->setText(QString::fromStdString(theme::formatClockTime(format_->currentText().toStdString(), shown)));
    // A screen reader names the label by its fixed name; the time it shows is read as the description.
    time_->setAccessibleDescription(time_->text());
    placeTimeLabel();
}

void ClockPage::placeTimeLabel() {
    // The label has to take the size of its new text first, as the offsets below are worked out
    // from its width and height.
    time_->adjustSize();
    QRect area = picture_->geometry();
    time_->move(area.x() + theme::centredOffset(area.width(), time_->width()),
                area.y() + theme::centredOffset(area.height(), time_->height()));
    // Keeps the time in front of the picture, which is a sibling in the same frame.
    time_->raise();
}

// Changes the script field over to the hour and minute now shown.
void ClockPage::showDayScript() {
    // Comes first, while scriptTheme_ and scriptSection_ still name the place of the old script.
    // The spin buttons take no focus, so a click on them after typing a script causes no save by
    // leaving the field.
    if (script_->isModified()) saveDayScript();
    std::string section = theme::dayScriptSection(hour_->text().toStdString(), minute_->text().toStdString());
    QString script;
    try {
        ini::IniFile file(state().themePath + kDayScriptsFile);
        script = TextCodec(file, state()).decode(file.readString(section, "script", ""));
    } catch (const UserError& e) {
        // The field shows nothing; what is typed into it is saved once the file can be written.
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
    showingScript_ = true;
    // This also clears the modified flag, so a script that is only shown is not saved again.
    script_->setText(script);
    showingScript_ = false;
    // The theme is remembered with the section, so a later save goes to the theme the script was
    // read from even if another one has been opened since.
    scriptTheme_ = state().themePath;
    scriptSection_ = section;
}

// Stores the field under the theme and time it was shown for, not under those now in the controls,
// which may already have changed.
void ClockPage::saveDayScript() {
    // No script has been shown yet, so there is no place to save to.
    if (scriptSection_.empty()) return;
    const std::string path = scriptTheme_ + kDayScriptsFile;
    const QString text = script_->text();
    try {
        // Clearing a field whose time has no section needs no write, so neither the file nor the
        // journal is touched.
        if (text.isEmpty() && !ini::IniFile(path).hasSection(scriptSection_)) {
            script_->setModified(false);  // nothing to remove
            return;
        }
        ini::JournalStepScope step("day script " + scriptSection_ + " in " + kDayScriptsFile);
        ini::update(path, [&](ini::IniFile& file) {
            // An empty script removes the whole section of its time instead of leaving an empty
            // key behind.
            if (text.isEmpty()) file.eraseSection(scriptSection_);
            else file.writeString(scriptSection_, "script", TextCodec(file, state()).encode(text));
        });
        ini::changeJournal().markThemeWide();
        // Cleared only once the update has succeeded; a failure jumps past this line.
        script_->setModified(false);
    } catch (const UserError& e) {
        // The script stays in the field, still modified, to be saved again.
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
}

std::string ClockPage::themeText(const QString& text) {
    // The file's encoding alone: the page's write session may hold the file open.
    return TextCodec(ini::encodingOfFile(theme::objectFilePath(state().themePath, kOwnerFile)), state()).encode(text);
}

}  // namespace kae::app
