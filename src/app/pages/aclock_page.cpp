/*
 * Edits one analog clock of a theme, with a preview. load() takes the clock from its clock file,
 * or else from older keys in the ini file, passes it to setClock(), then fills position, time zone
 * and visibility through keyTable(). clock_ is the working copy, but one set of fields serves
 * three hands, so their text must go through storeShownHand() before another hand is shown or the
 * clock is saved. settings() merges clock_ with the controls, and apply() writes the result to the
 * clock file and then the keys. Changes made under a FillGuard do not count as edits.
 */
#include "app/pages/aclock_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/interface_texts.h"
#include "app/interface_texts_applier.h"
#include "app/preview_tick.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/page_controls.h"
#include "app/widgets/picture_preview.h"
#include "app/widgets/position_panel.h"
#include "app/windows/picture_preview_window.h"
#include "core/error.h"
#include "core/image/empty_picture.h"
#include "core/theme/align.h"
#include "core/theme/analog_clock.h"
#include "core/theme/command_line.h"
#include "core/theme/page_values.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"
#include "core/theme/zone_time.h"

namespace kae::app {

namespace {

// Analog clocks live in the theme's first desktop file.
constexpr const char* kOwnerFile = "desktop0";

// The formats the digital display offers.
const char* const kFormats[] = {"hh:mm",          "hh:mm:ss",           "hh:mm am/pm",
                                "hh:mm:ss am/pm", "dd mm yyyy   hh:mm", "dd mmm yyyy  hh:mm",
                                "ddd dd mmm yyyy  hh:mm"};

// An object name with its caption, used both for the part buttons and for the hand fields.
struct PartButton {
    const char* name;
    const char* caption;
};
// The position in this table becomes the button id, which is passed on as the part number to
// showPart(). The three hands come first because their part number is also the index into
// clock_.hands.
const PartButton kParts[6] = {
    {"ac1", "Hour Hand"},  {"ac2", "Minute Hand"}, {"ac3", "Second Hand"},
    {"ac4", "Background"}, {"ac5", "Top Picture"}, {"ac6", "Digital Display"},
};

// The fields of the shown hand: name, caption.
const PartButton kHandFields[5] = {
    {"ea_width", "Width:"}, {"ea_length", "Length:"}, {"ea_tail", "Tail:"}, {"ea_x", "Center X:"}, {"ea_y", "Center Y:"},
};

// Returns an optional so that the result can be handed straight back by the custom writers in
// keyTable(), where nullopt is the other possible answer.
std::optional<std::string> number(long long v) { return std::to_string(v); }

}  // namespace

AnalogClockPage::AnalogClockPage(PageServices services, QWidget* parent)
    : PropertyPage("aclock", std::move(services), parent) {
    // Made once with the page, shown on demand.
    pictureWindow_ = std::make_unique<PicturePreviewWindow>(state(), dialogs(), nullptr);
    // The controls must exist before setClock() fills them. The defaults with a drawn face give
    // clock_ a usable content before the first load().
    buildLayout();
    formats::AnalogClockSettings defaults;
    defaults.background = theme::drawnDefaultFace();
    setClock(defaults);
}

// Defined here, where PicturePreviewWindow is a complete type, because the owning pointer needs
// that to delete the window.
AnalogClockPage::~AnalogClockPage() = default;

void AnalogClockPage::buildLayout() {
    auto dirty = [this] { edited(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    position_ = new PositionPanel(services(), this);
    connect(position_->field(0), &QLineEdit::textChanged, this, dirty);
    connect(position_->field(1), &QLineEdit::textChanged, this, dirty);
    // The box is looked up by object name among the page's descendants, so the position panel has
    // to be built before this connection is made.
    connect(findChild<QCheckBox*>("cb_lock"), &QCheckBox::toggled, this, dirty);
    outer->addWidget(position_);

    // The part buttons: one hand or picture at a time.
    auto* partsRow = new QHBoxLayout;
    auto* partGroup = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        QToolButton* b = toolButton(this, kParts[i].name, kParts[i].caption, kParts[i].caption, true);
        b->setAccessibleName({});  // named by its caption
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        partGroup->addButton(b, i);
        partButtons_[size_t(i)] = b;
        partsRow->addWidget(b);
    }
    partsRow->addStretch(1);
    // The hand fields are shared, so what was typed for the old hand is stored before showPart()
    // fills them with the new one. idClicked comes from a user's click and not from setChecked(),
    // so showPart() does not trigger this handler again.
    connect(partGroup, &QButtonGroup::idClicked, this, [this](int part) {
        storeShownHand(false);
        showPart(part);
    });
    outer->addLayout(partsRow);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    panels_ = new QStackedWidget(this);
    panels_->setObjectName("p_acpanels");
    // The order of these three calls fixes the page indexes that showPart() uses: 0 for hands, 1
    // for pictures, 2 for the digital display.
    panels_->addWidget(buildHandPanel());
    panels_->addWidget(buildPicturePanel());
    panels_->addWidget(buildDigitalPanel());
    left->addWidget(panels_);

    auto* general = new QFormLayout;
    timezone_ = new QComboBox(this);
    timezone_->setObjectName("cb_timezone");
    // Items are added in zone order without gaps, so the item index is the zone number that is
    // read and written.
    for (int i = 0; i < theme::kTimeZoneCount; ++i) timezone_->addItem(QString::fromStdString(theme::timeZoneCaption(i)));
    connect(timezone_, &QComboBox::currentIndexChanged, this, dirty);
    general->addRow(captionFor(this, "Time Zone:", timezone_, "l_actimezone"), timezone_);
    visible_ = new QCheckBox("Show Clock", this);
    visible_->setObjectName("cb_aclock");
    connect(visible_, &QCheckBox::toggled, this, dirty);
    general->addRow(visible_);
    left->addLayout(general);
    left->addStretch(1);
    body->addLayout(left, 1);

    // The preview and the clock file commands.
    auto* previewColumn = new QVBoxLayout;
    image_ = new QLabel(this);
    image_->setObjectName("Image7");
    image_->setAccessibleName("Clock preview");
    image_->setAlignment(Qt::AlignCenter);
    image_->setMinimumSize(220, 220);
    image_->setAutoFillBackground(true);
    // A child of the preview label, so it is placed in that label's coordinates and lies on top of
    // the drawn clock.
    clockText_ = new QLabel(image_);
    clockText_->setObjectName("L_clock");
    clockText_->hide();
    previewColumn->addWidget(image_);
    auto* tools = new QHBoxLayout;
    QToolButton* importButton = toolButton(this, "b_open_cl", "Open", "Open picture");
    connect(importButton, &QToolButton::clicked, this, &AnalogClockPage::importClock);
    QToolButton* exportButton = toolButton(this, "b_clocksave", "Export", "Export Clock");
    connect(exportButton, &QToolButton::clicked, this, &AnalogClockPage::exportClock);
    tools->addWidget(importButton);
    tools->addWidget(exportButton);
    tools->addStretch(1);
    previewColumn->addLayout(tools);
    previewColumn->addStretch(1);
    body->addLayout(previewColumn);
    outer->addLayout(body, 1);
}

// Builds the one panel that serves all three hands; shownHand_ says which of them the controls
// belong to. The panel has no parent yet and gets one when it is added to the stack.
QWidget* AnalogClockPage::buildHandPanel() {
    auto* panel = new QWidget;
    panel->setObjectName("p_achand");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    showHand_ = new QCheckBox("Show arrow", panel);
    showHand_->setObjectName("Cb_show_ea");
    connect(showHand_, &QCheckBox::toggled, this, [this](bool on) {
        // edited() has its own filling() test, but the hand is written before that call. Without
        // this test, filling the panel could change the stored hand.
        if (filling()) return;
        clock_.hands[size_t(shownHand_)].show = on;
        edited();
    });
    column->addWidget(showHand_);

    auto* centres = new QHBoxLayout;
    // Typing marks the page dirty but does not touch clock_ yet. The number is stored when the
    // field loses focus, when a part button is clicked or when settings() runs.
    for (int i = 0; i < 5; ++i) {
        handFields_[size_t(i)] = lineEdit(panel, kHandFields[i].name, 56);
        connect(handFields_[size_t(i)], &QLineEdit::textChanged, this, [this] { edited(); });
        handFields_[size_t(i)]->installEventFilter(this);
    }
    // Center X and Center Y stand above the tabs because they apply to a drawn line and to a
    // picture alike.
    for (int i : {3, 4}) {
        centres->addWidget(captionFor(panel, kHandFields[i].caption, handFields_[size_t(i)]));
        centres->addWidget(handFields_[size_t(i)]);
    }
    centres->addStretch(1);
    column->addLayout(centres);

    handTabs_ = new QTabWidget(panel);
    handTabs_->setObjectName("PageControl2");
    handTabs_->setAccessibleName("Hand drawn as");
    auto* line = new QWidget;
    line->setObjectName("ts_line");
    auto* lineGrid = new QGridLayout(line);
    // Width, length and tail belong to the drawn line. They were created as children of the panel,
    // and adding them to this grid moves them to the tab's widget.
    for (int i = 0; i < 3; ++i) {
        lineGrid->addWidget(captionFor(line, kHandFields[i].caption, handFields_[size_t(i)]), i, 0);
        lineGrid->addWidget(handFields_[size_t(i)], i, 1);
    }
    handColour_ = new ColourSwatch("P_ea_color", dialogs(), line);
    handColour_->setAccessibleName("Hand colour");
    handColour_->setFixedSize(40, 20);
    connect(handColour_, &ColourSwatch::chosen, this, [this](uint32_t colour) {
        clock_.hands[size_t(shownHand_)].colour = colour;
        edited();
    });
    lineGrid->addWidget(captionFor(line, "Color:", handColour_), 3, 0);
    lineGrid->addWidget(handColour_, 3, 1);
    lineGrid->setColumnStretch(2, 1);
    handTabs_->addTab(line, "Line");

    auto* picture = new QWidget;
    picture->setObjectName("ts_picture");
    auto* pictureRow = new QHBoxLayout(picture);
    QToolButton* open = toolButton(picture, "b_hand", "Open ...", "Hand picture");
    connect(open, &QToolButton::clicked, this, &AnalogClockPage::openPictureWindow);
    handPictureLabel_ = new QLabel(picture);
    handPictureLabel_->setObjectName("l_hand");
    pictureRow->addWidget(open);
    pictureRow->addWidget(handPictureLabel_, 1);
    handTabs_->addTab(picture, "Picture");
    connect(handTabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (filling()) return;
        formats::HandSettings& hand = clock_.hands[size_t(shownHand_)];
        // Opening the Picture tab is not enough to switch the hand over: as long as it has no
        // picture, usesPicture stays false and the hand is still drawn as a line.
        hand.usesPicture = tab == 1 && formats::hasHandPicture(hand.picture);
        edited();
    });
    column->addWidget(handTabs_);

    auto* range = new QGroupBox(panel);
    range->setObjectName("rg_12_24");
    range->setFlat(true);
    auto* rangeRow = new QHBoxLayout(range);
    rangeRow->setContentsMargins(0, 0, 0, 0);
    hours_ = new QButtonGroup(range);
    const char* rangeCaptions[2] = {"12 Hour", "24 Hour"};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(rangeCaptions[i], range);
        radio->setObjectName(QString("rg_12_24_%1").arg(i));
        hours_->addButton(radio, i);
        rangeRow->addWidget(radio);
    }
    rangeRow->addStretch(1);
    // A switch between the two buttons sends this signal twice, once for the button going off and
    // once for the one going on. Only the second is used. Button id 1 is the 24-hour range.
    connect(hours_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on || filling()) return;
        clock_.use24Hour = id == 1;
        edited();
    });
    // Kept so that showHand() can hide the choice for the minute and second hands.
    hourRange_ = range;
    column->addWidget(range);
    column->addStretch(1);
    // Tab follows the panel from top to bottom: the pivot above the tabs, then the line's fields.
    QWidget* order[] = {showHand_,         handFields_[3], handFields_[4], handTabs_,  handFields_[0],
                        handFields_[1],    handFields_[2], handColour_,    open};
    for (size_t i = 0; i + 1 < std::size(order); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
    return panel;
}

// Builds the panel shared by the background and the top picture. One button and one label serve
// both, and part_ decides which picture the label describes.
QWidget* AnalogClockPage::buildPicturePanel() {
    auto* panel = new QWidget;
    panel->setObjectName("p_acpictures");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    QToolButton* open = toolButton(panel, "b_back_open", "Open ...", "Background or top picture");
    connect(open, &QToolButton::clicked, this, &AnalogClockPage::openPictureWindow);
    backgroundLabel_ = new QLabel(panel);
    backgroundLabel_->setObjectName("l_back");
    grid->addWidget(open, 0, 0);
    grid->addWidget(backgroundLabel_, 0, 1, 1, 3);
    topX_ = lineEdit(panel, "e_toppic_x", 56);
    topY_ = lineEdit(panel, "e_toppic_y", 56);
    grid->addWidget(captionFor(panel, "Top picture X:", topX_), 1, 0);
    grid->addWidget(topX_, 1, 1);
    grid->addWidget(captionFor(panel, "Y:", topY_), 1, 2);
    grid->addWidget(topY_, 1, 3);
    for (QLineEdit* e : {topX_, topY_}) connect(e, &QLineEdit::textChanged, this, [this] { edited(); });
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(2, 1);
    return panel;
}

QWidget* AnalogClockPage::buildDigitalPanel() {
    auto* panel = new QWidget;
    panel->setObjectName("p_acdigital");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    showDigital_ = new QCheckBox("Show Digital Display", panel);
    showDigital_->setObjectName("cb_dd");
    connect(showDigital_, &QCheckBox::toggled, this, [this] { edited(); });
    column->addWidget(showDigital_);

    auto* form = new QGridLayout;
    format_ = new QComboBox(panel);
    format_->setObjectName("cb4");
    format_->setEditable(true);
    // A format typed by the user is used as it stands but is not added to the list.
    format_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* f : kFormats) format_->addItem(f);
    // This signal covers both typing and picking an item, since either changes the edit text.
    connect(format_, &QComboBox::editTextChanged, this, [this] { edited(); });
    form->addWidget(captionFor(panel, "Clock Format:", format_, "l_acformat"), 0, 0);
    form->addWidget(format_, 0, 1, 1, 3);
    digitalX_ = lineEdit(panel, "e_ddx", 56);
    digitalY_ = lineEdit(panel, "e_ddy", 56);
    form->addWidget(captionFor(panel, "X:", digitalX_), 1, 0);
    form->addWidget(digitalX_, 1, 1);
    form->addWidget(captionFor(panel, "Y:", digitalY_), 1, 2);
    form->addWidget(digitalY_, 1, 3);
    for (QLineEdit* e : {digitalX_, digitalY_}) connect(e, &QLineEdit::textChanged, this, [this] { edited(); });
    form->setColumnStretch(4, 1);
    column->addLayout(form);

    digitalTabs_ = new QTabWidget(panel);
    digitalTabs_->setObjectName("PageControl3");
    digitalTabs_->setAccessibleName("Digital display drawn as");
    auto* text = new QWidget;
    text->setObjectName("ts_text");
    auto* textRow = new QHBoxLayout(text);
    QToolButton* font = toolButton(text, "b_font_ac", "T", "Change Font");
    connect(font, &QToolButton::clicked, this, &AnalogClockPage::chooseFont);
    fontSummary_ = new QLabel(text);
    fontSummary_->setObjectName("l_font_ac");
    fontColour_ = new ColourSwatch("p_font_ac", dialogs(), text);
    fontColour_->setAccessibleName("Font colour");
    fontColour_->setFixedSize(40, 20);
    // The font is edited in font_, not in clock_.font. settings() copies it back when the clock is
    // saved.
    connect(fontColour_, &ColourSwatch::chosen, this, [this](uint32_t colour) {
        font_.colour = colour;
        edited();
    });
    textRow->addWidget(captionFor(text, "Font :", font));
    textRow->addWidget(font);
    textRow->addWidget(fontSummary_, 1);
    textRow->addWidget(fontColour_);
    digitalTabs_->addTab(text, "Text");
    auto* picture = new QWidget;
    picture->setObjectName("ts_digits");
    auto* pictureRow = new QHBoxLayout(picture);
    QToolButton* open = toolButton(picture, "b_dd_open", "Open ...", "Digit picture");
    connect(open, &QToolButton::clicked, this, &AnalogClockPage::openPictureWindow);
    digitsLabel_ = new QLabel(picture);
    digitsLabel_->setObjectName("l_dd");
    pictureRow->addWidget(open);
    pictureRow->addWidget(digitsLabel_, 1);
    digitalTabs_->addTab(picture, "Picture");
    connect(digitalTabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        // setClock() also changes this tab while filling, and that must not overwrite the flag or
        // mark the page dirty.
        if (filling()) return;
        clock_.digitalUsesPicture = tab == 1;
        edited();
    });
    column->addWidget(digitalTabs_);
    column->addStretch(1);
    return panel;
}

// Switches the page to one part: checks its button, brings up its panel and refreshes the labels.
// It does not save the hand fields, so a caller that may have unsaved text in them calls
// storeShownHand() first.
void AnalogClockPage::showPart(int part) {
    part_ = part;
    for (int i = 0; i < 6; ++i) partButtons_[size_t(i)]->setChecked(i == part);
    if (part <= SecondHand) {
        panels_->setCurrentIndex(0);
        showHand(part);
    } else {
        panels_->setCurrentIndex(part == DigitalDisplay ? 2 : 1);
    }
    // The background shares this panel but has no offset of its own, so the X and Y fields are
    // enabled for the top picture alone.
    const bool top = part == TopPicture;
    topX_->setEnabled(top);
    topY_->setEnabled(top);
    // Comes last because the labels depend on part_ and shownHand_, which have just been set.
    refreshPictureLabels();
}

// Copies one hand from clock_ into the shared controls, replacing any text still in them.
void AnalogClockPage::showHand(int hand) {
    FillGuard guard(*this);  // showing a hand is no edit
    shownHand_ = hand;
    const formats::HandSettings& h = clock_.hands[size_t(hand)];
    showHand_->setChecked(h.show);
    // Same order as kHandFields and as the targets in storeShownHand(). A change to one of the
    // three must be made in all of them, or values end up in the wrong field.
    const int values[5] = {h.width, h.length, h.tail, h.centreX, h.centreY};
    for (int i = 0; i < 5; ++i) handFields_[size_t(i)]->setText(QString::number(values[i]));
    handColour_->setColour(h.colour);
    // The Picture tab is chosen only if the hand both asks for a picture and has one; otherwise
    // the Line tab is shown.
    handTabs_->setCurrentIndex(h.usesPicture && formats::hasHandPicture(h.picture) ? 1 : 0);
    hourRange_->setVisible(hand == formats::kHourHand);
}

// Parses the five fields into the hand they belong to. With reportErrors false, text that is not
// an integer is passed over and the old value stays: if Width was 4 and the field holds "abc", the
// width remains 4. With true, the first such field throws, and the fields before it are already
// stored.
void AnalogClockPage::storeShownHand(bool reportErrors) {
    formats::HandSettings& hand = clock_.hands[size_t(shownHand_)];
    int* targets[5] = {&hand.width, &hand.length, &hand.tail, &hand.centreX, &hand.centreY};
    for (int i = 0; i < 5; ++i) {
        const std::string text = handFields_[size_t(i)]->text().toStdString();
        if (std::optional<int> v = theme::parseFieldInteger(text)) *targets[i] = *v;
        else if (reportErrors) theme::integerFromField(text);  // throws the integer message
    }
}

bool AnalogClockPage::eventFilter(QObject* watched, QEvent* event) {
    // A hand field is stored into its hand when it is left.
    if (event->type() == QEvent::FocusOut)
        for (QLineEdit* field : handFields_)
            if (watched == field) storeShownHand(false);
    // The event is watched, not consumed, so the field still handles its own loss of focus.
    return PropertyPage::eventFilter(watched, event);
}

// The common end of the change handlers. It ignores changes made while the page is being filled,
// so loading a clock does not mark it as changed.
void AnalogClockPage::edited() {
    if (filling()) return;
    markDirty();
}

// Replaces the working clock and shows it. Time zone and visibility are not set here; load() fills
// them afterwards from the keys.
void AnalogClockPage::setClock(const formats::AnalogClockSettings& clock) {
    FillGuard guard(*this);
    // The file's bytes are the theme's; the controls hold Unicode.
    TextCodec codec(interfaceCodePage(state()));
    clock_ = clock;
    // Hands without a picture get an empty one in the preview colour and lose the usesPicture
    // flag, so that no hand claims a picture it does not have.
    for (formats::HandSettings& hand : clock_.hands)
        if (!formats::hasHandPicture(hand.picture)) {
            hand.picture = graphics::emptyPicture(previewColour());
            hand.usesPicture = false;
        }
    if (!formats::hasTopPicture(clock_.topPicture)) clock_.topPicture = graphics::emptyPicture(previewColour());
    font_.name = codec.decode(clock.font.name);
    font_.size = clock.font.size;
    font_.colour = clock.font.colour;
    // Bit 1 is bold and bit 2 is italic, so a style of 3 means both. Underline and strikeout are
    // not kept in the clock, so they are cleared here. settings() builds the same bits again.
    font_.bold = (clock.font.style & 1) != 0;
    font_.italic = (clock.font.style & 2) != 0;
    font_.underline = font_.strikeOut = false;
    fontSummary_->setText(font_.summary());
    fontColour_->setColour(clock.font.colour);
    format_->setEditText(codec.decode(clock.format));
    showDigital_->setChecked(clock.showDigital);
    digitalX_->setText(QString::number(clock.digitalX));
    digitalY_->setText(QString::number(clock.digitalY));
    topX_->setText(QString::number(clock.topX));
    topY_->setText(QString::number(clock.topY));
    digitalTabs_->setCurrentIndex(clock.digitalUsesPicture && formats::hasDigitsPicture(clock.digitsPicture) ? 1 : 0);
    // Button ids are 0 for 12 hours and 1 for 24 hours, as created in buildHandPanel().
    hours_->button(clock.use24Hour ? 1 : 0)->setChecked(true);
    // The face's size, which is the clock's.
    position_->field(2)->setText(QString::number(clock_.background.width));
    position_->field(3)->setText(QString::number(clock_.background.height));
    // Runs after clock_ is complete, because it fills the hand fields from it and makes the hour
    // hand the shown one.
    showPart(HourHand);
}

// Builds the clock to be saved. The fields of the shown hand are stored first so that the copy of
// clock_ includes them; the copy also carries the pictures and the other hands. The remaining
// values then come from the controls. Text that is not an integer throws, and nothing is returned.
formats::AnalogClockSettings AnalogClockPage::settings() {
    storeShownHand(true);
    formats::AnalogClockSettings s = clock_;
    TextCodec codec(interfaceCodePage(state()));
    auto integer = [](const QLineEdit* e) { return theme::integerFromField(e->text().toStdString()); };
    s.format = codec.encode(format_->currentText());
    s.showDigital = showDigital_->isChecked();
    s.digitalX = integer(digitalX_);
    s.digitalY = integer(digitalY_);
    s.digitalUsesPicture = digitalTabs_->currentIndex() == 1;
    s.topX = integer(topX_);
    s.topY = integer(topY_);
    s.use24Hour = hours_->checkedId() == 1;
    s.font.name = codec.encode(font_.name);
    s.font.size = font_.size;
    s.font.colour = font_.colour;
    s.font.style = (font_.bold ? 1 : 0) | (font_.italic ? 2 : 0);
    // With no zone selected the index is -1, and the clock gets zone 0.
    s.timezone = std::max(0, timezone_->currentIndex());
    s.visible = visible_->isChecked();
    return s;
}

// Describes the current pictures by size: a hand picture 40 wide and 120 high reads "  Picture
// 40x120" when no translation replaces the word. The given text is shown for a hand or digit
// picture that is absent.
void AnalogClockPage::refreshPictureLabels(const QString& none) {
    const QString picture = languageText(state(), "objects", "picture", "Picture");
    auto sizeText = [&](const Image& p) { return "  " + picture + QString(" %1x%2").arg(p.width).arg(p.height); };
    const Image& hand = clock_.hands[size_t(shownHand_)].picture;
    handPictureLabel_->setText(formats::hasHandPicture(hand) ? sizeText(hand) : none);
    digitsLabel_->setText(formats::hasDigitsPicture(clock_.digitsPicture) ? sizeText(clock_.digitsPicture) : none);
    const Image& shown = part_ == TopPicture ? clock_.topPicture : clock_.background;
    // A width of 1 or less counts as no picture here.
    backgroundLabel_->setText(shown.width > 1 ? sizeText(shown) : QString("  No Picture"));
}

// Ties the ini keys to the controls for load() and apply(). Rows without a control name use their
// own functions or a constant, or are not read at all. The format is written but not read, because
// setClock() has already shown it.
std::vector<KeyBinding> AnalogClockPage::keyTable() {
    return {
        {"type", nullptr, Read::none(), Write::constant("27")},
        {"x", "E_left", Read::integer(200), Write::integerFromField()},
        {"y", "E_top", Read::integer(100), Write::integerFromField()},
        {"format", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             return TextCodec(interfaceCodePage(state())).encode(format_->currentText());
         })},
        {"locked", "cb_lock", Read::boolean(false), Write::boolean()},
        {"timezone", nullptr,
         Read::custom([=, this](const std::optional<std::string>& v) {
             // A zone no item stands for shows none and is written back as stored.
             const int zone = storedInteger(v, 0);
             // Valid zones run from 0 to kTimeZoneCount - 1. A stored -1 or kTimeZoneCount
             // therefore selects nothing, and the writer below then returns nullopt instead of a
             // number.
             const bool listed = zone >= 0 && zone < theme::kTimeZoneCount;
             timezone_->setCurrentIndex(listed ? zone : -1);
         }),
         Write::custom([this]() -> std::optional<std::string> {
             if (timezone_->currentIndex() < 0) return std::nullopt;
             return number(timezone_->currentIndex());
         })},
        {"align", nullptr,
         Read::custom([=, this](const std::optional<std::string>& v) {
             position_->setAlignFlags(theme::alignFlagsFromDecimal(storedInteger(v, 0)));
         }),
         Write::custom([this] { return number(theme::decimalAlignForm(position_->toggles())); })},
        {"visible", "cb_aclock", Read::boolean(true), Write::boolean()},
    };
}

// Named after the section: for a section "clock1" the file is "clock1.vclock". It uses the current
// section, so load() must set that first. It can throw a UserError, which load() handles.
std::string AnalogClockPage::clockFilePath() const {
    const std::string& section = services().state.currentSection;
    return theme::sectionFilePath(services().state.themePath, section, section + ".vclock");
}

// If reading throws, setClock() is not reached and the clock on the page stays as it was.
void AnalogClockPage::readClockFile(const std::string& path) {
    formats::ClockFile file = formats::readClockFile(path);
    setClock(file.settings);
}

// Shows the clock described by the ini keys. A problem is reported after the clock is set, so the
// page already holds what could be read when the dialog opens.
void AnalogClockPage::readOlderKeys(const ini::IniFile& file, const std::string& section) {
    theme::OlderClock older = theme::olderClockSettings(state().themePath, file, section);
    setClock(older.settings);
    if (!older.problem.empty()) dialogs().showError(this, QString::fromStdString(older.problem));
}

// Fills the page for the clock named by the node. The state comes first because clockFilePath()
// works from it, then the clock itself, then the keys, and the preview last.
void AnalogClockPage::load(const PageLoad& node) {
    state().currentSection = node.nodeText;
    state().ownerFile = kOwnerFile;
    state().currentElement = node.nodeText;
    FillGuard guard(*this);

    // Taken from the settings again on each load, which drops a colour set through
    // showPreviewColour().
    previewColour_ = settingsPreviewColour();
    position_->setSizeEditable(false);
    position_->setLockShown(true);
    position_->setFullToggleShown(false);

    ini::IniFile file(theme::objectFilePath(state().themePath, kOwnerFile));
    clockFileUnread_ = false;
    std::string path;
    try {
        // If this throws, the path stays empty, the file is not tried, and the older keys supply
        // the clock.
        path = clockFilePath();
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
    bool read = false;
    if (!path.empty() && theme::fileExists(path)) {
        try {
            readClockFile(path);
            read = true;
        } catch (const formats::ClockVersionError&) {
            // A clock file of a later editor: the older keys show the clock,
            // and the file is left as it is.
            clockFileUnread_ = true;
        } catch (const UserError& e) {
            // Any other read failure also protects the file from being overwritten, but unlike a
            // later version it is reported to the user.
            clockFileUnread_ = true;
            dialogs().showError(this, QString::fromStdString(e.what()));
        }
    }
    // Reached when there is no path, no file or a failed read.
    if (!read) readOlderKeys(file, node.nodeText);

    TextCodec codec(file, state());
    loadKeys(keyTable(), file, node.nodeText, codec);
    // A stored full width or height is kept but never offered here.
    if (auto* indents = position_->findChild<QWidget*>("b_indents")) indents->hide();

    showPart(HourHand);
    // The tick service is optional. With it the preview is redrawn on each tick; without it the
    // call below draws the clock once.
    if (PreviewTick* tick = services().previewTick) {
        localOffsetMinutes_ = tick->localStandardOffsetMinutes();
        tick->start([this] { drawPreview(); });
    }
    drawPreview();
}

// settings() runs before any file is touched, so a field that is not an integer throws with both
// files unchanged. The clock file is written before the ini keys, so a failure there leaves the
// keys as they were.
void AnalogClockPage::apply() {
    const formats::AnalogClockSettings s = settings();
    // A clock file that could not be read stays as it is: what the page
    // holds in its place is not what the file held.
    if (!clockFileUnread_) formats::writeClockFile(clockFilePath(), s, previewColour());
    const std::string section = state().currentSection;
    // The keys are saved even if the clock file is being left alone, so position, lock and time
    // zone can still be changed for such a clock.
    ini::update(theme::objectFilePath(state().themePath, kOwnerFile), [&](ini::IniFile& file) {
        writeKeys(keyTable(), file, section, TextCodec(file, state()));
    });
}

QString AnalogClockPage::labelText(const char* key, const char* fallback) const {
    return languageText(services().state, "labels", key, fallback);
}

// Changes the colour and redraws at once. It does not mark the page dirty.
void AnalogClockPage::showPreviewColour(uint32_t colourRef) {
    previewColour_ = colourRef;
    drawPreview();
}

}  // namespace kae::app
