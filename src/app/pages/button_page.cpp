/*
 * Builds the property page of a button and writes its keys and its picture file. buildLayout
 * creates the controls and connects edits to markDirty, while keyTable ties the keys of the
 * section to controls by object name or to page members through custom writers. load and
 * openDefaultButtonEditor both set the shared page state before loadSection reads the section; the
 * second also remembers whose default button is being edited, until closeDefaultButtonEditor
 * clears that. When the keys are written, the picture key runs writePictures, which stores the
 * state pictures with a header of button settings unless the file already matches the page.
 */
#include "app/widgets/command_buttons.h"
#include "app/pages/button_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/image_convert.h"
#include "app/interface_texts_applier.h"
#include "app/pages/button_preview.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/icon_size_menu.h"
#include "app/widgets/page_controls.h"
#include "app/widgets/position_panel.h"
#include "core/error.h"
#include "core/image/empty_picture.h"
#include "core/i18n/language.h"
#include "app/widgets/picture_preview.h"
#include "core/theme/program_settings.h"
#include "core/theme/command_line.h"
#include "core/theme/page_values.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {



// These four arrays run in parallel: index 0 is the click, 1 mouse enter, 2 mouse leave and 3 the
// right click. An entry moved in one must move in the others, and the field names must match those
// in keyTable.
const char* const kCommandKeys[4] = {"command", "command2", "command3", "command4"};
const char* const kCommandFields[4] = {"e_comm", "e_comm2", "e_comm3", "e_comm4"};
const char* const kCommandItems[4] = {"Main11", "Main21", "Main31", "Main41"};
const char* const kCommandCaptions[4] = {"Main Command (On Mouse Click)", "On Mouse Enter", "On Mouse Leave",
                                         "On Right Click"};
// The order is text x, text y, icon x, icon y. The captions in buildLayout and the indexes 0 to 3
// in headerFields count on it.
const char* const kOffsetFields[4] = {"e_label_x", "e_label_y", "e_icon_x", "e_icon_y"};

}  // namespace

// The services parameter is moved into the base class, so code from here on has to ask services().
// The states get empty pictures before the layout is built, so the page starts with a picture for
// each of them.
ButtonPage::ButtonPage(PageServices services, QWidget* parent) : PropertyPage("Button", std::move(services), parent) {
    for (Image& s : states_) s = graphics::emptyPicture(0);
    buildLayout();
}

// Creates the controls, names them and connects them. The object names are more than labels:
// keyTable refers to controls by them, so a renamed control needs its row changed too.
void ButtonPage::buildLayout() {
    // The connections keep their own copies of this lambda, and it captures only the page pointer,
    // so it can still run after buildLayout has returned.
    auto dirty = [this] { markDirty(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    // The way back to the form or list whose default button is on the page.
    backButton_ = toolButton(this, "b_listback", QStringLiteral("◀"), "Back");
    backButton_->hide();
    // The callback is empty unless a default button is being edited, and calling an empty
    // std::function would throw, hence the test.
    connect(backButton_, &QToolButton::clicked, this, [this] {
        if (defaultButtonBack_) defaultButtonBack_();
    });
    outer->addWidget(backButton_, 0, Qt::AlignLeft);

    // The panel holds back while this page loads, also when the
    // default-button editor loads it outside the window's own guard.
    position_ = new PositionPanel(services(), this);
    outer->addWidget(position_);

    // The picture file and its commands.
    auto* pictureRow = new QHBoxLayout;
    picture_ = lineEdit(this, "e_picture");
    auto* pictureLabel = new QLabel("Picture:", this);
    pictureLabel->setBuddy(picture_);
    pictureRow->addWidget(pictureLabel);
    pictureRow->addWidget(picture_, 1);
    // Each row gives a button its object name, text, hint and the member function it runs, so a
    // further picture command needs one more row and no new connection.
    struct Command {
        const char* name;
        const char* text;
        const char* hint;
        void (ButtonPage::*run)();
    } const commands[] = {
        {"b_open", "Open", "Open background picture", &ButtonPage::importPicture},
        {"b_paste", "Paste", "Paste", &ButtonPage::pastePicture},
        {"b_copy", "Copy", "Copy", &ButtonPage::copyPicture},
        {"b_del", "Delete", "Delete", &ButtonPage::deletePicture},
        {"b_save", "Export", "Export Clock", &ButtonPage::exportPictures},
    };
    for (const Command& c : commands) {
        QToolButton* b = toolButton(this, c.name, c.text, c.hint);
        connect(b, &QToolButton::clicked, this, c.run);
        pictureRow->addWidget(b);
    }
    // textChanged also fires when code sets the text. Only a change made while the page is not
    // being filled counts as the user's own edit of the name.
    connect(picture_, &QLineEdit::textChanged, this, [this] {
        markDirty();
        if (!filling()) pictureEdited_ = true;
    });
    // editingFinished comes with Return or when the field loses focus, so the name is handled once
    // it is complete and not at each letter.
    connect(picture_, &QLineEdit::editingFinished, this, &ButtonPage::pictureNameLeft);
    outer->addLayout(pictureRow);

    // The three state tabs share one preview, moved onto the tab shown.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("noteb");
    const char* tabNames[3] = {"TS1", "TS2", "TS3"};
    const char* tabCaptions[3] = {"Normal", "Highlight", "Click"};
    for (int i = 0; i < 3; ++i) {
        auto* tab = new QWidget;
        tab->setObjectName(tabNames[i]);
        auto* l = new QHBoxLayout(tab);
        l->setContentsMargins(2, 2, 2, 2);
        tabs_->addTab(tab, tabCaptions[i]);
    }
    // The preview starts on the first tab; there is only one, and it has to change its parent when
    // another tab is shown.
    preview_ = new ButtonPreview(tabs_->widget(0));
    tabs_->widget(0)->layout()->addWidget(preview_);
    // Connected only after the tabs and the preview exist: adding the first tab already emits
    // currentChanged, and showState would otherwise run before preview_ is set.
    connect(tabs_, &QTabWidget::currentChanged, this, &ButtonPage::showState);
    // While the label or icon is dragged the page is only marked as changed; the drop is what
    // hands the new place to offsetsFromDrop.
    connect(preview_, &ButtonPreview::dragMoved, this, dirty);
    connect(preview_, &ButtonPreview::dropped, this, &ButtonPage::offsetsFromDrop);

    // The coordinates strip beside the preview.
    coordinates_ = new QWidget(this);
    coordinates_->setObjectName("p_icon");
    coordinates_->setAutoFillBackground(true);
    auto* strip = new QHBoxLayout(coordinates_);
    strip->setContentsMargins(0, 0, 0, 0);
    coordinatesToggle_ = toolButton(coordinates_, "b_p_icon", ">", "Coordinates");
    coordinatesToggle_->setFixedWidth(kStripClosed);
    strip->addWidget(coordinatesToggle_);
    auto* fields = new QWidget(coordinates_);
    fields->setObjectName("p_icon_fields");
    auto* form = new QFormLayout(fields);
    const char* captions[4] = {"Text X:", "Text Y:", "Icon X:", "Icon Y:"};
    for (int i = 0; i < 4; ++i) {
        offsets_[i] = lineEdit(fields, kOffsetFields[i]);
        offsets_[i]->setMaximumWidth(60);
        form->addRow(captions[i], offsets_[i]);
        connect(offsets_[i], &QLineEdit::textChanged, this, dirty);
        // Typing marks the page as changed at each letter, but the preview and the size rule wait
        // until the number is complete. Otherwise, on the way to 120, the values 1 and 12 would be
        // acted on as well.
        connect(offsets_[i], &QLineEdit::editingFinished, this, [this] {
            placeLabelAndIcon();
            runSizeRule();
        });
        normalOnly_.push_back(offsets_[i]);
    }
    strip->addWidget(fields);
    connect(coordinatesToggle_, &QToolButton::clicked, this, &ButtonPage::toggleCoordinates);
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(tabs_);
    previewRow->addWidget(coordinates_);
    previewRow->addStretch(1);
    outer->addLayout(previewRow);

    // Icon size, show icons, colours and the font.
    auto* styleRow = new QHBoxLayout;
    iconSizeList_ = new QComboBox(this);
    iconSizeList_->setObjectName("cb_icon");
    iconSizeList_->setAccessibleName("Icon size");
    // activated comes only from a choice by the user, so filling the list from code does not pick
    // a size. The entry's text is the size itself: "32" becomes 32.
    connect(iconSizeList_, &QComboBox::activated, this,
            [this](int index) { chooseIconSize(iconSizeList_->itemText(index).toInt()); });
    iconSizePanel_ = toolButton(this, "cbicon", "32", "Icon size");
    iconSizeMenu_ = new IconSizeMenu(this);
    // The menu opens at the button's upper right corner: for a button 30 wide at screen position
    // 100, 200 that is 130, 200.
    connect(iconSizePanel_, &QToolButton::clicked, this, [this] {
        iconSizeMenu_->popup(iconSizePanel_->mapToGlobal(QPoint(iconSizePanel_->width(), 0)));
    });
    connect(iconSizeMenu_, &IconSizeMenu::sizeChosen, this, &ButtonPage::chooseIconSize);
    showIcons_ = new QCheckBox("Show Icons", this);
    showIcons_->setObjectName("CheckBox2");
    // toggled fires for changes made by code as well as by the user, which is why the handler has
    // to ask whether the page is being filled.
    connect(showIcons_, &QCheckBox::toggled, this, [this] {
        markDirty();
        if (filling()) return;  // the load shows the icon itself and keeps the stored size
        refreshIcon();
        runSizeRule();
    });
    normalOnly_.push_back(showIcons_);
    textColourSwatch_ = new ColourSwatch("b_fcolor_b", dialogs(), this);
    textColourSwatch_->setToolTip("Text colour");
    textColourSwatch_->setAccessibleName("Text colour");
    // Each state has a text colour of its own. The choice goes to the state whose tab is active
    // and to font_, and the other two entries of colours_ keep theirs.
    connect(textColourSwatch_, &ColourSwatch::chosen, this, [this](uint32_t c) {
        font_.colour = c;
        colours_[size_t(activeState())] = c;
        preview_->setLabelColour(qColorFromRef(c));
        markDirty();
    });
    shadow_ = new ColourSwatch("p_fcolor", dialogs(), this);
    shadow_->setToolTip("Shadow colour");
    shadow_->setAccessibleName("Shadow colour");
    // Unlike the text colour, one shadow colour serves all three states, so nothing is stored per
    // tab; the swatch itself holds the value that headerFields and the shadow key read.
    connect(shadow_, &ColourSwatch::chosen, this, [this] {
        refreshLabel();
        markDirty();
    });
    fontButton_ = toolButton(this, "b_fontb", "T", "Change Font");
    auto* fontMenu = new QMenu(fontButton_);
    fontMenu->setObjectName("PopupMenu_button");
    QAction* fontItem = fontMenu->addAction("Font ...");
    fontItem->setObjectName("N_font");
    rotatePlus_ = fontMenu->addAction("Rotate +90 degrees");
    rotatePlus_->setObjectName("N_rotate_plus");
    rotatePlus_->setCheckable(true);
    rotateMinus_ = fontMenu->addAction("Rotate -90 degrees");
    rotateMinus_->setObjectName("N_rotate_minus");
    rotateMinus_->setCheckable(true);
    connect(fontItem, &QAction::triggered, this, &ButtonPage::chooseFont);
    // triggered, unlike toggled, stays silent when code sets the check mark, so showing a stored
    // rotation does not toggle it again. The numbers 1 and 2 are the codes textRotation returns.
    connect(rotatePlus_, &QAction::triggered, this, [this] { toggleRotation(1); });
    connect(rotateMinus_, &QAction::triggered, this, [this] { toggleRotation(2); });
    fontButton_->setMenu(fontMenu);
    fontButton_->setPopupMode(QToolButton::InstantPopup);
    normalOnly_.push_back(fontButton_);
    fontSummary_ = new QLabel(this);
    fontSummary_->setObjectName("l_font");
    for (QWidget* w : std::initializer_list<QWidget*>{iconSizeList_, iconSizePanel_, showIcons_}) styleRow->addWidget(w);
    styleRow->addStretch(1);
    outer->addLayout(styleRow);
    styleRow = new QHBoxLayout;  // the colours and the font on a row of their own
    auto* colourLabel = new QLabel("Color:", this);
    colourLabel->setBuddy(textColourSwatch_);
    auto* shadowLabel = new QLabel("Shadow color", this);
    shadowLabel->setBuddy(shadow_);
    auto* fontLabel = new QLabel("Font :", this);
    fontLabel->setBuddy(fontButton_);
    for (QWidget* w : std::initializer_list<QWidget*>{colourLabel, textColourSwatch_, shadowLabel, shadow_, fontLabel,
                                                      fontButton_, fontSummary_})
        styleRow->addWidget(w);
    styleRow->addStretch(1);
    outer->addLayout(styleRow);

    // Commands and texts.
    auto* texts = new QFormLayout;
    commandChooser_ = toolButton(this, "N1", kCommandCaptions[0], "Event");
    commandChooser_->setPopupMode(QToolButton::InstantPopup);
    auto* commandMenu = new QMenu(commandChooser_);
    commandMenu->setObjectName("CommandsMenu");
    auto* commandBox = new QHBoxLayout;
    // The four command fields share one row of the form, and chooseCommand switches between them.
    // Each lambda takes i by value, since the loop variable is gone when the menu is used.
    for (int i = 0; i < 4; ++i) {
        commandItems_[i] = commandMenu->addAction(kCommandCaptions[i]);
        commandItems_[i]->setObjectName(kCommandItems[i]);
        connect(commandItems_[i], &QAction::triggered, this, [this, i] { chooseCommand(i); });
        commands_[i] = lineEdit(this, kCommandFields[i]);
        commands_[i]->setAccessibleName(kCommandCaptions[i]);
        connect(commands_[i], &QLineEdit::textChanged, this, dirty);
        commandBox->addWidget(commands_[i]);
    }
    commandChooser_->setMenu(commandMenu);
    path_ = lineEdit(this, "E_path");
    // "..." and "+" work on the command field on show; a file chosen for the
    // first one gives "Path:" its folder.
    auto commandTarget = [this](QWidget* anchor) {
        // isHidden asks whether the field itself was hidden, so the right field is found even
        // while the whole page is off screen, where isVisible would be false for all four.
        int shown = 0;
        for (int i = 0; i < 4; ++i)
            if (!commands_[i]->isHidden()) shown = i;
        CommandTarget target = fieldTarget(commands_[shown], anchor);
        target.setWorkingFolder = [this](const QString& folder) { path_->setText(folder); };
        target.takesFileFolder = shown == 0;
        return target;
    };
    // Both buttons receive the function and not a finished target, so the field on show can be
    // looked up at the time of the call instead of being fixed here.
    commandBox->addWidget(commandMenuButton(this, "b_browse", services(), commandTarget));
    commandBox->addWidget(scriptWindowButton(this, "b_browse_addbut", services(), commandTarget));
    texts->addRow(commandChooser_, commandBox);
    texts->addRow("Path:", path_);
    icon_ = lineEdit(this, "E_icon");
    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(icon_, 1);
    QToolButton* iconButton = toolButton(this, "b_icon", "...", "Browse");
    connect(iconButton, &QToolButton::clicked, this, &ButtonPage::chooseIcon);
    iconRow->addWidget(iconButton);
    auto* iconLabel = new QLabel("Icon:", this);
    iconLabel->setBuddy(icon_);
    texts->addRow(iconLabel, iconRow);
    labelText_ = lineEdit(this, "E_hint");
    texts->addRow("Text:", labelText_);
    hint_ = lineEdit(this, "E_hint2");
    texts->addRow("Hint:", hint_);
    for (QLineEdit* e : {path_, icon_, labelText_, hint_}) connect(e, &QLineEdit::textChanged, this, dirty);
    // The icon is looked up when the name is complete. Its list of sizes is refreshed before the
    // icon itself is drawn again.
    connect(icon_, &QLineEdit::editingFinished, this, [this] {
        refreshIconSizes();
        refreshIcon();
    });
    // The label in the preview follows each letter, while the size rule waits for the end of the
    // edit, so the button does not change its size during typing.
    connect(labelText_, &QLineEdit::textChanged, this, &ButtonPage::refreshLabel);
    connect(labelText_, &QLineEdit::editingFinished, this, &ButtonPage::runSizeRule);
    normalOnly_.insert(normalOnly_.end(), {labelText_, icon_, iconButton});

    auto* opacityRow = new QHBoxLayout;
    opacity_ = new QSlider(Qt::Horizontal, this);
    opacity_->setObjectName("TrackBar3");
    opacity_->setRange(0, 100);
    opacity_->setAccessibleName("Opacity");
    opacityLabel_ = new QLabel("100%", this);
    opacityLabel_->setObjectName("l_opacity");
    connect(opacity_, &QSlider::valueChanged, this, [this](int v) {
        // In the pattern "%1%" the %1 is the placeholder and the last sign is plain text, so 75 is
        // shown as 75%.
        opacityLabel_->setText(QString("%1%").arg(v));
        markDirty();
    });
    opacityRow->addWidget(opacity_, 1);
    opacityRow->addWidget(opacityLabel_);
    auto* opacityCaption = new QLabel("Opacity", this);
    opacityCaption->setBuddy(opacity_);
    texts->addRow(opacityCaption, opacityRow);
    outer->addLayout(texts);
    outer->addStretch(1);
    // Has to come after the loop that creates the four command fields, as it selects the first of
    // them.
    chooseCommand(0);
    // The strip starts as the user left it (closed when nothing is stored).
    bool open = false;
    // A setting that cannot be read leaves open at false, so the page is still built, with the
    // strip closed.
    try {
        open = theme::storedSettingBool(theme::setting::CoordinatesShown);
    } catch (const UserError&) {
    }
    setCoordinatesOpen(open, false);
}

// A row names the key, the control, how it is read and how it is written. Rows with nullptr and
// Read::none bring nothing into the page: their members, such as font_, colours_ and iconSizes_,
// have to be filled by the loading code, or the next write stores stale values.
std::vector<KeyBinding> ButtonPage::keyTable() {
    // long long holds any 32-bit colour without a change of sign: 0xFFFFFF is written as 16777215.
    // The writers copy this lambda, so the table can be used after keyTable returns.
    auto number = [](long long v) { return std::optional<std::string>(std::to_string(v)); };
    return {
        {"type", nullptr, Read::none(), Write::constant("1")},
        {"locked", "cb_lock", Read::boolean(false), Write::boolean()},
        {"opacity", "TrackBar3", Read::integer(100), Write::integer()},  // the slider keeps it within 0..100
        {"x", "E_left", Read::integer(10), Write::integerFromField()},
        {"y", "E_top", Read::integer(10), Write::integerFromField()},
        {"width", "E_width", Read::integer(40), Write::integerFromField()},
        {"height", "E_height", Read::integer(40), Write::integerFromField()},
        {"command", "e_comm", Read::command(), Write::command()},
        {"path", "E_path", Read::text(), Write::text()},
        {"command2", "e_comm2", Read::command(), Write::command()},
        {"command3", "e_comm3", Read::command(), Write::command()},
        {"command4", "e_comm4", Read::command(), Write::command()},
        {"icon", "E_icon", Read::text(), Write::text()},
        {"text", "E_hint", Read::text(), Write::text()},
        {"hint", "E_hint2", Read::text(), Write::text()},
        {"smallicon", nullptr, Read::none(), Write::custom([=, this] { return number(iconSizes_[0]); })},
        {"iconsize2", nullptr, Read::none(), Write::custom([=, this] { return number(iconSizes_[1]); })},
        {"iconsize3", nullptr, Read::none(), Write::custom([=, this] { return number(iconSizes_[2]); })},
        {"showicon", "CheckBox2", Read::boolean(true), Write::boolean()},
        {"x label", "e_label_x", Read::integer(0), Write::integerFromField()},
        {"y label", "e_label_y", Read::integer(0), Write::integerFromField()},
        {"x icon", "e_icon_x", Read::integer(0), Write::integerFromField()},
        {"y icon", "e_icon_y", Read::integer(0), Write::integerFromField()},
        {"fontname", nullptr, Read::none(), Write::custom([this] { return themeText(font_.name); })},
        {"fontsize", nullptr, Read::none(), Write::custom([=, this] { return number(font_.size); })},
        {"shadow", "p_fcolor", Read::colour(kKeyColorRef), Write::colour()},
        {"fontcolor1", nullptr, Read::none(), Write::custom([=, this] { return number(colours_[0]); })},
        {"fontcolor2", nullptr, Read::none(), Write::custom([=, this] { return number(colours_[1]); })},
        {"fontcolor3", nullptr, Read::none(), Write::custom([=, this] { return number(colours_[2]); })},
        {"fontstyle", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             // Underline and strike-out go before bold and italic: a bold, underlined font yields
             // no letter at all, not the one for bold.
             if (font_.underline || font_.strikeOut) return std::nullopt;  // no letter stands for these
             return std::string(theme::objectFontStyleLetter({font_.bold, font_.italic}));
         })},
        {"textflags", nullptr, Read::none(), Write::custom([=, this] { return number(textRotation()); })},
        {"align", nullptr, Read::none(), Write::custom([=, this] { return number(position_->alignFlags(true)); })},
        {"picture", "e_picture", Read::none(), Write::action([this] { return writePictures(); })},
    };
}

// Gives 0 for no rotation, 1 for +90 and 2 for -90 degrees. The textflags key and the picture
// header both take the code from here, so they agree.
int ButtonPage::textRotation() const {
    if (rotateMinus_->isChecked()) return 2;  // -90 wins if both were somehow set
    return rotatePlus_->isChecked() ? 1 : 0;
}

// Writes the state pictures and their header, and returns the name for the picture key. It
// compares the page with what was last written, so the members holding that record must change
// only together with the file.
std::string ButtonPage::writePictures() {
    const formats::ButtonPageFields fields = headerFields();
    // The file is kept only if the pictures are unchanged, the name is the one last written and
    // the header is equal. Moving the text from x 5 to 6 changes the header and so rewrites the
    // file. An empty name also goes on to the write.
    if (!picturesChanged_ && !picture_->text().isEmpty() && picture_->text() == writtenPictureName_ &&
        writtenFields_ == fields)
        return themeText(picture_->text());  // the file holds what the page shows: it stays as it is
    // The state pictures go first; an empty name gets the generated one.
    graphics::ButtonPictureTarget target{state().themePath, themeText(picture_->text()), state().ownerFile,
                                         state().currentSection};
    std::string name = graphics::writeButtonPictures(target, states_, fields);
    // The name goes into the field first, because writtenPictureName_ is then read back from it
    // and the next comparison is made with the field's text. If the write throws, none of this
    // runs and picturesChanged_ stays set for the next attempt.
    setPictureName(QString::fromStdString(name));
    picturesChanged_ = false;
    writtenPictureName_ = picture_->text();
    writtenFields_ = fields;
    return name;
}

// Collects the settings that are stored beside the pictures. writePictures compares the result
// with the last one written, so a field added here also becomes a reason to write the file again.
formats::ButtonPageFields ButtonPage::headerFields() const {
    formats::ButtonPageFields f;
    f.width = theme::integerFromField(position_->field(2)->text().toStdString());
    f.height = theme::integerFromField(position_->field(3)->text().toStdString());
    f.fontColors = colours_;
    f.shadowColor = shadow_->colour();
    f.iconSizes = iconSizes_;
    f.showIcon = showIcons_->isChecked();
    // Only the presence of a text goes into the header. Changing "Save" to "Open" leaves it equal,
    // while clearing the text makes it differ.
    f.hasText = !labelText_->text().isEmpty();
    f.textRotation = textRotation();
    f.textX = theme::integerFromField(offsets_[0]->text().toStdString());
    f.textY = theme::integerFromField(offsets_[1]->text().toStdString());
    f.iconX = theme::integerFromField(offsets_[2]->text().toStdString());
    f.iconY = theme::integerFromField(offsets_[3]->text().toStdString());
    f.fontSize = font_.size;
    f.bold = font_.bold;
    f.italic = font_.italic;
    // Here the font name is UTF-8, whereas the fontname key passes it through themeText and gets
    // the encoding of the theme file.
    f.fontName = font_.name.toStdString();
    return f;
}

// Turns text from the page into the bytes of the owner's theme file. The font name and the picture
// name go through here, so they are stored in the encoding the rest of that file uses.
std::string ButtonPage::themeText(const QString& text) {
    // The file's encoding alone: the page's write session may hold the file open.
    return TextCodec(ini::encodingOfFile(theme::objectFilePath(state().themePath, state().ownerFile)), state())
        .encode(text);
}

QString ButtonPage::text(const char* key, const char* fallback) {
    std::string t = i18n::languageText(interfaceLanguageSource(state()), "labels", key, fallback);
    return QString::fromStdString(t);
}

uint32_t ButtonPage::previewColour() { return settingsPreviewColour(); }

// Recolours only the preview's background; the page is not marked as changed.
void ButtonPage::showPreviewColour(uint32_t colourRef) { preview_->setBackground(qColorFromRef(colourRef)); }

// Leaves the default-button editor first, so that no back button or callback remains from an
// earlier use. The state must be set before loadSection, because themeText and writePictures take
// the owner file and section from it.
void ButtonPage::load(const PageLoad& node) {
    closeDefaultButtonEditor();
    state().currentSection = node.nodeText;
    state().ownerFile = node.ownerFile;
    state().currentElement = node.nodeText;
    loadSection(node.ownerFile, node.nodeText);
}

// Loads like load does, but for a section the caller names, and then remembers the origin and the
// way back. Any editor already open is closed first.
void ButtonPage::openDefaultButtonEditor(const QString& origin, std::function<void()> back,
                                         const std::string& ownerFile, const std::string& section) {
    closeDefaultButtonEditor();
    state().currentSection = section;
    state().ownerFile = ownerFile;
    state().currentElement = section;
    loadSection(ownerFile, section);
    // Set only after loadSection has returned: if it throws, no origin or callback is kept and the
    // back button stays hidden. An empty origin counts as "Form".
    defaultButtonOrigin_ = origin.isEmpty() ? QStringLiteral("Form") : origin;
    defaultButtonFile_ = ownerFile;
    defaultButtonSection_ = section;
    defaultButtonBack_ = std::move(back);
    backButton_->show();
    markDirty();  // leaving the editor writes the button keys
}

// Both names are compared without regard to case, so "Form1" and "FORM1" are the same section. The
// first test keeps the cleared, empty names of a closed editor from matching empty arguments.
bool ButtonPage::editsDefaultButtonOf(const std::string& ownerFile, const std::string& section) const {
    return isDefaultButtonEditor() && theme::equalsIgnoringCase(ownerFile, defaultButtonFile_) &&
           theme::equalsIgnoringCase(section, defaultButtonSection_);
}

// Forgets whose default button was being edited and drops the callback with whatever it captured.
// Nothing is written here, and the controls keep their contents.
void ButtonPage::closeDefaultButtonEditor() {
    defaultButtonOrigin_.clear();
    defaultButtonFile_.clear();
    defaultButtonSection_.clear();
    defaultButtonBack_ = nullptr;
    backButton_->hide();
}

}  // namespace kae::app
