/*
 * Edits one calendar of a theme, whose data lies in two places: keys in a section of the owner's
 * ini file, and a .vcal file with the look of the calendar. load fills the controls from both
 * under a FillGuard and renders once; after that a change in a control goes through edited(),
 * which marks the page dirty and calls render() to lay out the scene and hand it to the preview.
 * apply writes both back, through the same key table that load reads with. calendarFileUnread_
 * carries a failed read from load to apply, so that the .vcal file is then left alone.
 */
#include "app/pages/calendar_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "app/dialogs.h"
#include "app/interface_texts_applier.h"
#include "app/pages/calendar_preview.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/page_controls.h"
#include "app/widgets/position_panel.h"
#include "core/error.h"
#include "core/formats/vcal.h"
#include "core/theme/calendar.h"
#include "core/image/empty_picture.h"
#include "core/i18n/language.h"
#include "core/ini/ini_syntax.h"
#include "app/widgets/picture_preview.h"
#include "core/theme/command_line.h"
#include "core/theme/page_values.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {




// The show flags: check box, built-in caption, key, read default.
struct ShowFlag {
    // The object name given to the check box in buildColoursPanel; keyTable binds the key to the
    // same name.
    const char* control;
    const char* caption;
    const char* key;
    bool fallback;
};
// In the order of the colour rows (Days .. Events, then Grid).
const ShowFlag kShowFlags[7] = {
    {"label36", "Days", "showd", true},       {"label37", "Today", "showtd", true},
    {"label43", "Days of the Week", "showc", true}, {"label54", "Caption", "showcp", true},
    {"cb_calsel", "Selected", "shows", false}, {"cb_caleve", "Events", "showe", false},
    {"label45", "Grid", "showg", true},
};

// The colour swatches of each element: text, background, shadow.
const char* const kSwatchNames[theme::kCalendarElements][3] = {
    {"p_color_d1", "p_color_d2", "p_color_d3"},    {"p_color_td1", "p_color_td2", "p_color_td3"},
    {"p_color_c1", "p_color_c2", "p_color_c3"},    {"p_color_cp1", "p_color_cp2", "p_color_cp3"},
    {"p_color_s1", "p_color_s2", "p_color_s3"},    {"p_color_e1", "p_color_e2", "p_color_e3"},
};
// The middle of a swatch's tool tip and accessible name, as in "Today background colour".
const char* const kColourParts[3] = {"text", "background", "shadow"};

const char* const kFontButtons[theme::kCalendarFonts] = {"b_font_cal1", "b_font_cal2", "b_font_cal3"};
const char* const kFontCaptions[theme::kCalendarFonts] = {"Days", "Days of the Week", "Caption"};

// The position in this list is the item number of a CalendarChoice, so the order is fixed:
// showChoice takes the number as the combo box index.
const char* const kChoices[theme::kCalendarChoices] = {"Current", "Next", "Previous"};

// What a month or year list holds: the item whose text it shows, or the typed text.
theme::CalendarChoice choiceOf(const QComboBox* box) {
    // The text is compared rather than currentIndex(), which can still point at an earlier item
    // while something else is being typed. "Next" gives item 1 whether picked or typed; "2024"
    // gives item -1 with the text "2024".
    QString text = box->currentText();
    for (int i = 0; i < theme::kCalendarChoices && i < box->count(); ++i)
        if (text == box->itemText(i)) return {i, {}};
    return {-1, text.toStdString()};
}

void showChoice(QComboBox* box, const theme::CalendarChoice& choice) {
    if (choice.item >= 0) {
        box->setCurrentIndex(choice.item);
        box->setEditText(box->itemText(choice.item));
    } else {
        // The index goes first: changing it replaces the edit text, so the typed text would be
        // lost the other way round.
        box->setCurrentIndex(-1);
        box->setEditText(QString::fromStdString(choice.text));
    }
}

int integerOf(const QLineEdit* field) { return theme::integerFromField(field->text().toStdString()); }

// The page's default source of the date. The constructor stores the function, not its result, so
// render() asks for the day each time it runs.
theme::CalendarDate systemToday() {
    QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

// The names the shell takes from the system's language.
theme::CalendarNames localNames() {
    theme::CalendarNames names;
    QLocale locale;
    for (int m = 1; m <= 12; ++m) {
        // The standalone form is the one a language uses for a month named by itself; in some
        // languages it differs from the form used inside a date.
        names.months[size_t(m - 1)] = locale.standaloneMonthName(m, QLocale::LongFormat).toStdString();
        names.shortMonths[size_t(m - 1)] = locale.monthName(m, QLocale::ShortFormat).toStdString();
    }
    // The day arrays start on Sunday: slot 0 is Qt's day 7, slots 1 to 6 are Qt's Monday to
    // Saturday.
    for (int d = 0; d < 7; ++d) {
        int qtDay = d == 0 ? 7 : d;  // Qt counts Monday 1 .. Sunday 7
        names.days[size_t(d)] = locale.dayName(qtDay, QLocale::LongFormat).toStdString();
        names.shortDays[size_t(d)] = locale.dayName(qtDay, QLocale::ShortFormat).toStdString();
    }
    return names;
}

}  // namespace

// Builds the controls first and fills them afterwards, because setSettings writes straight into
// them. The check boxes, the month and the year are set separately: they belong to the ini keys
// and setSettings does not touch them.
CalendarPage::CalendarPage(PageServices services, QWidget* parent)
    : PropertyPage("calendar", std::move(services), parent), today_(systemToday) {
    background_ = graphics::emptyPicture(0);
    buildLayout();
    // The controls start with the settings of a calendar without a file.
    FillGuard guard(*this);
    formats::CalendarFileImport defaults;
    // Makes setSettings fill the later colour rows and the caption's coordinates too, which it
    // otherwise leaves as they are.
    defaults.hasExtras = true;
    setSettings(defaults);
    for (QCheckBox* check : showChecks_) check->setChecked(true);
    showChoice(month_, {0, {}});
    showChoice(year_, {0, {}});
}

// Controls that start with items or a value get them before their signal is connected, here and in
// the panel builders. Otherwise edited() would run during the build and render would reach for
// controls and a preview that do not exist yet. Keep that order when adding a control.
void CalendarPage::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    position_ = new PositionPanel(services(), this);
    outer->addWidget(position_);

    // The three panels, switched by toggles; the chosen one in bold.
    auto* toggles = new QHBoxLayout;
    auto* toggleGroup = new QButtonGroup(this);
    const char* toggleNames[3] = {"b_calmain", "b_calsettings", "b_calcolors"};
    const char* toggleCaptions[3] = {"Main", "Settings", "Colors"};
    for (int i = 0; i < 3; ++i) {
        panelToggles_[size_t(i)] = toolButton(this, toggleNames[i], toggleCaptions[i], toggleCaptions[i], true);
        panelToggles_[size_t(i)]->setAccessibleName({});  // named by its caption
        panelToggles_[size_t(i)]->setMinimumWidth(80);
        // The id is the panel's index in panels_, so the three addWidget calls for the panels
        // below must keep the order of the toggles.
        toggleGroup->addButton(panelToggles_[size_t(i)], i);
        toggles->addWidget(panelToggles_[size_t(i)]);
    }
    toggles->addStretch(1);
    // idClicked answers to clicks but not to setChecked(), so showPanel can set the toggles itself
    // without being called again.
    connect(toggleGroup, &QButtonGroup::idClicked, this, &CalendarPage::showPanel);
    outer->addLayout(toggles);

    auto* body = new QHBoxLayout;
    panels_ = new QStackedWidget(this);
    panels_->setObjectName("p_calpanels");
    panels_->addWidget(buildMainPanel());
    panels_->addWidget(buildSettingsPanel());
    panels_->addWidget(buildColoursPanel());
    body->addWidget(panels_, 1, Qt::AlignTop);

    // The preview and its picture tools.
    auto* previewColumn = new QVBoxLayout;
    preview_ = new CalendarPreview(this);
    preview_->setObjectName("Image_cal");
    preview_->setAccessibleName("Calendar preview");
    previewColumn->addWidget(preview_);
    auto* tools = new QHBoxLayout;
    struct Tool {
        const char* name;
        const char* text;
        const char* hint;
        // The member function run on this page when the button is clicked; a further tool needs a
        // row in the table and such a function.
        void (CalendarPage::*run)();
    } const commands[] = {
        {"b_open_cl", "Open", "Open picture", &CalendarPage::openPicture},
        {"b_delc", "Delete", "Delete", &CalendarPage::deletePicture},
        {"b_save_cl", "Export", "Export", &CalendarPage::exportCalendar},
    };
    for (const Tool& t : commands) {
        QToolButton* b = toolButton(this, t.name, t.text, t.hint);
        connect(b, &QToolButton::clicked, this, t.run);
        tools->addWidget(b);
    }
    tools->addStretch(1);
    previewColumn->addLayout(tools);
    previewColumn->addStretch(1);
    body->addLayout(previewColumn);
    outer->addLayout(body, 1);
    // Comes last because it needs both the toggles and the filled stack; it also checks the first
    // toggle and makes it bold, which the loop above does not do.
    showPanel(0);
}

QWidget* CalendarPage::buildMainPanel() {
    // Made without a parent: adding it to panels_ in buildLayout gives it one, and with it an
    // owner. The other two panels are handled alike.
    auto* panel = new QWidget;
    panel->setObjectName("p_calmain");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* styleBox = new QGroupBox("Style", panel);
    styleBox->setObjectName("rg_calstyle");
    auto* styles = new QVBoxLayout(styleBox);
    styles->setContentsMargins(6, 2, 6, 2);
    styles->setSpacing(0);
    style_ = new QButtonGroup(this);
    const char* styleCaptions[3] = {"Classic", "Horizontal line", "Vertical line"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(styleCaptions[i], styleBox);
        radio->setObjectName(QString("rg_calstyle_%1").arg(i));
        // The id is the number of the theme::CalendarStyle value: settings() casts it to the enum,
        // and setSettings finds the button by it.
        style_->addButton(radio, i);
        styles->addWidget(radio);
    }
    // A change of style signals twice, once for the button that goes up and once for the one that
    // goes down; taking just the latter renders once.
    connect(style_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) edited();
    });
    column->addWidget(styleBox);

    auto* form = new QFormLayout;
    // Makes the month and the year box, which take a listed word or typed text. NoInsert keeps
    // typed text out of the list when Return is pressed, so the list stays at the words of
    // kChoices. editTextChanged covers both ways of changing the box, as a pick changes the edit
    // text as well.
    auto choiceList = [&](const char* name, const char* caption) {
        auto* box = new QComboBox(panel);
        box->setObjectName(name);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        for (const char* c : kChoices) box->addItem(c);
        connect(box, &QComboBox::editTextChanged, this, &CalendarPage::edited);
        form->addRow(captionFor(panel, caption, box), box);
        return box;
    };
    month_ = choiceList("cb_calm", "Month");
    year_ = choiceList("cb_caly", "Year");
    firstDay_ = new QComboBox(panel);
    firstDay_->setObjectName("cb_cald");
    // The index is the stored firstDay value: 0 for Sunday, 1 for Monday.
    firstDay_->addItems({"Sunday", "Monday"});
    connect(firstDay_, &QComboBox::currentIndexChanged, this, &CalendarPage::edited);
    form->addRow(captionFor(panel, "First day of week", firstDay_), firstDay_);
    textBlock_ = lineEdit(panel, "e_caltext");
    connect(textBlock_, &QLineEdit::textChanged, this, &CalendarPage::edited);
    form->addRow(captionFor(panel, "Associated Text Block", textBlock_), textBlock_);
    auto* opacityRow = new QHBoxLayout;
    opacity_ = new QSlider(Qt::Horizontal, panel);
    opacity_->setObjectName("TrackBar4");
    opacity_->setRange(0, 100);
    opacity_->setValue(100);
    opacityLabel_ = new QLabel("100%", panel);
    opacityLabel_->setObjectName("l_opacity_c");
    opacityLabel_->setMinimumWidth(36);
    // The label is set outside edited(), so it follows the slider during a load too, when edited()
    // returns at once.
    connect(opacity_, &QSlider::valueChanged, this, [this](int v) {
        opacityLabel_->setText(QString("%1%").arg(v));
        edited();
    });
    opacityRow->addWidget(opacity_, 1);
    opacityRow->addWidget(opacityLabel_);
    form->addRow(captionFor(panel, "Opacity", opacity_), opacityRow);
    column->addLayout(form);
    column->addStretch(1);
    return panel;
}

QWidget* CalendarPage::buildSettingsPanel() {
    auto* panel = new QWidget;
    panel->setObjectName("p_calsettings");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    // The calendar rectangle; X and Y step within -2000..2000, typed values are not limited.
    auto* rectangle = new QGroupBox("Calendar rectangle", panel);
    rectangle->setObjectName("gb_calrect");
    auto* grid = new QGridLayout(rectangle);
    grid->setContentsMargins(6, 2, 6, 4);
    const char* names[4] = {"e_calx", "e_caly", "e_calw", "e_calh"};
    const char* captions[4] = {"X:", "Y:", "Width:", "Height:"};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* field = lineEdit(rectangle, names[i], 56);
        // The order x, y, width, height is relied on elsewhere: settings() and setSettings use
        // these indexes, keyTable takes 2 and 3 for the size, and eventFilter takes 0 and 1.
        rectangle_[size_t(i)] = field;
        connect(field, &QLineEdit::textChanged, this, &CalendarPage::edited);
        auto* box = new QHBoxLayout;
        box->setSpacing(0);
        box->addWidget(field);
        if (i < 2) {
            auto* steps = new QVBoxLayout;
            steps->setSpacing(0);
            for (int by : {1, -1}) {
                // The object name is the field's name with _up or _down added; eventFilter finds
                // the button by that name.
                QToolButton* b = toolButton(rectangle, (QString(names[i]) + (by > 0 ? "_up" : "_down")).toLatin1(),
                                            by > 0 ? QStringLiteral("▲") : QStringLiteral("▼"), by > 0 ? "Up" : "Down");
                b->setFixedSize(16, 11);
                b->setAutoRepeat(true);
                b->setFocusPolicy(Qt::NoFocus);  // the arrow keys in the field step too
                b->setStyleSheet("font-size: 6pt; padding: 0px");
                connect(b, &QToolButton::clicked, this, [field, by] {
                    // Text that gives no integer counts as 0, so Up turns it into 1. The limit
                    // applies after the step: 2000 stays 2000 on Up, and a typed 5000 becomes 4999
                    // on Down and is then cut to 2000.
                    int v = theme::parseFieldInteger(field->text().toStdString()).value_or(0) + by;
                    field->setText(QString::number(std::clamp(v, -2000, 2000)));
                });
                steps->addWidget(b);
                rectangleSteps_.push_back(b);
            }
            box->addLayout(steps);
            field->installEventFilter(this);
        }
        // Fills the grid column by column: X and Y stand in rows 0 and 1 of column 0, Width and
        // Height in rows 0 and 1 of column 2, with the fields one column to the right of their
        // captions.
        grid->addWidget(captionFor(rectangle, captions[i], field), i % 2, (i / 2) * 2);
        grid->addLayout(box, i % 2, (i / 2) * 2 + 1);
    }
    grid->setColumnStretch(4, 1);
    column->addWidget(rectangle);

    // The caption: its format, alignment, fixed coordinates and turn.
    auto* captionForm = new QFormLayout;
    captionFormat_ = new QComboBox(panel);
    captionFormat_->setObjectName("cb_calc");
    captionFormat_->setEditable(true);
    captionFormat_->setInsertPolicy(QComboBox::NoInsert);
    captionFormat_->addItems({"mmmm", "mmmm yyyy", "dd mmmm yyyy"});
    connect(captionFormat_, &QComboBox::editTextChanged, this, &CalendarPage::edited);
    captionForm->addRow(captionFor(panel, "Caption format:", captionFormat_), captionFormat_);
    auto* alignRow = new QHBoxLayout;
    align_ = new QButtonGroup(this);
    const char* alignNames[3] = {"ca1", "ca2", "ca3"};
    const char* alignHints[3] = {"Align left", "Align center", "Align right"};
    const char* alignGlyphs[3] = {"⇤", "↔", "⇥"};
    for (int i = 0; i < 3; ++i) {
        QToolButton* b = toolButton(panel, alignNames[i], alignGlyphs[i], alignHints[i], true);
        b->setFixedSize(26, 22);
        // The ids run from 1 to 3 because 0 means that no alignment is chosen: settings() turns
        // the group's -1 for no checked button into 0.
        align_->addButton(b, i + 1);
        alignRow->addWidget(b);
    }
    alignRow->addStretch(1);
    connect(align_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) edited();
    });
    auto* alignLabel = new QLabel("Alignment:", panel);
    alignLabel->setBuddy(align_->button(1));
    captionForm->addRow(alignLabel, alignRow);

    captionAtXY_ = new QCheckBox("Use X,Y coordinates", panel);
    captionAtXY_->setObjectName("cb_calcap");
    connect(captionAtXY_, &QCheckBox::toggled, this, &CalendarPage::edited);
    captionForm->addRow(captionAtXY_);
    auto* xyRow = new QHBoxLayout;
    const char* xyNames[2] = {"e_calcapx", "e_calcapy"};
    for (int i = 0; i < 2; ++i) {
        captionXY_[size_t(i)] = lineEdit(panel, xyNames[i], 56);
        connect(captionXY_[size_t(i)], &QLineEdit::textChanged, this, &CalendarPage::edited);
        xyRow->addWidget(captionFor(panel, i == 0 ? "X:" : "Y:", captionXY_[size_t(i)]));
        xyRow->addWidget(captionXY_[size_t(i)]);
    }
    rotatePlus_ = toolButton(panel, "b_r1", QStringLiteral("+90°"), "Rotate +90 degrees", true);
    rotateMinus_ = toolButton(panel, "b_r2", QStringLiteral("-90°"), "Rotate -90 degrees", true);
    for (QToolButton* b : {rotatePlus_, rotateMinus_}) {
        // These two are not in a QButtonGroup, since an exclusive group would not let the user
        // release the checked one; rotationToggled keeps them from both being down.
        connect(b, &QToolButton::toggled, this, [this, b](bool down) { rotationToggled(b, down); });
        xyRow->addWidget(b);
    }
    xyRow->addStretch(1);
    captionForm->addRow(xyRow);
    column->addLayout(captionForm);

    // The fonts of the three texts.
    auto* fonts = new QGridLayout;
    for (int i = 0; i < theme::kCalendarFonts; ++i) {
        QToolButton* b = toolButton(panel, kFontButtons[i], "T", QString("Font: ") + kFontCaptions[i]);
        // The index i names the same text in fonts_, kFontButtons, kFontCaptions and
        // fontSummaries_, so it must be captured by value; the loop variable is gone when the
        // click comes.
        connect(b, &QToolButton::clicked, this, [this, i] { chooseFont(i); });
        fontSummaries_[size_t(i)] = new QLabel(panel);
        fontSummaries_[size_t(i)]->setObjectName(QString("l_font_cal%1").arg(i + 1));
        fonts->addWidget(captionFor(panel, kFontCaptions[i], b), i, 0);
        fonts->addWidget(b, i, 1);
        fonts->addWidget(fontSummaries_[size_t(i)], i, 2);
    }
    fonts->setColumnStretch(2, 1);
    column->addLayout(fonts);
    column->addStretch(1);
    return panel;
}

// Lays out one row for each entry of kShowFlags, under a row of headings, hence row + 1 in the
// grid. The row number also indexes showChecks_ and swatches_, so the order of kShowFlags must
// match that of the calendar elements.
QWidget* CalendarPage::buildColoursPanel() {
    auto* panel = new QWidget;
    panel->setObjectName("p_calcolors");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    const char* headings[3] = {"Text", "Background", "Shadow"};
    for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(headings[c], panel), 0, c + 1, Qt::AlignHCenter);
    for (int row = 0; row < 7; ++row) {
        const ShowFlag& flag = kShowFlags[row];
        auto* check = new QCheckBox(flag.caption, panel);
        check->setObjectName(flag.control);
        connect(check, &QCheckBox::toggled, this, &CalendarPage::edited);
        showChecks_[size_t(row)] = check;
        grid->addWidget(check, row + 1, 0);
        auto addSwatch = [&](const char* name, const QString& what, int column) {
            auto* swatch = new ColourSwatch(name, dialogs(), panel);
            swatch->setToolTip(what);
            swatch->setAccessibleName(what);
            swatch->setFixedSize(40, 20);
            connect(swatch, &ColourSwatch::chosen, this, &CalendarPage::edited);
            grid->addWidget(swatch, row + 1, column, Qt::AlignHCenter);
            return swatch;
        };
        if (row < theme::kCalendarElements) {
            for (int c = 0; c < 3; ++c)
                swatches_[size_t(row)][size_t(c)] =
                    addSwatch(kSwatchNames[row][c], QString("%1 %2 colour").arg(flag.caption, kColourParts[c]), c + 1);
        } else {
            // The grid lines have one colour, which stands in the Text column.
            gridSwatch_ = addSwatch("p_color_g", "Grid colour", 1);
        }
    }
    // Row 8 is the first one below the heading and the seven flags; stretching it keeps the rows
    // together at the top.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(4, 1);
    return panel;
}

void CalendarPage::showPanel(int panel) {
    panels_->setCurrentIndex(panel);
    for (int i = 0; i < 3; ++i) {
        QToolButton* b = panelToggles_[size_t(i)];
        b->setChecked(i == panel);
        QFont f = b->font();
        f.setBold(i == panel);
        b->setFont(f);
    }
}

int CalendarPage::shownPanel() const { return panels_->currentIndex(); }

// Lets the Up and Down keys in the X and Y fields do what their step buttons do. The key is turned
// into a click on the button found by name, "e_calx_up" for Up in e_calx, so the keys share the
// buttons' step and limits. Returning true keeps the key from the field; other keys and events go
// on to the base class.
bool CalendarPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        for (QLineEdit* field : {rectangle_[0], rectangle_[1]})
            if (watched == field && (key == Qt::Key_Up || key == Qt::Key_Down)) {
                QString name = field->objectName() + (key == Qt::Key_Up ? "_up" : "_down");
                if (auto* b = findChild<QToolButton*>(name)) b->click();
                return true;
            }
    }
    return PropertyPage::eventFilter(watched, event);
}

// Binds the ini keys to the controls for both directions: load reads through this table and apply
// writes through it, in the order of the rows. Rows with a control name use that control; rows
// with a null name work through a constant or custom functions. The table is built anew for each
// call.
std::vector<KeyBinding> CalendarPage::keyTable() {
    auto number = [](long long v) { return std::optional<std::string>(std::to_string(v)); };
    // The size written is the rectangle's, raised to the background's.
    auto raised = [this, number](int field, int backgroundSide, int shown) {
        int side = std::max(integerOf(rectangle_[size_t(field)]), backgroundSide);
        position_->field(shown)->setText(QString::number(side));
        return number(side);
    };
    std::vector<KeyBinding> rows = {
        {"locked", "cb_lock", Read::boolean(false), Write::boolean()},
        {"type", nullptr, Read::none(), Write::constant("30")},
        {"textblock", "e_caltext", Read::text(), Write::text()},
    };
    // The show flags in their write order.
    for (int i : {0, 1, 4, 5, 2, 3, 6})
        rows.push_back({kShowFlags[i].key, kShowFlags[i].control, Read::boolean(kShowFlags[i].fallback),
                        Write::boolean()});
    std::vector<KeyBinding> rest = {
        {"x", "E_left", Read::integer(0), Write::integerFromField()},
        {"y", "E_top", Read::integer(0), Write::integerFromField()},
        {"width", "E_width", Read::text("175"),
         Write::custom([=, this] { return raised(2, background_.width, 2); })},
        {"height", "E_height", Read::text("140"),
         Write::custom([=, this] { return raised(3, background_.height, 3); })},
        {"align", nullptr,
         Read::custom([=, this](const std::optional<std::string>& v) { position_->setAlignFlags(storedInteger(v, 0)); }),
         Write::custom([=, this] { return number(position_->alignFlags(true)); })},
        {"month", "cb_calm",
         Read::custom([=, this](const std::optional<std::string>& v) {
             showChoice(month_, theme::monthChoiceFromKey(storedInteger(v, 0)));
         }),
         Write::custom([=, this] { return number(monthKey()); })},
        {"year", "cb_caly",
         Read::custom([=, this](const std::optional<std::string>& v) {
             showChoice(year_, theme::yearChoiceFromKey(storedInteger(v, 0)));
         }),
         Write::custom([=, this] { return number(yearKey()); })},
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

// The common end of the controls' change signals. Returning early during a fill also keeps a load
// from marking the page as changed by the user.
void CalendarPage::edited() {
    if (filling()) return;  // the load renders once at its end
    markDirty();
    render();
}

// Collects the look of the calendar from the controls. The number fields go through integerOf, so
// text that is no integer can end this with an exception; render() catches UserError around the
// call. The texts come out as UTF-8, whereas setSettings expects them in the interface code page,
// so a result with other than ASCII characters cannot simply be passed back to it.
theme::CalendarSettings CalendarPage::settings() const {
    theme::CalendarSettings s;
    // checkedId() is -1 while no style is checked; that counts as style 0.
    s.style = theme::CalendarStyle(std::max(0, style_->checkedId()));
    s.opacity = opacity_->value();
    s.x = integerOf(rectangle_[0]);
    s.y = integerOf(rectangle_[1]);
    s.width = integerOf(rectangle_[2]);
    s.height = integerOf(rectangle_[3]);
    s.firstDay = firstDay_->currentIndex() == 1 ? 1 : 0;
    s.captionFormat = captionFormat_->currentText().toStdString();
    s.captionAlign = std::max(0, align_->checkedId());
    s.captionAtXY = captionAtXY_->isChecked();
    s.captionX = integerOf(captionXY_[0]);
    s.captionY = integerOf(captionXY_[1]);
    s.rotation = rotatePlus_->isChecked()    ? theme::CaptionRotation::Plus90
                 : rotateMinus_->isChecked() ? theme::CaptionRotation::Minus90
                                             : theme::CaptionRotation::None;
    // The page's own copy is the source here: the controls show a summary of the fonts, not their
    // full values.
    s.fonts = fonts_;
    for (size_t e = 0; e < theme::kCalendarElements; ++e)
        s.colours[e] = {swatches_[e][0]->colour(), swatches_[e][1]->colour(), swatches_[e][2]->colour()};
    s.grid = gridSwatch_->colour();
    return s;
}

int CalendarPage::monthKey() const { return theme::monthKeyFromChoice(choiceOf(month_)); }
int CalendarPage::yearKey() const { return theme::yearKeyFromChoice(choiceOf(year_)); }

theme::CalendarShow CalendarPage::showFlags() const {
    auto on = [this](int row) { return showChecks_[size_t(row)]->isChecked(); };
    // The values go in the order of the key table's loop, not in that of the check boxes: 4 and 5,
    // Selected and Events, come before 2 and 3, Days of the Week and Caption.
    return {on(0), on(1), on(4), on(5), on(2), on(3), on(6)};
}

// Puts the contents of a calendar file, or the defaults, into the controls. Call it under a
// FillGuard, as the constructor and load do, or the setters would each mark the page dirty and
// render a mixture of old and new values. The style must be one of the three button ids, since
// button() returns null for another number and the result is used at once.
void CalendarPage::setSettings(const formats::CalendarFileImport& read) {
    const theme::CalendarSettings& s = read.settings;
    TextCodec codec(interfaceCodePage(state()));
    style_->button(int(s.style))->setChecked(true);
    opacity_->setValue(s.opacity);
    rectangle_[0]->setText(QString::number(s.x));
    rectangle_[1]->setText(QString::number(s.y));
    rectangle_[2]->setText(QString::number(s.width));
    rectangle_[3]->setText(QString::number(s.height));
    firstDay_->setCurrentIndex(s.firstDay == 1 ? 1 : 0);
    captionFormat_->setEditText(codec.decode(s.captionFormat));
    // An exclusive group does not let its checked button be released, so the rule is lifted for a
    // moment. For alignment 0, button(0) is null, no button equals it, and all three end up
    // released.
    align_->setExclusive(false);
    for (QAbstractButton* b : align_->buttons()) b->setChecked(b == align_->button(s.captionAlign));
    align_->setExclusive(true);
    captionAtXY_->setChecked(s.captionAtXY);
    rotatePlus_->setChecked(s.rotation == theme::CaptionRotation::Plus90);
    rotateMinus_->setChecked(s.rotation == theme::CaptionRotation::Minus90);
    for (size_t i = 0; i < theme::kCalendarFonts; ++i) {
        fonts_[i] = s.fonts[i];
        // Only the name needs decoding; fonts_ holds it as UTF-8 from here on, which is what
        // refreshFontSummaries reads.
        fonts_[i].name = codec.decode(s.fonts[i].name).toStdString();
    }
    refreshFontSummaries();
    // A file without the extras leaves the swatches from kSelected on, and the caption's
    // coordinates below, as they are.
    size_t elements = read.hasExtras ? theme::kCalendarElements : theme::kSelected;
    for (size_t e = 0; e < elements; ++e) {
        swatches_[e][0]->setColour(s.colours[e].text);
        swatches_[e][1]->setColour(s.colours[e].background);
        swatches_[e][2]->setColour(s.colours[e].shadow);
    }
    gridSwatch_->setColour(s.grid);
    if (read.hasExtras) {
        captionXY_[0]->setText(QString::number(s.captionX));
        captionXY_[1]->setText(QString::number(s.captionY));
    }
}

// Releasing the other button brings a second call with down false, which goes straight to
// edited(), so the two buttons cannot set each other off endlessly.
void CalendarPage::rotationToggled(QToolButton* toggled, bool down) {
    // Exclusive toggles that may both be up: choosing one releases the other.
    if (down) (toggled == rotatePlus_ ? rotateMinus_ : rotatePlus_)->setChecked(false);
    edited();
}

// Brings both views of fonts_ up to date, the summary labels and the preview; call it after
// changing fonts_. The two low bits of style become the two flags of the summary: style 3 sets
// both, style 2 just the second.
void CalendarPage::refreshFontSummaries() {
    for (size_t i = 0; i < theme::kCalendarFonts; ++i) {
        const theme::CalendarFont& f = fonts_[i];
        fontSummaries_[i]->setText(QString::fromStdString(
            theme::fontSummary(f.name, f.size, {(f.style & 1) != 0, (f.style & 2) != 0})));
    }
    preview_->setFonts(fonts_);
}

// The file name joins the owner file and the section: owner "home" and section "cal1" give
// "home.cal1.vcal". Both come from the shared state, so load sets them before it calls this. A
// name that leads outside the theme ends in a UserError.
std::string CalendarPage::calendarFilePath() {
    const std::string& section = state().currentSection;
    return theme::sectionFilePath(state().themePath, section, state().ownerFile + "." + section + ".vcal");
}

void CalendarPage::load(const PageLoad& node) {
    // The state comes first, as calendarFilePath() and the code page lookups below read it.
    state().currentSection = node.nodeText;
    state().ownerFile = node.ownerFile;
    state().currentElement = node.nodeText;
    // Stands until load returns. The render() at the end is called directly and not through
    // edited(), so the guard does not hold it back.
    FillGuard guard(*this);
    position_->setSizeEditable(false);
    position_->setLockShown(true);
    position_->setFullToggleShown(false);
    rotatePlus_->setChecked(false);
    rotateMinus_->setChecked(false);
    // The buttons stay disabled until render() finds a background present and enables them again.
    rotatePlus_->setEnabled(false);
    rotateMinus_->setEnabled(false);

    ini::IniFile file(theme::objectFilePath(state().themePath, node.ownerFile));
    TextCodec codec(file, state());
    // Fills the position panel, the show flags, the month and the year. The rest of the page comes
    // from the calendar file or the defaults below.
    loadKeys(keyTable(), file, node.nodeText, codec);
    // A stored full width or height is kept but never offered here.
    if (auto* indents = position_->findChild<QWidget*>("b_indents")) indents->hide();

    // Cleared at each load, so that a failure with one calendar does not keep the next one from
    // being written.
    calendarFileUnread_ = false;
    std::string path;
    try {
        path = calendarFilePath();
    } catch (const UserError& e) {
        calendarFileUnread_ = true;  // a name that leads outside is neither read nor written
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
    // A refused name leaves path empty and takes the same branch as a missing file. The two differ
    // at apply: a missing file gets written, a refused one does not, because calendarFileUnread_
    // is set.
    if (!path.empty() && theme::fileExists(path)) {
        // Replaced before reading, so a file that fails early does not leave the previous
        // calendar's picture in the preview.
        background_ = graphics::emptyPicture(previewColour());
        try {
            readCalendarFile(path);
        } catch (const formats::CalendarVersionError&) {
            calendarFileUnread_ = true;
            dialogs().showError(this, "Error loading Calendar object!");
        } catch (const UserError& e) {
            calendarFileUnread_ = true;
            dialogs().showError(this, "Error loading Calendar object!\n" + QString::fromStdString(e.what()));
        }
    } else {
        // The defaults of a calendar without a file, but for the rectangle's
        // size, which the stored size gives, and the month and year, which
        // stay as stored: applying the page unchanged then changes no key.
        formats::CalendarFileImport defaults;
        defaults.hasExtras = true;
        // Read from the file again rather than from the position panel; 175 and 140 are the same
        // fallbacks the key table uses, so both places agree when the keys are absent.
        defaults.settings.width = file.readInteger(node.nodeText, "width", 175);
        defaults.settings.height = file.readInteger(node.nodeText, "height", 140);
        setSettings(defaults);
        // Picks the first listed format, "mmmm", in place of the text the defaults have just put
        // there.
        captionFormat_->setCurrentIndex(0);
        background_ = graphics::emptyPicture(previewColour());
    }
    render();
}

void CalendarPage::apply() {
    const std::string section = state().currentSection;
    ini::update(theme::objectFilePath(state().themePath, state().ownerFile), [&](ini::IniFile& file) {
        // A file that could not be read stays as it is: what the page holds
        // in its place is not what the file held. The file is made first, so
        // a number it cannot hold stops the apply before any key is written;
        // a field that is no integer stops the keys at that field.
        std::optional<formats::CalendarFile> calendar;
        std::exception_ptr noInteger;
        if (!calendarFileUnread_) {
            try {
                calendar = calendarFile();
            } catch (const FieldRangeError&) {
                throw;
            } catch (const UserError&) {
                noInteger = std::current_exception();
            }
        }
        // This runs even when the calendar file could not be read: the keys are still saved, and
        // just the .vcal file is left out.
        writeKeys(keyTable(), file, section, TextCodec(file, state()));
        // A bad field that no key uses, such as the caption's X, does not stop writeKeys. The
        // error put aside is thrown here instead, before the calendar file is written.
        if (noInteger) std::rethrow_exception(noInteger);
        if (calendar) formats::writeCalendarFile(calendarFilePath(), *calendar);
    });
}

// Reads the controls, lays the calendar out and shows it. If a field cannot be read, the user gets
// the message and the function returns, so the preview keeps the last good scene and the controls
// keep their enabled state.
void CalendarPage::render() {
    graphics::CalendarLayoutInput in;
    try {
        in.settings = settings();
        in.monthKey = monthKey();
        in.yearKey = yearKey();
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
        return;
    }
    in.show = showFlags();
    in.today = today_();
    in.backgroundPresent = hasBackground();
    in.names = localNames();
    // The rectangle's place and the caption's coordinates matter only over a background.
    const bool present = hasBackground();
    for (QWidget* w : std::initializer_list<QWidget*>{rectangle_[0], rectangle_[1], captionAtXY_, captionXY_[0],
                                                      captionXY_[1], rotatePlus_, rotateMinus_})
        w->setEnabled(present);
    for (QToolButton* b : rectangleSteps_) b->setEnabled(present);
    // The fonts must reach the preview before measure() is called, because the layout takes its
    // text sizes from there.
    preview_->setFonts(fonts_);
    // Kept in scene_ so that showPreviewColour can draw it again without a new layout.
    scene_ = graphics::layOutCalendar(in, preview_->measure());
    preview_->showScene(scene_, background_, present, previewColour());
}

QString CalendarPage::labelText(const char* key, const char* fallback) {
    return QString::fromStdString(i18n::languageText(interfaceLanguageSource(state()), "labels", key, fallback));
}

uint32_t CalendarPage::previewColour() const { return settingsPreviewColour(); }

// Redraws the last scene on the colour passed in, not on the one in the settings. Nothing is
// stored: the next render() goes back to previewColour().
void CalendarPage::showPreviewColour(uint32_t colourRef) {
    preview_->showScene(scene_, background_, hasBackground(), colourRef);
}

}  // namespace kae::app
