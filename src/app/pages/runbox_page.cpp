/*
 * Edits one input box object of a theme file. load() fills the controls from the object's section
 * and apply() writes them back, both through the rows of keyTable(); values whose rows read
 * nothing are filled by load() itself. The state that ties the page together is kind_, the item of
 * the command list in force: the write rows choose by it what goes into the file. Loading has to
 * come before applying, since load() records the owner file and section that apply() and
 * themeText() use to find their place.
 */
#include "app/widgets/command_buttons.h"
#include "app/pages/runbox_page.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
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
#include "core/theme/encodings.h"
#include "core/theme/input_box.h"
#include "core/theme/theme_files.h"

namespace kae::app {

namespace {

// The result holds a value for any number, so a row that writes through it does not skip its key
// as an empty optional would.
std::optional<std::string> number(long long v) { return std::to_string(v); }

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), int(text.size())); }


QLineEdit* passwordField(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet("lineedit-password-character: 42");  // every character shows as "*"
    return e;
}

}  // namespace

RunboxPage::RunboxPage(PageServices services, QWidget* parent) : PropertyPage("Runbox", std::move(services), parent) {
    buildLayout();
}

void RunboxPage::buildLayout() {
    auto dirty = [this] { markDirty(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    position_ = new PositionPanel(services(), this);
    outer->addWidget(position_);

    auto* fields = new QFormLayout;
    command_ = new QComboBox(this);
    command_->setObjectName("ComboBox1");
    command_->setEditable(true);
    command_->setInsertPolicy(QComboBox::NoInsert);
    // The order of the items matters: an item's index is used as kind_. The fixed kinds come first
    // and the search presets follow, which is why leaveCommandList() can subtract FirstSearch to
    // get the preset's place in its table.
    for (std::string_view kind : theme::kInputBoxKinds) command_->addItem(qs(kind));
    for (const theme::SearchPreset& preset : theme::kSearchPresets) command_->addItem(qs(preset.caption));
    connect(command_, &QComboBox::editTextChanged, this, &RunboxPage::commandEdited);
    // Picking an item sets kind_ from its index, without a text lookup, and also works when the
    // same item is picked again and the text does not change.
    connect(command_, &QComboBox::activated, this, [this](int index) {
        kind_ = index;
        showPanels();
    });
    // Both the box and its inner edit field are watched, so that eventFilter() sees the loss of
    // focus whichever of the two receives it.
    command_->installEventFilter(this);
    command_->lineEdit()->installEventFilter(this);
    fields->addRow(captionFor(this, "Command:", command_), command_);
    outer->addLayout(fields);

    // The target of "enter URL".
    urlPanel_ = new QWidget(this);
    urlPanel_->setObjectName("p_url");
    auto* url = new QFormLayout(urlPanel_);
    url->setContentsMargins(0, 0, 0, 0);
    target_ = new QComboBox(urlPanel_);
    target_->setObjectName("ComboBox2");
    target_->setEditable(true);
    target_->setInsertPolicy(QComboBox::NoInsert);
    connect(target_, &QComboBox::editTextChanged, this, dirty);
    url->addRow(captionFor(urlPanel_, "for:", target_), target_);
    outer->addWidget(urlPanel_);

    // The password of "enter password" and what it runs.
    passwordPanel_ = new QWidget(this);
    passwordPanel_->setObjectName("p_password");
    auto* password = new QFormLayout(passwordPanel_);
    password->setContentsMargins(0, 0, 0, 0);
    password_ = passwordField(passwordPanel_, "e_psw1");
    confirm_ = passwordField(passwordPanel_, "e_psw2");
    command2_ = new QLineEdit(passwordPanel_);
    command2_->setObjectName("e_runbox");
    // A change in either field can make or break the match, so both recolour the confirmation.
    for (QLineEdit* e : {password_, confirm_})
        connect(e, &QLineEdit::textChanged, this, [this] {
            showPasswordMatch();
            markDirty();
        });
    connect(command2_, &QLineEdit::textChanged, this, dirty);
    password->addRow(captionFor(passwordPanel_, "Password:", password_), password_);
    password->addRow(captionFor(passwordPanel_, "Confirm Password:", confirm_), confirm_);
    auto* commandCaption = captionFor(passwordPanel_, "Executable Command:", command2_);
    password->addRow(commandCaption,
                     commandFieldRow(passwordPanel_, command2_, "b_runbox", "b_runbox_script", services()));
    outer->addWidget(passwordPanel_);

    // Colours and font.
    auto* looks = new QHBoxLayout;
    background_ = new ColourSwatch("p_color_r", dialogs(), this);
    background_->setToolTip("Background color");
    border_ = new ColourSwatch("Panel28", dialogs(), this);
    border_->setToolTip("Border color");
    textColour_ = new ColourSwatch("b_fcolor_r", dialogs(), this);
    textColour_->setToolTip("Text colour");
    for (ColourSwatch* s : {background_, border_}) connect(s, &ColourSwatch::chosen, this, dirty);
    // The text colour belongs to font_, and the "fontcolor1" row writes it from there. The swatch
    // merely shows it, so a new choice has to be copied into font_ or it would not reach the file.
    connect(textColour_, &ColourSwatch::chosen, this, [this](uint32_t colour) {
        font_.colour = colour;
        markDirty();
    });
    QToolButton* fontButton = toolButton(this, "b_font_r", "T", "Change Font");
    connect(fontButton, &QToolButton::clicked, this, &RunboxPage::chooseFont);
    fontSummary_ = new QLabel(this);
    fontSummary_->setObjectName("l_font_r");
    looks->addWidget(captionFor(this, "Background color", background_));
    looks->addWidget(background_);
    looks->addSpacing(8);
    looks->addWidget(captionFor(this, "Border Color:", border_));
    looks->addWidget(border_);
    looks->addSpacing(8);
    looks->addWidget(captionFor(this, "Color:", textColour_));
    looks->addWidget(textColour_);
    looks->addSpacing(8);
    looks->addWidget(captionFor(this, "Font :", fontButton));
    looks->addWidget(fontButton);
    looks->addWidget(fontSummary_);
    looks->addStretch(1);
    outer->addLayout(looks);
    outer->addStretch(1);
}

// Built anew for load() and for apply(). The control names are the object names set in
// buildLayout() and in the position panel, so both places must change together. The custom writers
// capture the page and read its state when they run, not when the table is built.
std::vector<KeyBinding> RunboxPage::keyTable() {
    using namespace theme::inputbox;
    return {
        {"locked", "cb_lock", Read::boolean(false), Write::boolean()},
        {"type", nullptr, Read::none(), Write::constant("19")},
        {"x", "E_left", Read::integer(0), Write::integerFromField()},
        {"y", "E_top", Read::integer(0), Write::integerFromField()},
        {"width", "E_width", Read::integer(150), Write::integerFromField()},
        {"height", "E_height", Read::integer(20), Write::integerFromField()},
        {"align", nullptr, Read::none(), Write::custom([this] { return number(position_->alignFlags(true)); })},
        {"color", "p_color_r", Read::colour(16777215), Write::colour()},
        {"bordercolor", "Panel28", Read::colour(0), Write::colour()},
        {"command", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             // A URL command is built around the target, while the password and calculator kinds
             // store their fixed word. Everything else stores the text of the field, so a search
             // preset is stored as its address once leaveCommandList() has put that address there.
             switch (kind_) {
             case EnterUrl: return theme::htmlUrlCommand(themeText(target_->currentText()));
             case EnterPassword: return std::string(theme::kInputBoxKinds[EnterPassword]);
             case Calculator: return std::string(theme::kInputBoxKinds[Calculator]);
             default: return themeText(command_->currentText());  // free text, run, a search preset
             }
         })},
        {"for object", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             // No value means the key is left as it stands in the file, so switching to another
             // kind does not wipe the target.
             if (kind_ != EnterUrl) return std::nullopt;
             return themeText(target_->currentText());
         })},
        {"psw1", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             // Two different passwords keep the stored one.
             if (kind_ != EnterPassword || !passwordsMatch()) return std::nullopt;
             // The counterpart of unscramblePassword() in load(); the two must stay a pair, or a
             // stored password would come back changed.
             return theme::scramblePassword(themeText(password_->text()));
         })},
        {"command2", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             if (kind_ != EnterPassword) return std::nullopt;
             return themeText(command2_->text());
         })},
        {"fontname", nullptr, Read::none(), Write::custom([this] { return themeText(font_.name); })},
        {"fontsize", nullptr, Read::none(), Write::custom([this] { return number(font_.size); })},
        {"fontcolor1", nullptr, Read::none(), Write::custom([this] { return number(font_.colour); })},
        {"fontstyle", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             if (font_.underline || font_.strikeOut) return std::nullopt;  // no letter stands for these
             return std::string(theme::objectFontStyleLetter({font_.bold, font_.italic}));
         })},
    };
}

void RunboxPage::load(const PageLoad& node) {
    using namespace theme::inputbox;
    // These come first because themeText() and apply() take the file and the section from the
    // state, not from the node.
    state().currentSection = node.nodeText;
    state().ownerFile = node.ownerFile;
    state().currentElement = node.nodeText;
    const std::string& section = node.nodeText;
    ini::IniFile file(theme::objectFilePath(state().themePath, node.ownerFile));
    TextCodec codec(file, state());
    font_.readKeys(file, section, codec);

    position_->setSizeEditable(true);
    position_->setLockShown(true);
    position_->setFullToggleShown(false);
    loadKeys(keyTable(), file, section, codec);
    // The "align" row reads nothing, so the flags are set here, with 0 when the key is absent.
    position_->setAlignFlags(file.readInteger(section, "align", 0));
    fontSummary_->setText(font_.summary());
    textColour_->setColour(font_.colour);

    // The targets of "enter URL": the HTML and Flash views of the last tree
    // build, filled once per build (a large theme has tens of thousands).
    if (auto views = services().htmlViews ? services().htmlViews() : nullptr; views != targetsFrom_) {
        target_->clear();
        QStringList items;
        items.reserve(views ? qsizetype(views->size()) : 0);
        if (views)
            for (const std::string& view : *views) items << codec.decode(view);
        target_->addItems(items);
        // Tables are compared by pointer, not by content. Holding the shared pointer keeps the old
        // table alive, so a later build cannot get the same address and be taken for the one
        // already listed.
        targetsFrom_ = std::move(views);
    }
    // Filling an empty combo box selects its first item, and the fields may still hold the
    // previous object's values. Clearing them here leaves them blank for the kinds that do not
    // fill them below.
    target_->setEditText({});
    password_->clear();
    confirm_->clear();
    command2_->clear();

    // Setting the index or the text emits editTextChanged. Without this flag commandEdited() would
    // look kind_ up again and mark a page dirty that has just been loaded.
    settingCommand_ = true;
    // A section without a command is shown as "run".
    std::string command = file.readString(section, "command", "run");
    kind_ = theme::inputBoxKindOfCommand(command);
    command_->setCurrentIndex(kind_);
    if (kind_ == Free) command_->setEditText(codec.decode(command));
    settingCommand_ = false;
    if (kind_ == EnterUrl) target_->setEditText(codec.decode(file.readString(section, "for object", "")));
    if (kind_ == EnterPassword) {
        // The stored password goes into both fields, so that they match and apply() writes it
        // again instead of skipping the key.
        QString password = codec.decode(theme::unscramblePassword(file.readString(section, "psw1", "")));
        password_->setText(password);
        confirm_->setText(password);
        command2_->setText(codec.decode(file.readString(section, "command2", "")));
    }
    urlPanel_->setVisible(kind_ == EnterUrl);
    passwordPanel_->setVisible(kind_ == EnterPassword);
    showPasswordMatch();
}

void RunboxPage::apply() {
    ini::update(theme::objectFilePath(state().themePath, state().ownerFile), [&](ini::IniFile& file) {
        writeKeys(keyTable(), file, state().currentSection, TextCodec(file, state()));
    });
}

void RunboxPage::commandEdited(const QString& text) {
    // Set while load() fills the list; kind_ is already decided then.
    if (settingCommand_) return;
    // The item whose text it is (also when typed), else a free command.
    kind_ = command_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    showPanels();
    markDirty();
}

void RunboxPage::showPanels() {
    // Goes by the shown text rather than by kind_, so a panel appears as soon as its item's exact
    // wording has been typed and disappears with the next letter.
    QString text = command_->currentText();
    urlPanel_->setVisible(text == qs(theme::kInputBoxKinds[theme::inputbox::EnterUrl]));
    passwordPanel_->setVisible(text == qs(theme::kInputBoxKinds[theme::inputbox::EnterPassword]));
}

// isHidden() tells what was asked of the panel itself. isVisible() would also be false whenever
// the page around it is not on screen.
bool RunboxPage::showsUrlPanel() const { return !urlPanel_->isHidden(); }
bool RunboxPage::showsPasswordPanel() const { return !passwordPanel_->isHidden(); }
bool RunboxPage::passwordsMatch() const { return password_->text() == confirm_->text(); }

void RunboxPage::showPasswordMatch() {
    QPalette p = confirm_->palette();
    p.setColor(QPalette::Text, passwordsMatch() ? QColor(Qt::black) : QColor(Qt::red));
    confirm_->setPalette(p);
}

void RunboxPage::leaveCommandList() {
    // With kind_ at FirstSearch + 2 this gives preset 2. Smaller kinds, free commands among them,
    // give a negative number and are left alone, as are numbers past the end of the table.
    int preset = kind_ - theme::inputbox::FirstSearch;
    if (preset < 0 || preset >= int(theme::kSearchPresets.size())) return;
    // This change of text runs commandEdited(), which looks kind_ up again from the address and
    // marks the page.
    command_->setEditText(qs(theme::kSearchPresets[size_t(preset)].urlTemplate));
}

bool RunboxPage::eventFilter(QObject* watched, QEvent* event) {
    // Opening the drop-down list also takes the focus away, with the popup reason. That is not
    // leaving the field, and replacing the text then would disturb the choice being made. The
    // event is passed on in either case.
    if ((watched == command_ || watched == command_->lineEdit()) && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        leaveCommandList();
    return PropertyPage::eventFilter(watched, event);
}

void RunboxPage::chooseFont() {
    // When no font was chosen, the summary stays and the page is not marked.
    if (!choosePageFont(dialogs(), this, font_)) return;
    fontSummary_->setText(font_.summary());
    markDirty();
}

std::string RunboxPage::themeText(const QString& text) {
    // The file's encoding alone: the page's write session may hold the file open.
    return TextCodec(ini::encodingOfFile(theme::objectFilePath(state().themePath, state().ownerFile)), state()).encode(text);
}

}  // namespace kae::app
