#include "app/pages/list_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/widgets/default_button_list.h"
#include "app/widgets/page_controls.h"
#include "app/widgets/position_panel.h"
#include "app/windows/indents_window.h"
#include "core/error.h"
#include "core/theme/kind_keys.h"
#include "core/theme/list_sources.h"
#include "core/theme/page_values.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {

// Gives the optional text that custom writers return. An empty optional means there is no value to
// give.
std::optional<std::string> number(long long v) { return std::to_string(v); }


// A group of exclusive buttons showing button `id`, or none for -1.
void checkOnly(QButtonGroup* group, int id) {
    // An exclusive group does not let its checked button be switched off, so with -1 the old
    // choice would stay. Exclusivity is lifted while the buttons are set and restored afterwards.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

// The stored value of a choice by position: the position when a button
// stands for it, else nullopt (then `unknown` keeps the value).
// The item a stored choice stands for, or -1 (none checked: it stays as stored).
int choiceOf(const ini::IniFile& file, std::string_view section, const char* key, int count) {
    int v = file.readInteger(section, key, 0);
    return v >= 0 && v < count ? v : -1;
}

// The position of a caption is the number stored under openfolder, so reordering these changes the
// meaning of existing themes.
const char* const kOpenFolderCaptions[3] = {"Open folder in the new window", "Open folder in the same window",
                                            "Open folder as menu"};
// The first entry has to stay *.*, because load selects index 0 for that mask.
const char* const kMasks[] = {"*.*", "*.jpg", "*.mp3", "*.avi", "*.txt"};

}  // namespace

ListPage::ListPage(PageServices services, QWidget* parent) : PropertyPage("List", std::move(services), parent) {
    buildLayout();
}

void ListPage::buildLayout() {
    auto dirty = [this] { markDirty(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    position_ = new PositionPanel(services(), this);
    outer->addWidget(position_);

    // Where the items come from: a folder (with its options) or a list file.
    auto* sourceRow = new QHBoxLayout;
    source_ = radioGroup(this, "RadioGroup1", "Load List from: ", {"Folder:", "File:"}, sourceButtons_);
    connect(sourceButtons_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on) return;
        showSource(id);
        markDirty();
    });
    sourceRow->addWidget(source_);

    auto* sourceFields = new QVBoxLayout;
    folderRow_ = new QWidget(this);
    auto* folderLine = new QHBoxLayout(folderRow_);
    folderLine->setContentsMargins(0, 0, 0, 0);
    listField_ = new QLineEdit(folderRow_);
    listField_->setObjectName("elist");
    listField_->setAccessibleName("Folder");
    connect(listField_, &QLineEdit::textChanged, this, dirty);
    auto* browse = new QToolButton(folderRow_);
    browse->setObjectName("blist");
    browse->setText("...");
    browse->setToolTip("Browse");
    browse->setAccessibleName("Browse");
    sourceMenu_ = new QMenu(this);
    sourceMenu_->setObjectName("listmenu");
    QAction* folderItem = sourceMenu_->addAction("Folder ...");
    folderItem->setObjectName("f52");
    connect(folderItem, &QAction::triggered, this, &ListPage::chooseFolder);
    sourceMenu_->addSeparator();
    for (const theme::FolderKeyword& k : theme::folderKeywords()) {
        QAction* item = sourceMenu_->addAction(QString::fromUtf8(k.caption.data(), int(k.caption.size())));
        item->setObjectName(QString::fromLatin1(k.item.data(), int(k.item.size())));
        QString keyword = QString::fromUtf8(k.keyword.data(), int(k.keyword.size()));
        connect(item, &QAction::triggered, this, [this, keyword] {
            listField_->setText(keyword);
            markDirty();
        });
    }
    connect(browse, &QToolButton::clicked, this,
            [this, browse] { sourceMenu_->popup(browse->mapToGlobal(QPoint(0, browse->height()))); });
    folderLine->addWidget(listField_, 1);
    folderLine->addWidget(browse);
    sourceFields->addWidget(folderRow_);

    listEdit_ = new QPushButton("Edit ...", this);
    listEdit_->setObjectName("b_listedit");
    connect(listEdit_, &QPushButton::clicked, this, &ListPage::editListFile);
    sourceFields->addWidget(listEdit_, 0, Qt::AlignLeft);

    openFolder_ = radioGroup(this, "rg1", "Folder options",
                             {kOpenFolderCaptions[0], kOpenFolderCaptions[1], kOpenFolderCaptions[2]},
                             openFolderButtons_);
    connect(openFolderButtons_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) markDirty();
    });
    sourceFields->addWidget(openFolder_);
    sourceRow->addLayout(sourceFields, 1);
    outer->addLayout(sourceRow);

    // What a click on an item runs, which files show, and their order.
    auto* fields = new QFormLayout;
    command_ = new QComboBox(this);
    command_->setObjectName("cb_list");
    command_->setEditable(true);
    command_->setInsertPolicy(QComboBox::NoInsert);
    command_->addItem("open");
    connect(command_, &QComboBox::editTextChanged, this, dirty);
    fields->addRow(captionFor(this, "Command:", command_), command_);
    mask_ = new QComboBox(this);
    mask_->setObjectName("cb_mask");
    mask_->setEditable(true);
    mask_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* m : kMasks) mask_->addItem(m);
    connect(mask_, &QComboBox::editTextChanged, this, dirty);
    fields->addRow(captionFor(this, "Mask:", mask_), mask_);

    // Two exclusive toggles; both are Tab stops, so they are no button group.
    auto* sortRow = new QHBoxLayout;
    const char* const sortTexts[2] = {"A→Z", "Z→A"};
    const char* const sortHints[2] = {"Ascending", "Descending"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString("b_lsort%1").arg(i + 1));
        b->setText(QString::fromUtf8(sortTexts[i]));
        b->setToolTip(sortHints[i]);
        b->setAccessibleName(sortHints[i]);
        b->setCheckable(true);
        sort_[i] = b;
        sortRow->addWidget(b);
    }
    for (int i = 0; i < 2; ++i)
        connect(sort_[i], &QToolButton::toggled, this, [this, i](bool on) {
            QToolButton* other = sort_[1 - i];
            if (on) {
                other->setChecked(false);
                markDirty();
            } else if (!other->isChecked() && !filling()) {
                sort_[i]->setChecked(true);  // one of them stays pressed
            }
        });
    sortRow->addStretch(1);
    savePosition_ = new QCheckBox("Save first item position", this);
    savePosition_->setObjectName("cb_savepos");
    connect(savePosition_, &QCheckBox::toggled, this, dirty);
    sortRow->addWidget(savePosition_);
    fields->addRow(captionFor(this, "Sorting:", sort_[0]), sortRow);

    // The buttons the list makes, and editing.
    auto* layoutRow = new QHBoxLayout;
    layout_ = new DefaultButtonList(DefaultButtonList::Owner::List, services(), this);
    connect(layout_, &QComboBox::currentIndexChanged, this, dirty);
    auto* editButton = new QPushButton("Edit...", this);
    editButton->setObjectName("beditlist");
    connect(editButton, &QPushButton::clicked, this, &ListPage::editDefaultButton);
    layoutRow->addWidget(layout_, 1);
    layoutRow->addWidget(editButton);
    fields->addRow(captionFor(this, "Default button", layout_), layoutRow);
    lockList_ = new QCheckBox("Disable editing", this);
    lockList_->setObjectName("cblistlock");
    connect(lockList_, &QCheckBox::toggled, this, dirty);
    fields->addRow(lockList_);
    outer->addLayout(fields);
    outer->addStretch(1);
}

std::vector<KeyBinding> ListPage::keyTable() {
    // A stored value no control stands for shows none and stays as stored.
    auto choice = [](QButtonGroup* group) {
        return Write::custom([group]() -> std::optional<std::string> {
            if (group->checkedId() >= 0) return number(group->checkedId());
            return std::nullopt;
        });
    };
    auto indent = [this](int i) {
        return Write::custom([this, i] { return number(theme::integerFromField(position_->indents().field(i).toStdString())); });
    };
    return {
        {"locked", "cb_lock", Read::boolean(false), Write::boolean()},
        {"type", nullptr, Read::none(), Write::constant("26")},
        {"listfrom", nullptr, Read::none(), choice(sourceButtons_)},
        {"openfolder", nullptr, Read::none(), choice(openFolderButtons_)},
        {"saveposition", "cb_savepos", Read::boolean(false), Write::boolean()},
        {"firstitem", nullptr, Read::none(), Write::constant("0")},
        {"sorting", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             if (sort_[1]->isChecked()) return "1";
             if (sort_[0]->isChecked()) return "0";
             return std::nullopt;
         })},
        {"listcommand", nullptr, Read::none(), Write::custom([this] {
             QString text = command_->currentText();
             return themeText(text.isEmpty() ? QStringLiteral("open") : text);
         })},
        {"mask", nullptr, Read::none(), Write::custom([this] {
             QString text = mask_->currentText();
             return themeText(text.isEmpty() ? QStringLiteral("*.*") : text);
         })},
        {"defbutton", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             if (layout_->currentIndex() >= 0) return number(layout_->code());
             return std::nullopt;
         })},
        {"xf", "E_left", Read::integer(50), Write::integerFromField()},
        {"yf", "E_top", Read::integer(50), Write::integerFromField()},
        {"widthf", "E_width", Read::integer(160), Write::integerFromField()},
        {"heightf", "E_height", Read::integer(400), Write::integerFromField()},
        // Stored in several spellings; an unchanged box keeps the stored one.
        {"locklist", "cblistlock", Read::custom([this](const std::optional<std::string>& v) {
             lockList_->setChecked(theme::listLockedFromText(v.value_or("0")));
         }),
         Write::boolean()},
        {"listpath", "elist", Read::text("desktop"), Write::text()},
        {theme::kIndentKeys[0], nullptr, Read::none(), indent(0)},
        {theme::kIndentKeys[1], nullptr, Read::none(), indent(1)},
        {theme::kIndentKeys[2], nullptr, Read::none(), indent(2)},
        {theme::kIndentKeys[3], nullptr, Read::none(), indent(3)},
        {"alignf", nullptr, Read::none(), Write::custom([this] { return number(position_->alignFlags(false)); })},
    };
}

void ListPage::load(const PageLoad& node) {
    loaded_ = node;
    state().currentSection = node.nodeText;
    state().ownerFile = node.ownerFile;
    state().currentElement = node.nodeText;
    const std::string& section = node.nodeText;
    ini::IniFile file(theme::objectFilePath(state().themePath, node.ownerFile));
    TextCodec codec(file, state());

    position_->setSizeEditable(true);
    position_->setLockShown(true);
    position_->setFullToggleShown(true);
    position_->indents().loadFrom(file, section);

    int source = choiceOf(file, section, "listfrom", 2);
    checkOnly(sourceButtons_, source);
    showSource(source == 1 ? 1 : 0);
    checkOnly(openFolderButtons_, choiceOf(file, section, "openfolder", 3));
    layout_->loadFrom(file, section);
    loadKeys(keyTable(), file, section, codec);
    position_->setAlignFlags(file.readInteger(section, "alignf", 0));

    command_->setEditText(codec.decode(file.readString(section, "listcommand", "open")));
    std::string mask = file.readString(section, "mask", "*.*");
    if (mask.empty() || mask == "*.*") mask_->setCurrentIndex(0);
    mask_->setEditText(codec.decode(mask.empty() ? "*.*" : mask));
    int sorting = file.readInteger(section, "sorting", 0);
    for (int i = 0; i < 2; ++i) sort_[i]->setChecked(sorting == i);
}

void ListPage::apply() {
    const std::string section = state().currentSection;
    ini::update(theme::objectFilePath(state().themePath, state().ownerFile), [&](ini::IniFile& file) {
        // The default button's keys go first while its editor is open on this list.
        if (services().writeDefaultButtonKeys) services().writeDefaultButtonKeys(file, state().ownerFile, section);
        writeKeys(keyTable(), file, section, TextCodec(file, state()));
    });
}

// Anything except 1 counts as a folder. The folder controls and the button for editing the list
// file are therefore not shown together.
void ListPage::showSource(int source) {
    folderShown_ = source != 1;
    folderRow_->setVisible(folderShown_);
    openFolder_->setVisible(folderShown_);
    listEdit_->setVisible(!folderShown_);
}

void ListPage::chooseFolder() {
    // The chooser starts in the theme folder. A choice of /home/music becomes /home/music/, while
    // one already ending in either kind of slash is left as it is, so no separator is doubled.
    QString folder = dialogs().chooseFolder(this, "Folder ...", QString::fromStdString(state().themePath));
    // The folder ends in a separator, which tells the shell it is a folder.
    if (!folder.isEmpty() && !folder.endsWith('/') && !folder.endsWith('\\')) folder += '/';
    listField_->setText(folder);
    markDirty();
}

void ListPage::editListFile() {
    if (!services().openListFileEditor) return;
    std::string field;
    try {
        field = themeText(listField_->text());
    } catch (const UserError&) {
        field.clear();  // a name the theme cannot store names no file either
    }
    listFileEditorOpened_ = true;
    services().openListFileEditor(field, [this] { loadNode(loaded_); }, -1);
}

bool ListPage::openListRow(int row) {
    if (!listFileEditorOpened_ && !listField_->text().contains(".vlst", Qt::CaseInsensitive)) return false;
    if (!services().openListFileEditor) return false;
    std::string field;
    try {
        field = themeText(listField_->text());
    } catch (const UserError&) {
        field.clear();
    }
    listFileEditorOpened_ = true;
    return services().openListFileEditor(field, [this] { loadNode(loaded_); }, row);
}

void ListPage::editDefaultButton() {
    if (services().openDefaultButtonEditor) services().openDefaultButtonEditor("List", [this] { loadNode(loaded_); });
}

std::string ListPage::themeText(const QString& text) {
    // The file's encoding alone: the page's write session may hold the file open.
    return TextCodec(ini::encodingOfFile(theme::objectFilePath(state().themePath, state().ownerFile)), state()).encode(text);
}

}  // namespace kae::app
