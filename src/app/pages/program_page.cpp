#include "app/pages/program_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/dialogs.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/page_controls.h"
#include "core/error.h"
#include "core/ini/registry.h"
#include "core/theme/program_folder.h"
#include "core/theme/program_settings.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {

using namespace theme::setting;

// The page's values in the order they are written.
const SettingBinding kProgramSettings[] = {
    {DefaultPath, "e_theme"},
    {Dragging, "rg_dragging"},
    {DragAndDrop, "rg_dd"},
    {MousePointer, "rg_mp"},
    {Language, "cb_lang"},
    {ControlResolution, "cb_rescontrol"},
    {TrayIcon, "cb_trayicon"},
    {CopyNewFiles, "cb_copy_newfiles"},
    {ShowCreator, "cb_show_creator"},
    {PreviewColour, "p_preview"},
    {LanguageIcon, "cb_langicon"},
    {ConnectionIcon, "cb_conicon"},
    {NewThemeVersion, "cb_newthemever"},
    {RunAutostart, "cb_startup"},
    {ClickDelay, "UpDown8"},
    {RecentFiles, "cb_recfiles"},
};

constexpr int kMaxClickDelay = 5000;
const char* const kThemeFilter = "Varnisk theme|desktop0.ini";

QToolButton* browseButton(QWidget* parent, const char* name, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText("...");
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
}

}  // namespace

// The widgets named in the table exist once buildLayout has run, so binder_ must not be used to
// load or write before that.
ProgramPage::ProgramPage(PageServices services, QWidget* parent)
    : PropertyPage("program", std::move(services), parent), binder_(*this, kProgramSettings) {
    buildLayout();
}

void ProgramPage::buildLayout() {
    auto dirty = [this] {
        markDirty();
    };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);

    // The theme folders and the language.
    auto* folders = new QGridLayout;
    folders->setHorizontalSpacing(4);
    defaultTheme_ = new QLineEdit(this);
    defaultTheme_->setObjectName("e_theme");
    defaultTheme_->setReadOnly(true);
    connect(defaultTheme_, &QLineEdit::textChanged, this, dirty);
    auto* chooseDefault = browseButton(this, "SpeedButton2", "Choose the default theme");
    connect(chooseDefault, &QToolButton::clicked, this, &ProgramPage::chooseDefaultTheme);
    folders->addWidget(captionFor(this, "Default theme:", defaultTheme_), 0, 0);
    folders->addWidget(defaultTheme_, 0, 1);
    folders->addWidget(chooseDefault, 0, 2);

    currentTheme_ = new QLineEdit(this);
    currentTheme_->setObjectName("e_current");
    currentTheme_->setReadOnly(true);
    auto* chooseCurrent = browseButton(this, "SpeedButton8", "Choose the theme to edit");
    connect(chooseCurrent, &QToolButton::clicked, this, &ProgramPage::chooseCurrentTheme);
    folders->addWidget(captionFor(this, "Current Theme:", currentTheme_), 1, 0);
    folders->addWidget(currentTheme_, 1, 1);
    folders->addWidget(chooseCurrent, 1, 2);

    language_ = new QComboBox(this);
    language_->setObjectName("cb_lang");
    language_->setMinimumWidth(160);
    connect(language_, &QComboBox::currentTextChanged, this, &ProgramPage::languageChosen);
    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(language_);
    languageRow->addStretch(1);
    folders->addWidget(captionFor(this, "Language:", language_), 2, 0);
    folders->addLayout(languageRow, 2, 1, 1, 2);
    folders->setColumnStretch(1, 1);
    outer->addLayout(folders);

    // Dragging, drag and drop and the mouse pointer.
    auto* groups = new QHBoxLayout;
    groups->setSpacing(4);
    QButtonGroup* group = nullptr;  // found by the setting binder through its box
    groups->addWidget(radioGroup(this, "rg_dragging", "Dragging of objects", {"No", "Left", "Ctrl+Left"}, group));
    groups->addWidget(radioGroup(this, "rg_dd", "Drag and Drop files", {"No", "Yes"}, group));
    groups->addWidget(radioGroup(this, "rg_mp", "Mouse pointer", {"Hand", "Arrow"}, group));
    for (const char* name : {"rg_dragging", "rg_dd", "rg_mp"}) {
        auto* group = findChild<QGroupBox*>(name)->findChild<QButtonGroup*>();
        connect(group, &QButtonGroup::idToggled, this, [dirty](int, bool on) {
            if (on) dirty();
        });
    }
    // The shell's icons beside the groups, its other switches below them.
    auto* icons = new QVBoxLayout;
    icons->setSpacing(2);
    auto* switches = new QVBoxLayout;
    switches->setSpacing(2);
    struct Switch {
        const char* name;
        const char* caption;
        QVBoxLayout* column;
    } const boxes[] = {
        {"cb_trayicon", "Show Varnisk icon", icons},
        {"cb_langicon", "Show Language Icon", icons},
        {"cb_conicon", "Show Connection icon", icons},
        {"cb_rescontrol", "Automatic control of screen resolution", switches},
        {"cb_copy_newfiles", "Copy dragged pictures (ICO, BMP, PNG, JPG) in a theme folder", switches},
        {"cb_show_creator", "Do not show the \"Create a new object\" window. Use default settings.", switches},
        {"cb_startup", "Start Windows Autostart applications (Shell Mode only)", switches},
        {"cb_newthemever", "Show \"Newer Theme Version\" warning", switches},
        {"cb_recfiles", "Scan recent files", switches},
    };
    for (const Switch& s : boxes) {
        auto* box = new QCheckBox(s.caption, this);
        box->setObjectName(s.name);
        connect(box, &QCheckBox::toggled, this, dirty);
        s.column->addWidget(box);
    }
    icons->addStretch(1);
    groups->addLayout(icons);
    groups->addStretch(1);
    outer->addLayout(groups);
    outer->addLayout(switches);

    // The preview colour and the click delay.
    auto* bottom = new QHBoxLayout;
    preview_ = new ColourSwatch("p_preview", dialogs(), this);
    preview_->setAccessibleName("Preview color");
    preview_->setToolTip("Background of the picture previews");
    preview_->setFixedSize(40, 20);
    // Clicked, it opens the colour chooser; a chosen colour shows at once in every preview.
    connect(preview_, &ColourSwatch::chosen, this, [this](uint32_t colour) {
        markDirty();
        if (services().repaintPreviews) services().repaintPreviews(colour & 0xffffff);
    });
    bottom->addWidget(captionFor(this, "Preview color:", preview_));
    bottom->addWidget(preview_);
    bottom->addSpacing(24);
    clickDelay_ = new QSpinBox(this);
    clickDelay_->setObjectName("UpDown8");
    clickDelay_->findChild<QLineEdit*>()->setObjectName("Edit5");
    clickDelay_->setRange(0, kMaxClickDelay);
    clickDelay_->setMinimumWidth(70);
    connect(clickDelay_, &QSpinBox::valueChanged, this, dirty);
    bottom->addWidget(captionFor(this, "Button click delay (ms):", clickDelay_));
    bottom->addWidget(clickDelay_);
    bottom->addStretch(1);
    outer->addLayout(bottom);
    outer->addStretch(1);
}

// Without an overlay path the program path fills both places, so languageChoices then gets the
// same folder twice.
QStringList ProgramPage::languages() const {
    QStringList names;
    const EditorState& s = services().state;
    theme::ProgramFolders folders{s.programPath, s.overlayPath.empty() ? s.programPath : s.overlayPath};
    for (const std::string& name : theme::languageChoices(folders)) names << QString::fromStdString(name);
    return names;
}

// Emptying and refilling the box emits currentTextChanged, so the caller must have loading_ set,
// or languageChosen would take the names for a user's choice.
void ProgramPage::fillLanguages() {
    language_->clear();
    language_->addItems(languages());
}

void ProgramPage::load(const PageLoad&) {
    FillGuard guard(*this);
    state().currentElement = "program";
    fillLanguages();
    ini::Registry registry(ini::defaultRegistryPath());
    binder_.load(registry);
    shownLanguage_ = language_->currentText();
    currentTheme_->setText(QString::fromStdString(state().themePath));
    // The previews of every page take the colour of the settings.
    if (services().repaintPreviews) services().repaintPreviews(preview_->colour());
}

void ProgramPage::apply() {
    if (state().currentElement != "program") return;  // nothing of this page is loaded
    ini::Registry registry(ini::defaultRegistryPath());
    binder_.write(registry);
    registry.flush();
}

// Picking /themes/Blue/desktop0.ini yields the folder /themes/Blue, passed through
// normaliseFolderPath. A cancelled dialog gives nullopt, and both callers then leave everything as
// it was.
std::optional<std::string> ProgramPage::chooseThemeFolder() {
    QString chosen = dialogs().chooseOpenFile(this, "Open", QString::fromStdString(state().themePath),
                                              qtFileFilter(kThemeFilter));
    if (chosen.isEmpty()) return std::nullopt;
    std::filesystem::path folder = std::filesystem::path(chosen.toStdString()).parent_path();
    return theme::normaliseFolderPath(folder.string(), "/");
}

// The new text emits textChanged, which marks the page dirty; the path is saved at the next apply.
// Choosing the folder already shown emits nothing.
void ProgramPage::chooseDefaultTheme() {
    if (std::optional<std::string> folder = chooseThemeFolder()) defaultTheme_->setText(QString::fromStdString(*folder));
}

// The field currentTheme_ is left alone here; it gets the new path from state() in load.
void ProgramPage::chooseCurrentTheme() {
    std::optional<std::string> folder = chooseThemeFolder();
    if (!folder || !services().takeOnTheme) return;
    // The window applies this page first when it is dirty, then rebuilds the
    // trees for the theme, which loads this page again.
    services().takeOnTheme(*folder);
}

void ProgramPage::choosePreviewColour() { preview_->choose(); }

void ProgramPage::languageChosen(const QString& name) {
    if (filling()) return;
    if (name == shownLanguage_ || name.isEmpty()) return;
    if (services().changeLanguage && services().changeLanguage(name)) {
        shownLanguage_ = name;
        markDirty();
        return;
    }
    // Not changed (the error was shown): the box shows the language in use again.
    FillGuard guard(*this);
    language_->setCurrentText(shownLanguage_);
}

}  // namespace kae::app
