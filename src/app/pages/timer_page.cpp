/*
 * Edits one timer of the theme: its interval, its command and whether it is enabled. Unlike the
 * object pages, it reads and writes the theme's timers.ini whatever the owner file is; load()
 * records the section and apply() writes back to it. The small buttons and the arrow keys both
 * change the interval through step(), so they share one range.
 */
#include "app/widgets/command_buttons.h"
#include "app/pages/timer_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/theme/command_line.h"
#include "core/files/theme_folder.h"
#include "core/theme/page_values.h"

namespace kae::app {

namespace {

QToolButton* stepButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setAccessibleName(hint);
    b->setFixedSize(16, 11);
    // Holding the button down sends clicked again and again, so the interval keeps moving until it
    // is released.
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);  // the arrow keys in the field step too
    b->setStyleSheet("font-size: 6pt; padding: 0px");
    return b;
}

}  // namespace

TimerPage::TimerPage(PageServices services, QWidget* parent) : PropertyPage("Timer", std::move(services), parent) {
    buildLayout();
}

void TimerPage::buildLayout() {
    auto dirty = [this] { markDirty(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* fields = new QFormLayout;

    auto* intervalRow = new QHBoxLayout;
    intervalRow->setSpacing(0);
    interval_ = new QLineEdit(this);
    interval_->setObjectName("e_interval");
    interval_->setMaximumWidth(72);
    // Lets eventFilter() see the field's key presses before the field handles them; without it the
    // arrow keys would not step.
    interval_->installEventFilter(this);
    connect(interval_, &QLineEdit::textChanged, this, dirty);
    auto* steps = new QVBoxLayout;
    steps->setSpacing(0);
    auto* up = stepButton(this, "e_interval_up", QStringLiteral("▲"), "Up");
    auto* down = stepButton(this, "e_interval_down", QStringLiteral("▼"), "Down");
    connect(up, &QToolButton::clicked, this, [this] { step(1); });
    connect(down, &QToolButton::clicked, this, [this] { step(-1); });
    steps->addWidget(up);
    steps->addWidget(down);
    intervalRow->addWidget(interval_);
    intervalRow->addLayout(steps);
    intervalRow->addStretch(1);
    auto* intervalLabel = new QLabel("Interval (seconds):", this);
    intervalLabel->setBuddy(interval_);
    fields->addRow(intervalLabel, intervalRow);

    // Kept only as a local: the layout's parent widget owns it, and the key table finds it by its
    // object name.
    auto* command = new QLineEdit(this);
    command->setObjectName("e_timer");
    connect(command, &QLineEdit::textChanged, this, dirty);
    auto* commandLabel = new QLabel("Command:", this);
    commandLabel->setBuddy(command);
    fields->addRow(commandLabel, commandFieldRow(this, command, "b_timer", "b_scripttimer", services()));

    auto* enabled = new QCheckBox("Enabled", this);
    enabled->setObjectName("cb_timer");
    connect(enabled, &QCheckBox::toggled, this, dirty);
    fields->addRow(enabled);
    outer->addLayout(fields);
    outer->addStretch(1);
}

// The names here must match those set in buildLayout(). A timer without a stored interval shows 60
// seconds.
std::vector<KeyBinding> TimerPage::keyTable() {
    return {
        {"interval", "e_interval", Read::integer(60), Write::integerFromField()},
        {"command", "e_timer", Read::text(), Write::text()},  // as typed: a timer's command is not encoded
        {"enabled", "cb_timer", Read::boolean(false), Write::boolean()},
    };
}

// Worked out on each call from the current theme path, so it follows a change of theme.
std::string TimerPage::timersFile() const { return theme::themeFilePath(services().state.themePath, "timers.ini"); }

// Fills the controls from the timer's section. The owner file is recorded in the state but plays
// no part in choosing the file read here.
void TimerPage::load(const PageLoad& node) {
    state().currentSection = node.nodeText;
    state().ownerFile = node.ownerFile;
    state().currentElement = node.nodeText;
    ini::IniFile file(timersFile());
    loadKeys(keyTable(), file, node.nodeText, TextCodec(file, state()));
}

void TimerPage::apply() {
    // The edit cycle sets themeWideChanged: timers are theme-wide data.
    ini::update(timersFile(), [&](ini::IniFile& file) {
        writeKeys(keyTable(), file, state().currentSection, TextCodec(file, state()));
    });
}

// Adds by to the number in the field and keeps the result between kShortest and kLongest. From
// "60" an up step gives 61; a text that is not a number counts as 0 before the step is added.
void TimerPage::step(int by) {
    int v = theme::parseFieldInteger(interval_->text().toStdString()).value_or(0) + by;
    // At either end of the range the text may stay the same and send no signal, so the page is
    // marked explicitly below.
    interval_->setText(QString::number(std::clamp(v, kShortest, kLongest)));
    markDirty();
}

// Turns Up and Down in the interval field into steps. A held key repeats its press event and so
// keeps stepping, and modifier keys make no difference.
bool TimerPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == interval_ && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            // Reports the key as handled, so the line edit does not receive it as well.
            return true;
        }
    }
    // Everything else, including other keys typed in the field, takes the base class's usual path.
    return PropertyPage::eventFilter(watched, event);
}

}  // namespace kae::app
