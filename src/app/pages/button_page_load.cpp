// The Button page's load and apply, and its preview rules: states, label,
// icon, placing and the size rule.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include "app/dialogs.h"
#include "app/image_convert.h"
#include "app/pages/button_page.h"
#include "app/pages/button_preview.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/icon_size_menu.h"
#include "app/widgets/position_panel.h"
#include "core/error.h"
#include "core/image/empty_picture.h"
#include "core/graphics/icon_draw.h"
#include "core/theme/icon_reference.h"
#include "core/theme/command_line.h"
#include "core/theme/page_values.h"
#include "core/theme/theme_files.h"

namespace kae::app {

void ButtonPage::loadSection(const std::string& ownerFile, const std::string& section) {
    FillGuard guard(*this);
    uint32_t background = previewColour();
    preview_->setBackground(qColorFromRef(background));
    for (Image& s : states_) s = graphics::emptyPicture(background);

    // Only the main command shows; the Normal tab with everything enabled.
    chooseCommand(0);
    for (QWidget* w : normalOnly_) w->setEnabled(true);
    {
        QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(0);
    }
    showState(0);
    preview_->setIcon({}, false);
    preview_->setIconBoxSize({1, 1});

    ini::IniFile file(theme::objectFilePath(state().themePath, ownerFile));
    TextCodec codec(file, state());
    font_.readKeys(file, section, codec);  // the object loader's step: the page font

    // The picture and the state pictures it names; a missing or damaged
    // file leaves them empty.
    std::string pictureName = file.readString(section, "picture", "");
    setPictureName(codec.decode(pictureName));
    std::optional<formats::ButtonFileHeader> header;
    try {
        states_ = graphics::loadButtonPictures(state().themePath, pictureName, background, &header);
    } catch (const UserError&) {
        for (Image& s : states_) s = graphics::emptyPicture(background);
    }

    // Position panel, commands, icon, texts: the declared keys.
    position_->setSizeEditable(true);
    position_->setLockShown(true);
    position_->setFullToggleShown(false);
    position_->setAlignFlags(file.readInteger(section, "align", 0));
    position_->show();
    std::vector<KeyBinding> rows = keyTable();
    loadKeys(rows, file, section, codec);
    std::optional<std::string> small = file.value(section, "smallicon");
    iconSizes_[0] = theme::normalIconSizeFromText(small ? &*small : nullptr);
    for (int i = 1; i < 3; ++i) {
        std::optional<std::string> v = file.value(section, i == 1 ? "iconsize2" : "iconsize3");
        iconSizes_[size_t(i)] = theme::stateIconSizeFromText(v ? &*v : nullptr, iconSizes_[0]);
    }
    refreshIconSizes();

    // Colours: the Click colour defaults to the Highlight colour read.
    colours_[0] = uint32_t(file.readInteger(section, "fontcolor1", 255));
    colours_[1] = uint32_t(file.readInteger(section, "fontcolor2", 65280));
    colours_[2] = uint32_t(file.readInteger(section, "fontcolor3", int(colours_[1])));
    font_.colour = colours_[0];
    textColourSwatch_->setColour(colours_[0]);

    // Text direction.
    int flags = file.readInteger(section, "textflags", 0);
    rotatePlus_->setChecked(flags == 1);
    rotateMinus_->setChecked(flags == 2);

    // A button file's header holds the size, icon sizes, offsets, colours,
    // turn and font the shell draws the button with: where it differs from
    // the keys, the page shows the file's (the keys stay as stored until
    // their field is changed).
    if (header) showButtonFileHeader(*header);

    // Without a picture the offsets count from the label (and the icon
    // from the centre when there is no text either).
    if (!hasPicture()) {
        offsets_[0]->setText("0");
        offsets_[1]->setText("0");
        if (labelText_->text().isEmpty()) {
            offsets_[2]->setText("0");
            offsets_[3]->setText("0");
        }
    }
    fontSummary_->setText(font_.summary());
    refreshLabel();
    refreshPicture();
    refreshIcon();
    placeLabelAndIcon();

    // The picture file as loaded: an apply that changes none of it leaves it alone.
    picturesChanged_ = false;
    writtenPictureName_ = picture_->text();
    try {
        writtenFields_ = headerFields();
    } catch (const UserError&) {
        writtenFields_.reset();  // a field that is no integer: the next apply says so
    }
}

// Writes to the file and section that the editor state names at this moment, not to ones
// remembered from the load. Errors are left to the caller.
void ButtonPage::apply() {
    ini::update(theme::objectFilePath(state().themePath, state().ownerFile),
                [&](ini::IniFile& file) { writeButtonKeys(file, state().currentSection); });
}

void ButtonPage::writeButtonKeys(ini::IniFile& file, const std::string& section) {
    std::vector<KeyBinding> rows = keyTable();
    bool skipType = isDefaultButtonEditor();
    writeKeys(rows, file, section, TextCodec(file, state()),
              [skipType](const KeyBinding& row) { return skipType && std::string_view(row.key) == "type"; });
}

void ButtonPage::setPictureName(const QString& name) {
    picture_->setText(name);
    // Cleared after setText(), so that a change handler run by it cannot leave the flag set.
    pictureEdited_ = false;  // the page's own change, not the user's
}

// The index is -1 while there are no tabs; 0 keeps it valid for the arrays of three.
int ButtonPage::activeState() const { return tabs_->currentIndex() < 0 ? 0 : tabs_->currentIndex(); }

// Normal decides for the whole button: with a picture on Highlight alone, the page still counts as
// having none.
bool ButtonPage::hasPicture() const { return !graphics::isEmptyPicture(states_[0]); }

theme::PreviewScene ButtonPage::scene() const {
    return {hasPicture(), states_[0].width, states_[0].height, !labelText_->text().isEmpty()};
}

// The tab of `s` must already be the current one, because the refresh methods ask activeState()
// and do not get `s`.
void ButtonPage::showState(int s) {
    // The preview moves onto the tab shown.
    QWidget* tab = tabs_->widget(s);
    if (preview_->parentWidget() != tab) {
        preview_->setParent(tab);
        tab->layout()->addWidget(preview_);
        // setParent() hides a widget, so it has to be shown again after each move.
        preview_->show();
    }
    for (QWidget* w : normalOnly_) w->setEnabled(s == 0);
    preview_->setDragAllowed(s == 0);
    textColourSwatch_->setColour(colours_[size_t(s)]);
    font_.colour = colours_[size_t(s)];
    iconSizePanel_->setText(QString::number(iconSizes_[size_t(s)]));
    refreshLabel();
    refreshPicture();
    refreshIcon();
    placeLabelAndIcon();
}

void ButtonPage::refreshLabel() {
    // The label is turned by the opposite angle: 1 (+90) passes 270 and 2 (-90) passes 90.
    int rotation = textRotation() == 1 ? 270 : textRotation() == 2 ? 90 : 0;
    // A shadow in the transparent key colour is no shadow.
    QColor shadow = shadow_->colour() == kKeyColorRef ? QColor() : qColorFromRef(shadow_->colour());
    preview_->setLabel(labelText_->text(), font_.toQFont(), qColorFromRef(colours_[size_t(activeState())]), shadow,
                       rotation);
}

void ButtonPage::refreshPicture() {
    const Image& shown = states_[size_t(activeState())];
    // An empty state goes to the preview as a null image, so the filler picture is not drawn as if
    // it were a real one.
    preview_->setPicture(graphics::isEmptyPicture(shown) ? QImage() : toQImage(shown));
}

void ButtonPage::refreshIconSizes() {
    QStringList sizes;
    std::string reference = icon_->text().toStdString();
    if (!reference.empty()) {
        try {
            theme::IconReference ref = theme::parseIconReference(reference);
            std::string path = theme::resolveIconPath(ref.path, theme::iconSearchFolders(state()));
            for (const std::string& s : graphics::listIconSizes(path)) sizes << QString::fromStdString(s);
        } catch (const UserError&) {
            // A reference that cannot be read also drops sizes already collected, and the list
            // falls back to 16 and 32.
            sizes.clear();
        }
    }
    if (sizes.isEmpty()) sizes << "16" << "32";
    iconSizeList_->clear();
    iconSizeList_->addItems(sizes);
    iconSizeList_->setCurrentIndex(0);
    iconSizeMenu_->setOffered(sizes);
    // Shows the size stored for the active state, which need not be among the sizes offered.
    iconSizePanel_->setText(QString::number(iconSizes_[size_t(activeState())]));
}

void ButtonPage::refreshIcon() {
    std::string reference = icon_->text().toStdString();
    int size = iconSizes_[size_t(activeState())];
    // Sizes from 1 to 256 are drawn; 0, a negative size or 257 clears the icon, before a square of
    // that size is allocated.
    if (reference.empty() || size <= 0 || size > 256) {
        preview_->setIcon({}, false);
        return;
    }
    // Drawn onto a square of the preview colour, then shown with the colour
    // of its bottom-left pixel as the transparent colour.
    Image square(size, size, rgbaFromColorRef(previewColour()));
    try {
        theme::IconReference ref = theme::parseIconReference(reference);
        graphics::drawIcon(theme::resolveIconPath(ref.path, theme::iconSearchFolders(state())), ref.number, size, square,
                           0, 0);
    } catch (const UserError& e) {
        // The method goes on after the message: if nothing was drawn, every pixel equals the key
        // colour and the icon becomes fully transparent.
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
    Rgba key = square.at(0, size - 1);
    // The comparison covers the whole square, so pixels inside the icon with exactly the key
    // colour turn transparent too.
    for (Rgba& p : square.pixels) p.a = (p.r == key.r && p.g == key.g && p.b == key.b) ? 0 : 255;
    preview_->setIcon(toQImage(square), showIcons_->isChecked());
}

void ButtonPage::placeLabelAndIcon() {
    theme::Offsets o;
    QLineEdit* const* f = offsets_;
    o.labelX = theme::parseFieldInteger(f[0]->text().toStdString()).value_or(0);
    o.labelY = theme::parseFieldInteger(f[1]->text().toStdString()).value_or(0);
    o.iconX = theme::parseFieldInteger(f[2]->text().toStdString()).value_or(0);
    o.iconY = theme::parseFieldInteger(f[3]->text().toStdString()).value_or(0);
    theme::Placement p = theme::placeLabelAndIcon(scene(), o);
    preview_->moveLabel({p.label.x, p.label.y});
    QRect box = preview_->iconRect();
    theme::Point shifted = theme::shiftIconBox({p.icon.x, p.icon.y, box.width(), box.height()}, iconSizes_[0]);
    preview_->moveIcon({shifted.x, shifted.y});
}

// Measures label and icon where they stand in the preview, so callers refresh and place them
// first. The result goes back into the size and offset fields.
void ButtonPage::runSizeRule() {
    theme::SizeRuleInput in;
    in.scene = scene();
    QRect label = preview_->labelRect();
    in.label = {label.left(), label.top(), label.width(), label.height()};
    QRect box = preview_->iconRect();
    in.iconBox = {box.left(), box.top(), box.width(), box.height()};
    in.iconSizes = iconSizes_;
    in.showIcons = showIcons_->isChecked();
    in.hasIcon = !icon_->text().isEmpty();
    theme::SizeRuleResult r = theme::buttonSizeRule(in);
    position_->field(2)->setText(QString::number(r.width));
    position_->field(3)->setText(QString::number(r.height));
    offsets_[0]->setText(QString::number(r.labelX));
    offsets_[1]->setText(QString::number(r.labelY));
    // Without an icon offset in the result, the two icon fields keep their values.
    if (r.iconOffset) {
        offsets_[2]->setText(QString::number(r.iconOffset->x));
        offsets_[3]->setText(QString::number(r.iconOffset->y));
    }
}

void ButtonPage::offsetsFromDrop(theme::Dragged what) {
    theme::Offsets before{theme::parseFieldInteger(offsets_[0]->text().toStdString()).value_or(0),
                          theme::parseFieldInteger(offsets_[1]->text().toStdString()).value_or(0),
                          theme::parseFieldInteger(offsets_[2]->text().toStdString()).value_or(0),
                          theme::parseFieldInteger(offsets_[3]->text().toStdString()).value_or(0)};
    QPoint label = preview_->labelRect().topLeft(), icon = preview_->iconRect().topLeft();
    theme::Offsets after = theme::offsetsAfterDrop(scene(), what, {label.x(), label.y()}, {icon.x(), icon.y()}, before);
    offsets_[0]->setText(QString::number(after.labelX));
    offsets_[1]->setText(QString::number(after.labelY));
    offsets_[2]->setText(QString::number(after.iconX));
    offsets_[3]->setText(QString::number(after.iconY));
    markDirty();
    runSizeRule();
}

// `which` must be 0 to 3, as it indexes commandItems_. The other three fields are hidden and keep
// their text.
void ButtonPage::chooseCommand(int which) {
    for (int i = 0; i < 4; ++i) commands_[i]->setVisible(i == which);
    commandChooser_->setText(commandItems_[which]->text());
}

void ButtonPage::chooseIconSize(int size) {
    markDirty();
    // Changes the shown state alone: 48 chosen on Highlight turns 32, 32, 32 into 32, 48, 32.
    iconSizes_[size_t(activeState())] = size;
    iconSizePanel_->setText(QString::number(size));
    refreshIcon();
    placeLabelAndIcon();
    runSizeRule();
}

void ButtonPage::chooseFont() {
    // When the choice returns false the page is neither redrawn nor marked dirty.
    if (!choosePageFont(dialogs(), this, font_)) return;
    fontSummary_->setText(font_.summary());
    refreshLabel();
    markDirty();
    runSizeRule();
}

void ButtonPage::toggleRotation(int which) {
    // The two items are exclusive toggles: choosing the one that is on turns it off.
    QAction* chosen = which == 1 ? rotatePlus_ : rotateMinus_;
    QAction* other = which == 1 ? rotateMinus_ : rotatePlus_;
    // The chosen item already has its new check mark here. With +90 on, choosing -90 clears +90
    // and the label is redrawn at 90; choosing +90 again leaves both off. Clearing has to precede
    // refreshLabel(), which reads the rotation.
    if (chosen->isChecked()) other->setChecked(false);
    refreshLabel();
    markDirty();
    runSizeRule();
}

}  // namespace kae::app
