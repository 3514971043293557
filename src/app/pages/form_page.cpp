/*
 * Shows the stored settings of one form or desktop section and writes them back. buildLayout makes
 * the widgets once; load fills them for a node, and apply writes them to the section and file that
 * load put into the shared state. The table from keyTable serves both directions, while settings
 * with special rules are read by hand in load and only written through the table. The flags
 * isForm_, positionShown_ and closeEffectShown_ record which controls apply to the node, and apply
 * leaves the keys of the others alone. Therefore load must run before apply.
 */
#include "app/widgets/command_buttons.h"
#include "app/pages/form_page.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/default_button_list.h"
#include "app/widgets/page_controls.h"
#include "app/widgets/picture_chooser.h"
#include "app/widgets/picture_preview.h"
#include "app/widgets/position_panel.h"
#include "app/windows/indents_window.h"
#include "core/error.h"
#include "core/theme/catalogue.h"
#include "core/theme/command_line.h"
#include "core/theme/encodings.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"
#include "core/theme/wallpaper.h"
#include "core/theme/page_values.h"

namespace kae::app {

namespace {



// The wallpaper menu's items in menu order, with their built-in captions.
struct StyleItem {
    // For a style this is the number stored under "wallpaper style"; for an effect it is a bit of
    // the number stored under "wallpaper eff".
    int value;
    const char* name;
    const char* caption;
};
// The styles exclude one another, and the first caption also serves as the starting text of the
// style label.
const StyleItem kStyleItems[] = {
    {0, "m1", "Centered"},
    {1, "m2", "Tiled"},
    {2, "m3", "Stretched"},
    {3, "m10", "Fit by Width (Arrange to Top)"},
    {4, "m11", "Fit by Width (Arrange to Center)"},
    {5, "m12", "Fit by Width (Arrange to Bottom)"},
    {6, "m13", "Fit by Height (Arrange to Left)"},
    {7, "m14", "Fit by Height (Arrange to Center)"},
    {8, "m15", "Fit by Height (Arrange to Right)"},
};
// These values are combined with OR, so unlike the styles several of these items can be checked at
// the same time.
const StyleItem kEffectItems[] = {
    {theme::kEffectFlipHorizontal, "m4", "Flip Horizontally"},
    {theme::kEffectFlipVertical, "m5", "Flip Vertically"},
    {theme::kEffectMirrorLeft, "m6", "Mirror Left"},
    {theme::kEffectMirrorRight, "m7", "Mirror Right"},
    {theme::kEffectMirrorTop, "m8", "Mirror Top"},
    {theme::kEffectMirrorBottom, "m9", "Mirror Bottom"},
};

// Built-in captions of the effect lists; the interface texts replace them.
const char* const kOpenEffects[] = {"None",
                                    "Left to Right",
                                    "Right to Left",
                                    "Top to Bottom",
                                    "Bottom to Top",
                                    "From Top-Left corner",
                                    "From Top-Right corner",
                                    "From Bottom-Left corner",
                                    "From Bottom-Right corner",
                                    "Scale from center",
                                    "Transparency",
                                    "From Left border",
                                    "From Right Border",
                                    "From Top Border",
                                    "From Bottom Border",
                                    "Scale from mouse position",
                                    "Scroll to Right",
                                    "Scroll to Left",
                                    "Scroll to Bottom",
                                    "Scroll to Top"};
// The position in this list is the number stored under "effect2": "Scale in center" is 9 and
// "Scale to mouse position" is 15. Moving or inserting an entry would change the meaning of themes
// already saved; new entries can only go at the end. The same holds for kOpenEffects and the key
// "effect".
const char* const kCloseEffects[] = {"None",
                                     "To Left",
                                     "To Right",
                                     "To Top",
                                     "To Bottom",
                                     "In Top-Left corner",
                                     "In Top-Right corner",
                                     "In Bottom-Left corner",
                                     "In Bottom-Right corner",
                                     "Scale in center",
                                     "Transparency",
                                     "To Left Border",
                                     "To Right Border",
                                     "To Top Border",
                                     "To Bottom Border",
                                     "Scale to mouse position"};

// The position is again the stored number, here of "closemethod". A form without that key gets 2,
// "Close only by command".
const char* const kCloseMethods[] = {"Autohide", "Close by click outside", "Close only by command"};

// Returns an optional because the custom writers in keyTable do: a value is written, while nullopt
// leaves the stored key as it is.
std::optional<std::string> number(long long v) { return std::to_string(v); }

// A stored integer a list or radio group shows by position: the position,
// or nullopt (nothing chosen) for a value it has no item for.
std::optional<int> positionOf(const ini::IniFile& file, std::string_view section, const char* key, int fallback,
                              int count) {
    // With the 16 close effects a stored 15 picks the last entry, while 16 or -1 yields nullopt. A
    // missing key counts as the fallback.
    int v = file.readInteger(section, key, fallback);
    if (v >= 0 && v < count) return v;
    return std::nullopt;
}

}  // namespace

FormPage::FormPage(PageServices services, QWidget* parent) : PropertyPage("Form", std::move(services), parent) {
    buildLayout();
}

// The object names given here are the ones keyTable uses to find the fields, so a renamed widget
// must be renamed there too. Some handlers use widgets that are made further down (position_,
// closeEffect_, preview_); this works because they look them up through this when they run, and
// nothing changes a value while the layout is being built.
void FormPage::buildLayout() {
    auto dirty = [this] { markDirty(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    // The grid and the desktop panel's switch.
    auto* top = new QHBoxLayout;
    grid_ = lineEdit(this, "E_grid");
    grid_->setMaximumWidth(56);
    connect(grid_, &QLineEdit::textChanged, this, dirty);
    top->addWidget(captionFor(this, "Grid size:", grid_));
    top->addWidget(grid_);
    top->addSpacing(16);
    panelMode_ = new QToolButton(this);
    panelMode_->setObjectName("b_aso");
    panelMode_->setText("Desktop Panel Options");
    panelMode_->setCheckable(true);
    // Runs for setChecked in load as well as for a click, hence the filling() test before the
    // reload level is raised.
    connect(panelMode_, &QToolButton::toggled, this, [this](bool down) {
        showPosition(down);
        markDirty();
        // The panel changes the whole desktop: the shell reloads everything.
        if (!filling()) state().reloadLevel = 2;
    });
    top->addWidget(panelMode_);
    top->addStretch(1);
    outer->addLayout(top);

    position_ = new PositionPanel(services(), this);
    outer->addWidget(position_);

    // Close method, caching and the effects.
    auto* behaviour = new QHBoxLayout;
    closeMethod_ = radioGroup(this, "rg_form", "Close method", {kCloseMethods[0], kCloseMethods[1], kCloseMethods[2]},
                              closeMethodButtons_);
    // Choosing another button reports two toggles, one going off and one going on; only the second
    // counts as the change.
    connect(closeMethodButtons_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) markDirty();
    });
    behaviour->addWidget(closeMethod_);

    auto* effects = new QFormLayout;
    openEffect_ = new QComboBox(this);
    openEffect_->setObjectName("cb_effect");
    for (const char* caption : kOpenEffects) openEffect_->addItem(caption);
    connect(openEffect_, &QComboBox::currentIndexChanged, this, dirty);
    effects->addRow(captionFor(this, "Effect (open):", openEffect_), openEffect_);
    caching_ = new QCheckBox("Caching", this);
    caching_->setObjectName("cb_cash");
    connect(caching_, &QCheckBox::toggled, this, [this](bool on) {
        showCloseEffect(on);
        markDirty();
    });
    effects->addRow(caching_);
    closeEffect_ = new QComboBox(this);
    closeEffect_->setObjectName("cb_effect2");
    for (const char* caption : kCloseEffects) closeEffect_->addItem(caption);
    connect(closeEffect_, &QComboBox::currentIndexChanged, this, dirty);
    // The caption is kept in a member because showCloseEffect has to hide it together with its
    // list.
    closeEffectLabel_ = captionFor(this, "Effect (close):", closeEffect_, "l_effect2");
    effects->addRow(closeEffectLabel_, closeEffect_);
    behaviour->addLayout(effects, 1);
    outer->addLayout(behaviour);

    // The wallpaper: its file, style and effects, background colour and preview.
    auto* wallpaperBox = new QHBoxLayout;
    auto* wallpaperFields = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    wallpaper_ = lineEdit(this, "e_form");
    connect(wallpaper_, &QLineEdit::textChanged, this, dirty);
    // Each keystroke marks the page dirty, but the picture is looked up again only when editing
    // ends, not for every half-typed name.
    connect(wallpaper_, &QLineEdit::editingFinished, this, &FormPage::reloadPreview);
    auto* browse = new QToolButton(this);
    browse->setObjectName("b_form_pic");
    browse->setText("...");
    browse->setToolTip("Browse");
    browse->setAccessibleName("Browse");
    connect(browse, &QToolButton::clicked, this, &FormPage::chooseWallpaper);
    fileRow->addWidget(wallpaper_, 1);
    fileRow->addWidget(browse);
    wallpaperFields->addRow(captionFor(this, "Wallpaper: ", wallpaper_), fileRow);

    wallpaperMenu_ = new QMenu(this);
    wallpaperMenu_->setObjectName("wallpmenu");
    auto* styles = new QActionGroup(this);
    styles->setExclusive(true);
    for (const StyleItem& s : kStyleItems) {
        QAction* item = wallpaperMenu_->addAction(s.caption);
        item->setObjectName(s.name);
        item->setCheckable(true);
        styles->addAction(item);
        styleItems_.push_back({s.value, item});
        // The signal is triggered, not toggled: setChecked does not emit it, so load and
        // chooseStyle can set the check marks without coming back here. The effect items below
        // depend on the same difference.
        connect(item, &QAction::triggered, this, [this, value = s.value] { chooseStyle(value); });
    }
    wallpaperMenu_->addSeparator();
    for (const StyleItem& e : kEffectItems) {
        QAction* item = wallpaperMenu_->addAction(e.caption);
        item->setObjectName(e.name);
        item->setCheckable(true);
        effectItems_.push_back({e.value, item});
        // The item checks itself before this runs; clickEffect works from the bits before the click.
        connect(item, &QAction::triggered, this, [this, item, bit = e.value] {
            item->setChecked(!item->isChecked());
            clickEffect(bit);
        });
    }
    stylePanel_ = new QFrame(this);
    stylePanel_->setObjectName("p_wallpaper_style");
    static_cast<QFrame*>(stylePanel_)->setFrameShape(QFrame::StyledPanel);
    auto* panelRow = new QHBoxLayout(stylePanel_);
    panelRow->setContentsMargins(4, 0, 0, 0);
    styleCaption_ = new QLabel(kStyleItems[0].caption, stylePanel_);
    styleCaption_->setObjectName("Label29");
    styleButton_ = new QToolButton(stylePanel_);
    styleButton_->setObjectName("b_wallpaper_style");
    styleButton_->setText(QStringLiteral("▼"));
    styleButton_->setToolTip("Wallpaper style");
    styleButton_->setAccessibleName("Wallpaper style");
    connect(styleButton_, &QToolButton::clicked, this, &FormPage::popUpWallpaperMenu);
    panelRow->addWidget(styleCaption_, 1);
    panelRow->addWidget(styleButton_);
    // A frame and a label have no clicked signal, so eventFilter turns mouse releases on them into
    // the menu. Both are watched because the label covers much of the frame; the arrow button has
    // its own connection.
    stylePanel_->installEventFilter(this);
    styleCaption_->installEventFilter(this);
    stylePanel_->setCursor(Qt::PointingHandCursor);
    wallpaperFields->addRow(captionFor(this, "Style:", styleButton_), stylePanel_);

    background_ = new ColourSwatch("P_color_f", dialogs(), this);
    background_->setToolTip("Background color");
    background_->setAccessibleName("Background color");
    connect(background_, &ColourSwatch::chosen, this, [this](uint32_t colour) {
        preview_->setBackground(colour);
        markDirty();
    });
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(background_);
    colourRow->addStretch(1);
    wallpaperFields->addRow(captionFor(this, "Background color", background_), colourRow);
    wallpaperBox->addLayout(wallpaperFields, 1);
    preview_ = new PicturePreview("Image5", this);
    preview_->setFixedSize(160, 120);
    wallpaperBox->addWidget(preview_);
    outer->addLayout(wallpaperBox);

    // Scripts and the default button.
    auto* scripts = new QFormLayout;
    // No member is kept for the two script fields; keyTable reaches them by the names "ea_form"
    // and "ea_form2".
    auto* autostart = lineEdit(this, "ea_form");
    auto* autoclose = lineEdit(this, "ea_form2");
    for (QLineEdit* e : {autostart, autoclose}) connect(e, &QLineEdit::textChanged, this, dirty);
    auto* autostartCaption = captionFor(this, "Autostart :", autostart);
    auto* autocloseCaption = captionFor(this, "Close script:", autoclose);
    scripts->addRow(autostartCaption, commandFieldRow(this, autostart, "b_browse_f", "b_add_f", services()));
    scripts->addRow(autocloseCaption, commandFieldRow(this, autoclose, "b_browse_f2", "b_add_f2", services()));
    auto* layoutRow = new QHBoxLayout;
    layout_ = new DefaultButtonList(DefaultButtonList::Owner::Form, services(), this);
    connect(layout_, &QComboBox::currentIndexChanged, this, dirty);
    auto* edit = new QPushButton("Edit...", this);
    edit->setObjectName("Button2");
    connect(edit, &QPushButton::clicked, this, &FormPage::editDefaultButton);
    layoutRow->addWidget(layout_, 1);
    layoutRow->addWidget(edit);
    scripts->addRow(captionFor(this, "Default button", layout_), layoutRow);
    outer->addLayout(scripts);
    outer->addStretch(1);
}

// Each row gives a key, the object name of its field (nullptr when there is none), how it is read
// and how it is written. Rows with Read::none() are filled by load itself, so a new row of that
// kind needs a matching read there. The table is built afresh for every load and apply, and its
// lambdas take the widgets' values at the moment they run. The skip test in apply compares these
// key names literally.
std::vector<KeyBinding> FormPage::keyTable() {
    return {
        {"type", nullptr, Read::none(), Write::custom([this] { return number(isForm_ ? 10 : 0); })},
        {"grid", "E_grid", Read::integer(1), Write::integerFromField()},
        {"alignf", nullptr,
         Read::custom([this](const std::optional<std::string>& v) {
             position_->setAlignFlags(storedInteger(v, 0));
         }),
         Write::custom([this] { return number(position_->alignFlags(false)); })},
        {"xf", "E_left", Read::integer(50), Write::integerFromField()},
        {"yf", "E_top", Read::integer(50), Write::integerFromField()},
        {"widthf", "E_width", Read::integer(400), Write::integerFromField()},
        {"heightf", "E_height", Read::integer(400), Write::integerFromField()},
        {"closemethod", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             // checkedId() is -1 when no button is checked. A stored 7 checks none in load, so
             // nothing is written here and the 7 survives.
             if (closeMethodButtons_->checkedId() >= 0) return number(closeMethodButtons_->checkedId());
             return std::nullopt;
         })},
        {"panelmode", "b_aso", Read::none(), Write::boolean()},
        {"savebackground", "cb_cash", Read::none(), Write::boolean()},
        {"wallpaper", "e_form", Read::text(), Write::text()},
        {"autostart", "ea_form", Read::command(), Write::command()},
        {"autoclose", "ea_form2", Read::command(), Write::command()},
        {"color", "P_color_f", Read::colour(0), Write::colour()},
        {"wallpaper style", nullptr, Read::none(), Write::custom([this] { return number(wallpaperStyle()); })},
        {"wallpaper eff", nullptr, Read::none(), Write::custom([this] { return number(wallpaperEffects()); })},
        {"fontname", nullptr, Read::none(), Write::custom([this] { return themeText(font_.name); })},
        {"fontsize", nullptr, Read::none(), Write::custom([this] { return number(font_.size); })},
        {"fontcolor1", nullptr, Read::none(), Write::custom([this] { return number(font_.colour); })},
        {"fontstyle", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             if (font_.underline || font_.strikeOut) return std::nullopt;  // no letter stands for these
             return std::string(theme::objectFontStyleLetter({font_.bold, font_.italic}));
         })},
        {"defbutton", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             // The list's own code is stored, not its position; the index only tells whether
             // something is chosen.
             if (layout_->currentIndex() >= 0) return number(layout_->code());
             return std::nullopt;
         })},
        {"effect", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             // A stored 25 has no entry among the 20 effects, so load sets the index to -1 and
             // this row writes nothing, which keeps the 25. Choosing an entry replaces it with
             // that entry's position.
             if (openEffect_->currentIndex() >= 0) return number(openEffect_->currentIndex());
             return std::nullopt;
         })},
        {"effect2", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             if (closeEffect_->currentIndex() >= 0) return number(closeEffect_->currentIndex());
             return std::nullopt;
         })},
    };
}

// The order matters: the shared state and codec_ come first, then the lists and the table's
// fields, then the parts that depend on the kind of node, and last the preview, which needs the
// loaded colour and file name.
void FormPage::load(const PageLoad& node) {
    // Filling the fields runs their handlers; the level the shell is told stays as it was.
    const int reloadLevel = state().reloadLevel;
    // Kept so that editDefaultButton can load the same node again.
    loaded_ = node;
    state().currentSection = node.nodeText;
    state().ownerFile = node.ownerFile;
    state().currentElement = node.nodeText;
    isForm_ = node.image == theme::image::Form;
    const std::string& section = node.nodeText;

    ini::IniFile file(theme::objectFilePath(state().themePath, node.ownerFile));
    // Has to be in place before reloadPreview at the end, because themeText encodes the wallpaper
    // name with it.
    codec_ = TextCodec(file, state());
    const TextCodec& codec = *codec_;
    // The font keys are the model for the buttons made here; the page shows no font.
    font_.readKeys(file, section, codec);

    // Lists that show a stored position; a value they have no item for shows
    // none and stays as stored.
    auto listPosition = [&](QComboBox* box, const char* key, int count) {
        // Index -1 clears the list, so the choice of the node shown before does not linger.
        box->setCurrentIndex(positionOf(file, section, key, 0, count).value_or(-1));
    };
    layout_->loadFrom(file, section);
    listPosition(openEffect_, "effect", openEffect_->count());
    listPosition(closeEffect_, "effect2", closeEffect_->count());

    position_->setSizeEditable(true);
    position_->setLockShown(false);
    position_->setFullToggleShown(true);
    // The indents have no row in keyTable and are therefore read separately.
    position_->indents().loadFrom(file, section);
    loadKeys(keyTable(), file, section, codec);

    if (isForm_) {
        std::optional<int> method = positionOf(file, section, "closemethod", 2, 3);
        // An exclusive group refuses to let its checked button be unchecked. Exclusivity is lifted
        // while the buttons are cleared; otherwise a form with an unknown "closemethod" would go
        // on showing the previous form's choice, and apply would write it.
        closeMethodButtons_->setExclusive(false);
        for (QAbstractButton* b : closeMethodButtons_->buttons()) b->setChecked(false);
        closeMethodButtons_->setExclusive(true);
        if (method) closeMethodButtons_->button(*method)->setChecked(true);
        caching_->setChecked(file.readBool(section, "savebackground", true));
        closeMethod_->show();
        caching_->show();
        panelMode_->hide();
        // Called directly because setChecked emits toggled only on a change: with caching already
        // on from the last form, the handler would not run and the close effect could stay hidden.
        showCloseEffect(caching_->isChecked());
        showPosition(true);
    } else {
        closeMethod_->hide();
        caching_->hide();
        showCloseEffect(false);
        // Only the section desktop0, in any letter case, offers the desktop panel. For other
        // desktops the switch is hidden and unchecked, and the position fields are hidden with it.
        bool desktopPanel = theme::equalsIgnoringCase(section, "desktop0");
        panelMode_->setVisible(desktopPanel);
        panelMode_->setChecked(desktopPanel && file.readBool(section, "panelmode", false));
        showPosition(desktopPanel && panelMode_->isChecked());
    }

    // The wallpaper menu: every item unchecked but the style shown; a style
    // no item stands for shows the first and stays as stored.
    int style = file.readInteger(section, "wallpaper style", 0);
    if (!theme::isWallpaperStyle(style)) style = 0;
    for (auto& [value, item] : styleItems_) item->setChecked(value == style);
    showStyleCaption();
    int effects = file.readInteger(section, "wallpaper eff", 0);
    for (auto& [bit, item] : effectItems_) item->setChecked((effects & bit) != 0);
    // Bits without a menu item are remembered here and put back by wallpaperEffects. If one known
    // and one unknown bit are stored, unchecking the known item still leaves the unknown bit in
    // the file.
    unknownEffectBits_ = effects & ~theme::kEffectBits;

    // The swatch received its colour in loadKeys, so the preview can take it over only after that
    // call.
    preview_->setBackground(background_->colour());
    reloadPreview();
    state().reloadLevel = reloadLevel;
}

// Goes through the same table as load, within a single update of the owner file. The section and
// file come from the shared state, as load set them.
void FormPage::apply() {
    const std::string section = state().currentSection;
    const bool desktopPanel = theme::equalsIgnoringCase(section, "desktop0");
    ini::update(theme::objectFilePath(state().themePath, state().ownerFile), [&](ini::IniFile& file) {
        // The default button's keys go first while its editor is open on this section.
        if (services().writeDefaultButtonKeys) services().writeDefaultButtonKeys(file, state().ownerFile, section);
        std::vector<KeyBinding> rows = keyTable();
        // True means that the row is not written. For a desktop section such as desktop1 the
        // position keys, "closemethod", "panelmode", "savebackground" and "effect2" are skipped,
        // while "type" (0), "grid", the wallpaper keys and the scripts are written. Without this,
        // values left in hidden controls would reach a section they do not belong to.
        auto skip = [&](const KeyBinding& row) {
            std::string_view key = row.key;
            if (key == "alignf" || key == "xf" || key == "yf" || key == "widthf" || key == "heightf")
                return !positionShown_;
            // The close method belongs to forms; the desktop panel shows none, so
            // its stored value stays as it is.
            if (key == "closemethod") return !positionShown_ || !isForm_;
            // The switch exists for desktop0 alone, so no other section gets this key.
            if (key == "panelmode") return !desktopPanel || isForm_;
            if (key == "savebackground") return !isForm_;
            // With caching off the close effect is hidden and its stored value stays, ready for
            // when caching is switched on again.
            if (key == "effect2") return !closeEffectShown_;
            return false;
        };
        // Must come before writeKeys: the "fontname" row encodes through themeText, which uses
        // codec_, and that has to match the file as this update found it.
        codec_ = TextCodec(file, state());
        writeKeys(rows, file, section, *codec_, skip);
    });
}

// The flag is kept beside the widget's own state because isVisible() is also false while the page
// itself is hidden; apply would then skip the position keys by mistake.
void FormPage::showPosition(bool shown) {
    positionShown_ = shown;
    position_->setVisible(shown);
}

// Sets list, caption and flag together, since apply relies on the flag to decide whether "effect2"
// is written.
void FormPage::showCloseEffect(bool shown) {
    closeEffectShown_ = shown;
    closeEffect_->setVisible(shown);
    closeEffectLabel_->setVisible(shown);
}

int FormPage::wallpaperStyle() const {
    for (const auto& [value, item] : styleItems_)
        if (item->isChecked()) return value;
    return 0;
}

// Starts from the bits no item stands for, then adds the bit of each checked item. The result is
// both what apply stores and what clickEffect works from.
int FormPage::wallpaperEffects() const {
    int bits = unknownEffectBits_;
    for (const auto& [bit, item] : effectItems_)
        if (item->isChecked()) bits |= bit;
    return bits;
}

void FormPage::chooseStyle(int style) {
    for (auto& [value, item] : styleItems_) item->setChecked(value == style);
    showStyleCaption();
    markDirty();
}

// The toggled value may differ from the old one in more than the clicked bit, so every item is set
// again from the result.
void FormPage::clickEffect(int bit) {
    int bits = theme::toggleEffect(wallpaperEffects(), bit);
    for (auto& [b, item] : effectItems_) item->setChecked((bits & b) != 0);
    markDirty();
}

// The text is taken from the menu item, not from kStyleItems, so the label follows an item whose
// caption has been replaced.
void FormPage::showStyleCaption() {
    for (const auto& [value, item] : styleItems_)
        if (item->isChecked()) styleCaption_->setText(item->text());
}

void FormPage::popUpWallpaperMenu() {
    // The menu opens with its corner at the panel's lower left, the point (0, height) in the
    // panel's own coordinates. popup() returns at once, and the choice arrives later through the
    // items' triggered signals.
    wallpaperMenu_->popup(stylePanel_->mapToGlobal(QPoint(0, stylePanel_->height())));
}

bool FormPage::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == stylePanel_ || watched == styleCaption_) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        popUpWallpaperMenu();
        // The release is used up here; passed on from the label, it could reach the panel around
        // it and open the menu a second time.
        return true;
    }
    return PropertyPage::eventFilter(watched, event);
}

// Reads the name from the field, not from the file, so the preview also follows changes that have
// not been applied.
void FormPage::reloadPreview() {
    std::string name;
    try {
        name = themeText(wallpaper_->text());
    } catch (const UserError&) {
        name.clear();  // a name the theme cannot store names no file either
    }
    preview_->showFile(state().themePath, name);
}

void FormPage::chooseWallpaper() {
    std::optional<QString> name = choosePictureFile(services(), this, PictureChooserFor::Form, wallpaper_->text());
    if (!name) return;
    wallpaper_->setText(*name);
    // setText does not emit editingFinished, so the preview has to be refreshed by hand. The
    // explicit dirty mark also covers choosing the same name again, when textChanged stays silent.
    reloadPreview();
    markDirty();
}

// The editor gets a callback that loads the current node again, so the page can show what was
// changed there. It reads loaded_ when it runs, not when the editor is opened. Without an editor
// service the button does nothing.
void FormPage::editDefaultButton() {
    if (services().openDefaultButtonEditor) services().openDefaultButtonEditor("Form", [this] { loadNode(loaded_); });
}

// Before the first load there is no codec_, so the encoding is then determined from the owner file
// for this one call. Text that the code page cannot hold ends in a UserError, which reloadPreview
// catches.
std::string FormPage::themeText(const QString& text) {
    // The code page of the file on the page, as its last load or write session found it.
    return (codec_ ? *codec_
                   : TextCodec(ini::encodingOfFile(theme::objectFilePath(state().themePath, state().ownerFile)), state()))
        .encode(text);
}

}  // namespace kae::app
