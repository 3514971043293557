/*
 * Edits the settings of the theme as a whole: which system elements are shown, the work area, the
 * position of the theme and its start and close commands. The controls are built once; after that
 * keyTable ties their object names to sections and keys of desktop0, and both load and apply run
 * through that table. Edits fall into two groups, those that just mark the page as changed and
 * those that also set workAreaChanged_, which apply uses to choose how much the shell reloads.
 * load must come before apply, since apply does nothing unless this page's section is the current
 * element.
 */
#include "app/pages/panel_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "app/widgets/command_buttons.h"
#include "app/widgets/page_controls.h"
#include "core/ini/ini_syntax.h"
#include "core/theme/command_line.h"
#include "core/theme/theme_files.h"
#include "core/theme/page_values.h"

namespace kae::app {

namespace {

// The panel's keys live in the theme's first desktop file.
constexpr const char* kOwnerFile = "desktop0";
// Besides being the main section in the file, this is the mark load leaves in currentElement and
// apply looks for.
constexpr const char* kSection = "theme";

// The name becomes the object name of the check box, and keyTable finds the box by it, so the two
// must be changed together.
struct VisibilityBox {
    const char* name;
    const char* caption;
};
const VisibilityBox kVisibilityBoxes[] = {
    {"cbox1", "Varnisk Taskbar"},
    {"CBox2", "Varnisk System Tray  (only for shell mode)"},
    {"CBox5", "Varnisk Clock"},
    {"CBox3", "Windows Taskbar (only for application mode)"},
};

// The arrow keys step a field within its range; typed values are not limited.
struct WorkAreaField {
    const char* name;
    const char* caption;
    int lowest, highest;
};
// Go by the captions: the field named for the width holds the right value, key "wr", and the one
// named for the height the bottom value, key "wb". Those two can't be stepped below 0.
const WorkAreaField kWorkAreaFields[] = {
    {"e_top_wa", "Top:", -3000, 3000},
    {"e_left_wa", "Left:", -3000, 3000},
    {"e_width_wa", "Right:", 0, 3000},
    {"e_height_wa", "Bottom:", 0, 3000},
};

}  // namespace

PanelPage::PanelPage(PageServices services, QWidget* parent) : PropertyPage("syspad", std::move(services), parent) {
    buildLayout();
}

void PanelPage::buildLayout() {
    auto dirty = [this] { markDirty(); };
    // These edits change what the shell must reserve or show: it reloads the
    // whole theme for them rather than only its objects.
    auto workAreaEdit = [this] {
        // Values set by a load under the fill guard are not edits, so they neither mark the page
        // nor ask for a full reload.
        if (filling()) return;
        workAreaChanged_ = true;
        markDirty();
    };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(6);

    auto* elements = new QGroupBox("Show system elements:", this);
    elements->setObjectName("gb_sse");
    auto* elementColumn = new QVBoxLayout(elements);
    elementColumn->setContentsMargins(6, 2, 6, 2);
    elementColumn->setSpacing(0);
    for (const VisibilityBox& v : kVisibilityBoxes) {
        auto* box = new QCheckBox(v.caption, elements);
        box->setObjectName(v.name);
        connect(box, &QCheckBox::toggled, this, workAreaEdit);
        elementColumn->addWidget(box);
    }

    auto* workArea = new QGroupBox("Work area", this);
    workArea->setObjectName("gb_wa");
    auto* grid = new QGridLayout(workArea);
    grid->setContentsMargins(6, 2, 6, 2);
    int at = 0;
    for (const WorkAreaField& f : kWorkAreaFields) {
        QLineEdit* field = lineEdit(workArea, f.name, 64);
        // eventFilter recognises the field by its object name, which lineEdit is given from the
        // same table.
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, workAreaEdit);
        // Two fields to a row, each taking a caption column and a field column: the fourth, at =
        // 3, lands in row 1 with its caption in column 2 and the field in column 3.
        grid->addWidget(captionFor(workArea, f.caption, field), at / 2, (at % 2) * 2);
        grid->addWidget(field, at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    auto* useWorkArea = new QCheckBox("Use Screen Workarea", workArea);
    useWorkArea->setObjectName("cb_wa");
    connect(useWorkArea, &QCheckBox::toggled, this, workAreaEdit);
    grid->addWidget(useWorkArea, 2, 0, 1, 4);
    grid->setColumnStretch(4, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(elements);
    top->addWidget(workArea);
    top->addStretch(1);
    outer->addLayout(top);

    auto* lock = new QCheckBox("Disable dragging and \"Edit\" menu", this);
    lock->setObjectName("cb_locktheme");
    connect(lock, &QCheckBox::toggled, this, dirty);
    outer->addWidget(lock);

    auto* positionRow = new QHBoxLayout;
    position_ = new QComboBox(this);
    position_->setObjectName("cb_themepos");
    // The index of an item is the number stored under "onback", so the order is part of the file
    // format and new items belong at the end.
    position_->addItems({"Normal", "Theme Always on Back", "Theme Always on Top"});
    connect(position_, &QComboBox::currentIndexChanged, this, dirty);
    positionRow->addWidget(captionFor(this, "Position :", position_));
    positionRow->addWidget(position_);
    positionRow->addStretch(1);
    outer->addLayout(positionRow);

    auto* commands = new QGridLayout;
    struct Command {
        const char* field;
        const char* caption;
        const char* menuButton;
        const char* scriptButton;
    } const commandFields[] = {
        {"e_syspad", "Autostart :", "b_browse_s", "b_browse_addsyspad"},
        {"ef_syspad", "Close:", "b_browse_s2", "b_browse_addsyspad2"},
    };
    int row = 0;
    for (const Command& c : commandFields) {
        auto* field = new QLineEdit(this);
        field->setObjectName(c.field);
        connect(field, &QLineEdit::textChanged, this, dirty);
        commands->addWidget(captionFor(this, c.caption, field), row, 0);
        commands->addLayout(commandFieldRow(this, field, c.menuButton, c.scriptButton, services()), row, 1);
        ++row;
    }
    outer->addLayout(commands);
    outer->addStretch(1);
}

// Handles the up and down keys in the four work area fields and passes other events on to the base
// class.
bool PanelPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        for (const WorkAreaField& f : kWorkAreaFields) {
            if (watched->objectName() != f.name || (key != Qt::Key_Up && key != Qt::Key_Down)) continue;
            auto* field = static_cast<QLineEdit*>(watched);
            // Text that is no number counts as 0, so Up in an empty field gives 1. The result is
            // then held to the range: 3000 stays 3000 on Up, and a typed 5000 drops to 3000 on
            // Down. Setting the text also reports the edit through textChanged.
            int value = theme::parseFieldInteger(field->text().toStdString()).value_or(0) + (key == Qt::Key_Up ? 1 : -1);
            field->setText(QString::number(std::clamp(value, f.lowest, f.highest)));
            // The key is used up here, so the field does not handle it a second time.
            return true;
        }
    }
    return PropertyPage::eventFilter(watched, event);
}

// Each row names its own section, since the keys are spread over several. The table is built anew
// on each call because the work area rows copy their defaults from defaults_ as it is at that
// moment.
std::vector<PanelPage::Row> PanelPage::keyTable() {
    // A missing value counts as 1, the second item. A stored 2 selects the third, while 5 or text
    // that is no number selects nothing, and the writer then offers no value.
    KeyBinding position{
        "onback", nullptr, Read::custom([this](const std::optional<std::string>& stored) {
            // A value no item stands for shows nothing chosen and stays as stored.
            const std::optional<int> value = stored ? ini::parseStoredInteger(*stored) : 1;
            position_->setCurrentIndex(value && *value >= 0 && *value < position_->count() ? *value : -1);
        }),
        Write::custom([this]() -> std::optional<std::string> {
            if (position_->currentIndex() < 0) return std::nullopt;
            return std::to_string(position_->currentIndex());
        })};
    return {
        {kSection, {"type", nullptr, Read::none(), Write::constant("15")}},
        {"taskbar", {"visible", "cbox1", Read::boolean(true), Write::boolean()}},
        {"tray", {"visible", "CBox2", Read::boolean(true), Write::boolean()}},
        {"taskbar", {"windowstaskbar", "CBox3", Read::boolean(true), Write::boolean()}},
        {"clock", {"visible", "CBox5", Read::boolean(true), Write::boolean()}},
        {kSection, {"wx", "e_left_wa", Read::integer(defaults_.left), Write::integerFromField()}},
        {kSection, {"wy", "e_top_wa", Read::integer(defaults_.top), Write::integerFromField()}},
        {kSection, {"wr", "e_width_wa", Read::integer(defaults_.right), Write::integerFromField()}},
        {kSection, {"wb", "e_height_wa", Read::integer(defaults_.bottom), Write::integerFromField()}},
        {kSection, {"useworkarea", "cb_wa", Read::boolean(false), Write::boolean()}},
        {kSection, {"locktheme", "cb_locktheme", Read::boolean(false), Write::boolean()}},
        {kSection, position},
        {kSection, {"autostart", "e_syspad", Read::command(), Write::command()}},
        {kSection, {"closetheme", "ef_syspad", Read::command(), Write::command()}},
    };
}

void PanelPage::load(const PageLoad&) {
    workAreaChanged_ = false;
    // Must be set before keyTable is called, which takes the values for missing work area keys
    // from it.
    defaults_ = theme::workAreaStrips(state().screen, state().workArea);
    state().currentSection = kSection;
    state().ownerFile = kOwnerFile;
    ini::IniFile file(theme::objectFilePath(state().themePath, kOwnerFile));
    TextCodec codec(file, state());
    // The rows are loaded one at a time because loadKeys takes a single section for all the
    // bindings it is given.
    for (const Row& row : keyTable()) loadKeys({&row.binding, 1}, file, row.section, codec);
    // Set once the fields are filled, as this is what lets apply write them.
    state().currentElement = kSection;
    // Filling the fields is no change of the user's.
    workAreaChanged_ = false;
}

void PanelPage::apply() {
    if (state().currentElement != kSection) return;  // nothing of this page is loaded
    ini::update(theme::objectFilePath(state().themePath, kOwnerFile), [&](ini::IniFile& file) {
        TextCodec codec(file, state());
        // The table loads and writes the same controls, so a key added to it needs no further
        // change here.
        for (const Row& row : keyTable()) writeKeys({&row.binding, 1}, file, row.section, codec);
    });
    // The shell reloads only its objects unless the work area or what it
    // shows of the system changed; the edit cycle marks the apply theme-wide.
    if (!workAreaChanged_) state().reloadLevel = 1;
    // Reached only when the update has succeeded; if it throws, the flag stays set and the next
    // apply still asks for the full reload.
    workAreaChanged_ = false;
}

}  // namespace kae::app
