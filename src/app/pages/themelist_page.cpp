/*
 * Edits a theme list object: the folder it shows, its grid, its scale and its two border colours.
 * load() records the section and owner file and fills the controls through the key table, then
 * sets the parts the table cannot read, and apply() writes the same table back to that section.
 * Most controls are tied to their keys by object name alone, so a name in buildLayout() and its
 * entry in keyTable() must change together.
 */
#include "app/pages/themelist_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/page_controls.h"
#include "app/widgets/position_panel.h"
#include "core/theme/theme_files.h"

namespace kae::app {

namespace {

// Returns an optional because a custom writer may also give no value, as the scale's does.
std::optional<std::string> number(long long v) { return std::to_string(v); }


// The position in this list is the stored "scale" value, so reordering the entries would change
// the meaning of existing themes. The default, 2, is "50%".
const char* const kScales[] = {"100%", "75%", "50%", "33%", "25%", "10%"};
constexpr int kDefaultScale = 2;

}  // namespace

ThemeListPage::ThemeListPage(PageServices services, QWidget* parent)
    : PropertyPage("themelist", std::move(services), parent) {
    buildLayout();
}

void ThemeListPage::buildLayout() {
    auto dirty = [this] { markDirty(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    position_ = new PositionPanel(services(), this);
    outer->addWidget(position_);

    auto* fields = new QFormLayout;
    auto* pathRow = new QHBoxLayout;
    path_ = new QLineEdit(this);
    path_->setObjectName("e_tl");
    connect(path_, &QLineEdit::textChanged, this, dirty);
    auto* browse = new QToolButton(this);
    browse->setObjectName("b_tl");
    browse->setText("...");
    browse->setToolTip("Browse");
    browse->setAccessibleName("Browse");
    connect(browse, &QToolButton::clicked, this, &ThemeListPage::chooseFolder);
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(browse);
    fields->addRow(captionFor(this, "Path: ", path_), pathRow);

    auto* gridRow = new QHBoxLayout;
    // No member keeps these two fields. The key table reaches them by the object names given here.
    for (auto [name, caption] : {std::pair{"e_tl_r", "Rows:"}, std::pair{"e_tl_c", "Collumns:"}}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaximumWidth(56);
        connect(e, &QLineEdit::textChanged, this, dirty);
        gridRow->addWidget(captionFor(this, caption, e));
        gridRow->addWidget(e);
        gridRow->addSpacing(8);
    }
    scale_ = new QComboBox(this);
    scale_->setObjectName("ComboBox3");
    for (const char* s : kScales) scale_->addItem(s);
    // Connected after the items are added, because the first item added to an empty combo box
    // becomes current and sends this signal.
    connect(scale_, &QComboBox::currentIndexChanged, this, [this] { markDirty(); });
    gridRow->addWidget(captionFor(this, "Scale:", scale_));
    gridRow->addWidget(scale_);
    gridRow->addStretch(1);
    fields->addRow(gridRow);

    auto* colours = new QHBoxLayout;
    const char* const swatchNames[2] = {"p_tl_1", "p_tl_2"};
    const char* const swatchCaptions[2] = {"Border Color:", "Border color 2:"};
    for (int i = 0; i < 2; ++i) {
        auto* swatch = new ColourSwatch(swatchNames[i], dialogs(), this);
        swatch->setToolTip(swatchCaptions[i]);
        connect(swatch, &ColourSwatch::chosen, this, dirty);
        colours->addWidget(captionFor(this, swatchCaptions[i], swatch));
        colours->addWidget(swatch);
        colours->addSpacing(8);
    }
    colours->addStretch(1);
    fields->addRow(colours);
    outer->addLayout(fields);
    outer->addStretch(1);
}

std::vector<KeyBinding> ThemeListPage::keyTable() {
    // There are no "width" and "height" entries, since the panel's size fields hold a note instead
    // of numbers. The colour defaults are 0x808080, a medium grey, and 0x00FF00, a green; both
    // read the same with red and blue swapped.
    return {
        {"path", "e_tl", Read::text(), Write::text()},
        {"type", nullptr, Read::none(), Write::constant("24")},
        {"x", "E_left", Read::integer(0), Write::integerFromField()},
        {"y", "E_top", Read::integer(0), Write::integerFromField()},
        {"rows", "e_tl_r", Read::integer(6), Write::integerFromField()},
        {"columns", "e_tl_c", Read::integer(6), Write::integerFromField()},
        {"scale", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             // A scale no item stands for shows none and stays as stored.
             if (scale_->currentIndex() >= 0) return number(scale_->currentIndex());
             // Index -1 means load() found a value outside the list. Giving no value keeps that
             // stored value instead of replacing it with a scale the user never chose.
             return std::nullopt;
         })},
        {"border color", "p_tl_1", Read::colour(8421504), Write::colour()},
        {"border color 2", "p_tl_2", Read::colour(65280), Write::colour()},
        {"locked", "cb_lock", Read::boolean(false), Write::boolean()},
        {"align", nullptr, Read::none(), Write::custom([this] { return number(position_->alignFlags(true)); })},
    };
}

// Points the shared state at this object, which apply() later depends on, and then fills the page.
void ThemeListPage::load(const PageLoad& node) {
    state().currentSection = node.nodeText;
    state().ownerFile = node.ownerFile;
    state().currentElement = node.nodeText;
    ini::IniFile file(theme::objectFilePath(state().themePath, node.ownerFile));
    // A theme list has no stored size.
    position_->setSizeEditable(false);
    position_->setLockShown(true);
    position_->setFullToggleShown(false);
    loadKeys(keyTable(), file, node.nodeText, TextCodec(file, state()));
    // These are the panel's width and height fields. The key table neither fills nor writes them,
    // so the words stay on show and are not stored.
    position_->field(2)->setText("not used");
    position_->field(3)->setText("not used");
    position_->setAlignFlags(file.readInteger(node.nodeText, "align", 0));
    // With six items the valid values are 0 to 5. A missing key gives 2 and selects "50%", while a
    // stored 7 gives -1 and leaves the box without a selection.
    int scale = file.readInteger(node.nodeText, "scale", kDefaultScale);
    bool known = scale >= 0 && scale < scale_->count();
    scale_->setCurrentIndex(known ? scale : -1);
}

// Takes the section and file from the state load() set, and builds the table again so its writers
// read the controls as they are now.
void ThemeListPage::apply() {
    ini::update(theme::objectFilePath(state().themePath, state().ownerFile), [&](ini::IniFile& file) {
        writeKeys(keyTable(), file, state().currentSection, TextCodec(file, state()));
    });
}

// Puts the chosen folder into the path field, starting the dialog in the theme's folder.
// "C:/themes" becomes "C:/themes/", while a path already ending in either kind of slash is left as
// it is.
void ThemeListPage::chooseFolder() {
    QString folder = dialogs().chooseFolder(this, "Path: ", QString::fromStdString(state().themePath));
    // The folder ends in a separator; cancelling empties the field.
    if (!folder.isEmpty() && !folder.endsWith('/') && !folder.endsWith('\\')) folder += '/';
    // textChanged is sent only when the text differs, so the call after it marks the page even
    // when the same folder is chosen again.
    path_->setText(folder);
    markDirty();
}

}  // namespace kae::app
