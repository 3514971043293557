/*
 * Edits either the taskbar or the system tray with one set of controls; element_ says which of the
 * two is meant. load() chooses the element, reads its pictures and then its keys, and corrects the
 * sizes by the Normal picture. apply() chooses the element again from the shared page state and
 * writes the keys back. Both go through keyTable(), which is built anew each time because its rows
 * depend on element_. pictures_ and leaveFile_ carry the pictures, and which files must be left
 * alone, from the load to the write.
 */
#include "app/pages/taskbar_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "app/dialogs.h"
#include "app/interface_texts.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/page_controls.h"
#include "app/widgets/picture_preview.h"
#include "app/widgets/position_panel.h"
#include "app/windows/indents_window.h"
#include "core/error.h"
#include "core/image/empty_picture.h"
#include "core/theme/align.h"
#include "core/theme/catalogue.h"
#include "core/theme/command_line.h"
#include "core/theme/encodings.h"
#include "core/theme/taskbar.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"
#include "core/theme/page_values.h"

namespace kae::app {

namespace {

// Both elements live in the theme's first desktop file.
constexpr const char* kOwnerFile = "desktop0";

// The row of the key table at which the element pictures are written: between
// "align" and "visible", so that a failing picture write leaves "visible" as it was.
constexpr const char* kPicturesRow = "(element pictures)";





// Checks the item that stands for a stored value; a value without an item checks none.
void checkStored(QButtonGroup* group, const std::optional<std::string>& stored) {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all are cleared. If no button has the stored value as its id, button() gives null, the
    // group stays without a choice and checkedId() is -1, which the writer in keyTable() takes as
    // "leave the stored value".
    const int value = storedInteger(stored, 0);
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
    if (QAbstractButton* b = group->button(value)) b->setChecked(true);
}

// Returns an optional so that a custom writer can hand the result straight back, in the same type
// in which std::nullopt means that nothing is to be written.
std::optional<std::string> number(long long v) { return std::to_string(v); }

// Text that is no integer counts as 0, so load() can pass a damaged size on to raiseElementSizes()
// without failing.
int integerOf(const QLineEdit* field) { return theme::parseFieldInteger(field->text().toStdString()).value_or(0); }

// The order of the tabs is the order of the pictures: a tab's index is used directly as an index
// into pictures_, so both arrays must keep step with graphics::Normal to graphics::Last.
const char* const kTabNames[5] = {"ts01", "ts02", "ts03", "ts04", "ts05"};
const char* const kTabCaptions[5] = {"Normal", "Highlight", "Click", "First", "Last"};

}  // namespace

// The page starts on the taskbar with empty pictures, so element_ is never null and shown_ holds a
// picture even before the first load().
TaskbarPage::TaskbarPage(PageServices services, QWidget* parent)
    : PropertyPage("taskbar", std::move(services), parent), element_(&theme::taskbarElement(false)) {
    for (Image& p : pictures_) p = graphics::emptyPicture(0);
    shown_ = pictures_[graphics::Normal];
    buildLayout();
}

void TaskbarPage::buildLayout() {
    // One slot without parameters serves signals of different kinds, since Qt drops the arguments
    // a slot does not take.
    auto dirty = [this] { markDirty(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    position_ = new PositionPanel(services(), this);
    // Fields 2 and 3 of the panel are the object's width and height, which load() sets again after
    // raising the sizes.
    for (int i = 0; i < 4; ++i) connect(position_->field(i), &QLineEdit::textChanged, this, dirty);
    // cb_lock is looked up by name among the page's children, so the position panel must have been
    // built before this line.
    connect(findChild<QCheckBox*>("cb_lock"), &QCheckBox::toggled, this, dirty);
    outer->addWidget(position_);

    // The five element pictures: the tabs share Image8, moved onto the tab shown.
    auto* pictureRow = new QHBoxLayout;
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("PC_T");
    tabs_->setUsesScrollButtons(false);  // all five tabs in sight
    tabs_->setAccessibleName("Element pictures");
    for (int i = 0; i < 5; ++i) {
        // The tab needs no parent here: addTab() gives it to the tab widget.
        auto* tab = new QWidget;
        tab->setObjectName(kTabNames[i]);
        auto* l = new QHBoxLayout(tab);
        l->setContentsMargins(2, 2, 2, 2);
        tabs_->addTab(tab, kTabCaptions[i]);
    }
    preview_ = new PicturePreview("Image8", tabs_->widget(0));
    preview_->setAccessibleName("Element picture");
    preview_->setMinimumSize(200, 72);
    preview_->setMaximumHeight(72);
    tabs_->widget(0)->layout()->addWidget(preview_);
    // Connected only after the tabs and the preview exist, because adding the first tab already
    // emits currentChanged and preview_ would still be null. The index is -1 when no tab is
    // current. Adding the preview to another tab's layout also takes it out of the one it was in.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index < 0) return;
        tabs_->widget(index)->layout()->addWidget(preview_);
        showPicture(pictures_[size_t(index)]);
    });
    pictureRow->addWidget(tabs_);
    QVBoxLayout* commands = pictureCommandColumn(this, {
        {"b_open_tb", "Open picture", [this] { openPicture(); }},
        {"b_paste_tb", "Paste", [this] { pastePicture(); }},
        {"b_copy_tb", "Copy", [this] { copyPicture(); }},
        {"b_del_tb", "Delete", [this] { deletePicture(); }},
    });
    pictureRow->addLayout(commands);
    pictureRow->addStretch(1);
    outer->addLayout(pictureRow);

    // The elements: their size, icon, font and text colours.
    auto* elements = new QGroupBox("Elements", this);
    elements->setObjectName("gb_elements");
    auto* grid = new QGridLayout(elements);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // The object names given to these controls are the link to keyTable(), whose rows refer to
    // them by name. A name changed here has to be changed there too.
    elementWidth_ = lineEdit(elements, "e_width_task", 48);
    elementHeight_ = lineEdit(elements, "e_height_task", 48);
    auto* iconSize = lineEdit(elements, "e_iconsize_task", 48);
    auto* offsetX = lineEdit(elements, "e_offset_task", 48);
    auto* offsetY = lineEdit(elements, "e_offset_task_y", 48);
    auto* count = lineEdit(elements, "e_number_task", 48);
    // The column is that of the caption, and the edit goes one to the right: "Height:" at column 2
    // has its edit in column 3.
    struct Field {
        QLineEdit* edit;
        const char* caption;
        int row, column;
    } const fields[] = {
        {elementWidth_, "Width:", 0, 0},   {elementHeight_, "Height:", 0, 2}, {iconSize, "IconSize", 0, 4},
        {offsetX, "Icon Offset X", 1, 0},  {offsetY, "Icon Offset Y", 1, 2}, {count, "Number of elements", 1, 4},
    };
    for (const Field& f : fields) {
        connect(f.edit, &QLineEdit::textChanged, this, dirty);
        QLabel* caption = captionFor(elements, f.caption, f.edit);
        grid->addWidget(caption, f.row, f.column);
        grid->addWidget(f.edit, f.row, f.column + 1);
        // The hidden field still has its row in keyTable(), which reads "numberelements" into it
        // and writes it back from there.
        if (f.edit == count) {  // kept as stored, never shown
            caption->hide();
            count->hide();
        }
    }

    auto* fontRow = new QHBoxLayout;
    auto* fontButton = toolButton(elements, "b_font_task", "T", "Change Font");
    connect(fontButton, &QToolButton::clicked, this, &TaskbarPage::chooseFont);
    fontSummary_ = new QLabel(elements);
    fontSummary_->setObjectName("l_font_taskbar");
    fontRow->addWidget(captionFor(elements, "Font :", fontButton));
    fontRow->addWidget(fontButton);
    fontRow->addWidget(fontSummary_, 1);
    grid->addLayout(fontRow, 2, 0, 1, 6);

    auto* colourRow = new QHBoxLayout;
    const char* const swatchNames[3] = {"pcoltb1", "pcoltb2", "pcoltb3"};
    const char* const buttonNames[3] = {"b_color_task", "b_color_task2", "b_color_task3"};
    const char* const colourCaptions[3] = {"Font Color 1:", "Font color 2:", "Font color 3:"};
    for (int i = 0; i < 3; ++i) {
        colours_[i] = new ColourSwatch(swatchNames[i], dialogs(), elements);
        // chopped(1) drops the colon, so "Font color 2:" is announced as "Font color 2" and its
        // button as "Choose Font color 2".
        colours_[i]->setAccessibleName(QString(colourCaptions[i]).chopped(1));
        connect(colours_[i], &ColourSwatch::chosen, this, dirty);
        QToolButton* choose =
            toolButton(elements, buttonNames[i], "...", QString("Choose ") + QString(colourCaptions[i]).chopped(1));
        connect(choose, &QToolButton::clicked, colours_[i], &ColourSwatch::choose);
        colourRow->addWidget(captionFor(elements, colourCaptions[i], colours_[i]));
        colourRow->addSpacing(2);
        colourRow->addWidget(colours_[i]);
        colourRow->addWidget(choose);
        colourRow->addSpacing(12);
    }
    colourRow->addStretch(1);
    grid->addLayout(colourRow, 3, 0, 1, 6);

    auto* textRow = new QHBoxLayout;
    for (auto [name, caption] : {std::pair{"cb_stxt", "Show Text"}, std::pair{"cb_shnt", "Show Hint"}}) {
        auto* box = new QCheckBox(caption, elements);
        box->setObjectName(name);
        connect(box, &QCheckBox::toggled, this, dirty);
        textRow->addWidget(box);
    }
    textRow->addStretch(1);
    grid->addLayout(textRow, 4, 0, 1, 6);
    // Column 6 holds no control; it takes the spare width so that the fields stay together on the
    // left.
    grid->setColumnStretch(6, 1);
    outer->addWidget(elements);

    // Orientation, resize direction and the element's own switches.
    auto* behaviour = new QHBoxLayout;
    // radioGroup() sets orientation_ and resize_, which are null until then, so the connections
    // below must follow these calls.
    behaviour->addWidget(radioGroup(this, "taskorient", "Orientation", {"Horizontal", "Vertical"}, orientation_));
    behaviour->addWidget(
        radioGroup(this, "taskresize", "Resize Direction", {"Left to Right", "Right to Left", "From Center"}, resize_));
    // A new choice toggles two buttons, the old one off and the new one on. Only the one going on
    // counts as the edit.
    connect(orientation_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) markDirty();
    });
    connect(resize_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) markDirty();
    });
    auto* switches = new QVBoxLayout;
    switches->setSpacing(0);
    auto* onTop = new QCheckBox("Always on top", this);
    onTop->setObjectName("cb_taskbar_ontop");
    // This caption holds only until load() replaces it with the one of the element shown.
    show_ = new QCheckBox("Show Taskbar", this);
    show_->setObjectName("cb_show");
    auto* scaled = new QCheckBox("Scaled Taskbar", this);
    scaled->setObjectName("cb_scaled");
    scaled->hide();  // kept as stored, never shown
    for (QCheckBox* box : {onTop, show_, scaled}) {
        connect(box, &QCheckBox::toggled, this, dirty);
        switches->addWidget(box);
    }
    switches->addStretch(1);
    behaviour->addLayout(switches);
    behaviour->addStretch(1);
    outer->addLayout(behaviour);
    outer->addStretch(1);
}

// Each row ties a key to a control, if it has one, and says how the key is read and written. The
// order of the rows matters when writing, as the picture row near the end shows. The rows point to
// this page's members and controls, so the table is built for one load or one write and not kept.
std::vector<KeyBinding> TaskbarPage::keyTable() {
    const theme::TaskbarElement& element = *element_;
    // A value no item stands for checks none and stays as stored.
    auto radioRow = [](const char* key, QButtonGroup* group, std::function<int(int)> stored) {
        // The stored function turns the id of the checked button into the number to be written.
        // For the resize direction that is the id itself, while the orientation goes through
        // theme::storedOrientation(), which also depends on the element.
        return KeyBinding{key, nullptr,
                          Read::custom([group](const std::optional<std::string>& v) { checkStored(group, v); }),
                          Write::custom([group, stored]() -> std::optional<std::string> {
                              if (group->checkedId() >= 0) return number(stored(group->checkedId()));
                              return std::nullopt;
                          })};
    };
    // Written on every apply and never read, so the file gets the current theme version whatever
    // it held before.
    KeyBinding version{"tversion", nullptr, Read::none(), Write::constant(std::to_string(theme::kThemeVersion))};
    KeyBinding locked{"locked", "cb_lock", Read::boolean(false), Write::boolean()};
    KeyBinding fontStyle{"fontstyle", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
                             // Underline and strike-out, which no word stands for, leave the stored word.
                             if (font_.underline || font_.strikeOut) return std::nullopt;
                             return std::string(theme::themeFontStyleWord({font_.bold, font_.italic}));
                         })};

    std::vector<KeyBinding> rows;
    // Both elements have the same keys and differ only in their order. The tray has "locked"
    // before "tversion" and "fontstyle" after "showtext"; the taskbar has "tversion" first and
    // "fontstyle" right after "fontcolor3".
    if (element.tray) rows.insert(rows.end(), {locked, version});
    else rows.insert(rows.end(), {version, locked});
    rows.insert(rows.end(), {
        {"type", nullptr, Read::none(), Write::constant(std::to_string(element.typeCode))},
        {"x", "E_left", Read::integer(element.defaultX), Write::text()},
        {"y", "E_top", Read::integer(0), Write::text()},
        {"width", "E_width", Read::text("300"), Write::text()},
        {"height", "E_height", Read::text("20"), Write::text()},
        {"iconsize", "e_iconsize_task", Read::text("16"), Write::text()},
        {"offset", "e_offset_task", Read::text("0"), Write::text()},
        {"offsety", "e_offset_task_y", Read::text("0"), Write::text()},
        {"numberelements", "e_number_task", Read::text("20"), Write::text()},
        {"ontop", "cb_taskbar_ontop", Read::boolean(true), Write::boolean()},
        radioRow("orientation", orientation_,
                 [el = element_](int chosen) { return theme::storedOrientation(*el, chosen); }),
        radioRow("resizedirection", resize_, [](int chosen) { return chosen; }),
        {"scaled", "cb_scaled", Read::boolean(false), Write::boolean()},
        // The font is read with its style rule in load().
        {"fontname", nullptr, Read::none(), Write::custom([this] { return themeText(font_.name); })},
        {"fontsize", nullptr, Read::none(), Write::custom([this] { return number(font_.size); })},
        {"fontcolor", "pcoltb1", Read::colour(0), Write::colour()},
        {"fontcolor2", "pcoltb2", Read::colour(0), Write::colour()},
        {"fontcolor3", "pcoltb3", Read::colour(0), Write::colour()},
    });
    if (!element.tray) rows.push_back(fontStyle);
    rows.insert(rows.end(), {
        {"elementwidth", "e_width_task", Read::integer(20), Write::integerFromField()},
        {"elementheight", "e_height_task", Read::integer(20), Write::integerFromField()},
        // Show Text and Show Hint are read by their legacy rule in load().
        {"showhint", "cb_shnt", Read::none(), Write::boolean()},
        {"showtext", "cb_stxt", Read::none(), Write::boolean()},
    });
    if (element.tray) rows.push_back(fontStyle);
    rows.insert(rows.end(), {
        {"align", nullptr,
         Read::custom([this](const std::optional<std::string>& v) {
             // The flags are kept in the file as one decimal number; a missing value falls back to
             // 0. The writer below builds the number again from the panel's toggles.
             position_->setAlignFlags(theme::alignFlagsFromDecimal(storedInteger(v, 0)));
         }),
         Write::custom([this] { return number(theme::decimalAlignForm(position_->toggles())); })},
        {kPicturesRow, nullptr, Read::none(), Write::action([this, el = element_]() -> std::optional<std::string> {
             // This row is run for its effect on the picture files and gives back no value to
             // store. The files marked in leaveFile_ are passed along so that they are not written
             // over.
             graphics::writeElementPictures(state().themePath, {el->stripFile, el->firstFile, el->lastFile},
                                            pictures_, leaveFile_);
             return std::nullopt;
         })},
        {"visible", "cb_show", Read::boolean(true), Write::boolean()},
    });
    return rows;
}

bool TaskbarPage::showsTray() const { return element_->tray; }

// Gives 0 instead of -1 when no tab is current, so the result can index pictures_.
int TaskbarPage::activePicture() const { return tabs_->currentIndex() < 0 ? 0 : tabs_->currentIndex(); }

void TaskbarPage::load(const PageLoad& node) {
    // Either the node's image or its element name is enough to mean the tray; any other node shows
    // the taskbar.
    element_ = &theme::taskbarElement(node.image == theme::image::Tray || node.element == "systray");
    const theme::TaskbarElement& element = *element_;
    state().currentSection = element.section;
    state().ownerFile = kOwnerFile;
    const std::string section = element.section;
    std::vector<std::string> problems;

    ini::IniFile file(theme::objectFilePath(state().themePath, kOwnerFile));
    TextCodec codec(file, state());
    position_->setSizeEditable(true);
    position_->setLockShown(true);
    position_->setFullToggleShown(true);
    position_->indents().loadFrom(file, section);
    // The caption differs between taskbar and tray, so it is set on each load and not in
    // buildLayout().
    show_->setText(languageText(state(), "labels", element.showCaptionKey, element.showCaption));

    // The pictures first: the sizes below are raised to the Normal picture.
    graphics::ElementPicturesRead read = graphics::readElementPictures(
        state().themePath, {element.stripFile, element.firstFile, element.lastFile}, previewColour());
    pictures_ = read.pictures;
    leaveFile_ = read.unreadable;
    problems.insert(problems.end(), read.problems.begin(), read.problems.end());
    {
        // With the signals blocked the currentChanged handler does not run, so the preview is
        // moved onto the Normal tab by hand and its picture is shown further down.
        QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(graphics::Normal);
        tabs_->widget(graphics::Normal)->layout()->addWidget(preview_);
    }
    preview_->setBackground(previewColour());
    showPicture(pictures_[graphics::Normal]);

    loadKeys(keyTable(), file, section, codec);

    const Image& normal = pictures_[graphics::Normal];
    bool hasNormal = !graphics::isEmptyPicture(normal);
    // With 20 by 20 in the element fields and a Normal picture of 32 by 24, the call gets 20, 20
    // and 32, 24. An empty Normal picture is passed as 0 by 0, so its own dimensions do not count.
    // This must follow loadKeys(), which fills the four fields read here.
    theme::ElementSizes sizes = theme::raiseElementSizes(
        {integerOf(elementWidth_), integerOf(elementHeight_), position_->field(2)->text().toStdString(),
         position_->field(3)->text().toStdString(), {}},
        hasNormal ? normal.width : 0, hasNormal ? normal.height : 0);
    setElementSize(sizes.elementWidth, sizes.elementHeight);
    // The results go back into the fields, so the next apply() writes the raised sizes and not the
    // ones first read.
    position_->field(2)->setText(QString::fromStdString(sizes.objectWidth));
    position_->field(3)->setText(QString::fromStdString(sizes.objectHeight));
    problems.insert(problems.end(), sizes.problems.begin(), sizes.problems.end());

    theme::TextAndHint textAndHint = theme::readTextAndHint(file, element);
    // Their rows in keyTable() do not read, so loadKeys() has left both boxes as they were and
    // they are set here on every load.
    findChild<QCheckBox*>("cb_stxt")->setChecked(textAndHint.showText);
    findChild<QCheckBox*>("cb_shnt")->setChecked(textAndHint.showHint);

    // The page font; a style word it does not know shows normal and stays as stored.
    font_.colour = colours_[0]->colour();
    font_.readThemeKeys(file, section, codec);
    fontSummary_->setText(font_.summary());

    // Set only once the controls are filled, because apply() chooses its element by this name. A
    // load that throws earlier has not yet named the new element as the one to write.
    state().currentElement = element.element;
    // What could not be taken as stored is said once the page is filled, so
    // that nothing of it is left half loaded.
    if (!problems.empty()) {
        QStringList lines;
        for (const std::string& p : problems) lines << QString::fromStdString(p);
        dialogs().showError(this, lines.join("\n"));
    }
}

void TaskbarPage::apply() {
    const std::string& target = state().currentElement;
    if (target != "taskbar" && target != "systray") return;  // nothing of this page is loaded
    // The element is taken from the shared state once more, and before keyTable() is called, since
    // the table's rows and the section below both depend on it.
    element_ = &theme::taskbarElement(target == "systray");
    // All rows are written within this one update() call, with a codec made from the very file
    // being changed.
    ini::update(theme::objectFilePath(state().themePath, kOwnerFile), [&](ini::IniFile& file) {
        writeKeys(keyTable(), file, element_->section, TextCodec(file, state()));
    });
}

// shown_ and the preview change together, so that Copy takes the picture the user sees.
void TaskbarPage::showPicture(const Image& picture) {
    shown_ = picture;
    preview_->showPicture(picture);
}

// Only stores the picture; showing it and marking the page dirty are left to the caller. An empty
// picture is replaced by one made with the current preview colour.
void TaskbarPage::setPicture(int which, const Image& picture) {
    pictures_[size_t(which)] = graphics::isEmptyPicture(picture) ? graphics::emptyPicture(previewColour()) : picture;
    // A file that could not be read is written again once one of its pictures is set.
    leaveFile_[size_t(graphics::fileOfPicture(which))] = false;
}

// A changed text emits textChanged, which is connected to markDirty(), so a call made outside a
// load counts as an edit.
void TaskbarPage::setElementSize(int width, int height) {
    elementWidth_->setText(QString::number(width));
    elementHeight_->setText(QString::number(height));
}

// Used by the "fontname" row, which runs while apply() is still inside its update of the same
// file.
std::string TaskbarPage::themeText(const QString& text) {
    // The file's encoding alone: the page's write session may hold the file open.
    return TextCodec(ini::encodingOfFile(theme::objectFilePath(state().themePath, kOwnerFile)), state()).encode(text);
}

uint32_t TaskbarPage::previewColour() { return settingsPreviewColour(); }

// Changes only the background behind the picture; empty pictures already in pictures_ keep the
// colour they were made with.
void TaskbarPage::showPreviewColour(uint32_t colourRef) { preview_->setBackground(colourRef); }

}  // namespace kae::app
