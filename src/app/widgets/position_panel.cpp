/*
 * Edits an object's position, size, alignment and lock, and reports changes through the page's
 * services. Field text, spin buttons and toggles lead to edited(), which marks the theme dirty
 * unless stored values are being loaded; the lock has the same guard in its own handler. Arrow
 * keys click the spin buttons, so both ways of stepping share one range. The Indents button
 * follows the toggles through toggleStateChanged().
 */
#include "app/widgets/position_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/windows/indents_window.h"
#include "core/theme/command_line.h"
#include "core/theme/page_values.h"

namespace kae::app {

namespace {

// One position or size field: its object name, which also begins the names of its two spin
// buttons, its caption, and the range the buttons clamp to.
struct FieldSpec {
    const char* name;
    const char* caption;
    int low, high;
};
// The spin buttons step within these; typed values are not limited.
const FieldSpec kFields[4] = {
    {"E_left", "X:", -6000, 6000}, {"E_top", "Y:", -6000, 6000}, {"E_width", "Width:", 1, 6000}, {"E_height", "Height:", 1, 6000}};

QToolButton* toggle(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    // The face is just an arrow, so the hint gives assistive tools something to read.
    b->setAccessibleName(hint);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setFixedSize(22, 22);
    return b;
}

QToolButton* stepButton(QWidget* parent, const QString& name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setAccessibleName(hint);
    b->setFixedSize(16, 11);
    // A button held down keeps clicking, and each repeat steps the value and reports an edit.
    b->setAutoRepeat(true);
    // Without a focus policy of its own, a click leaves the keyboard focus where it was, and Tab
    // skips the button.
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet("font-size: 6pt; padding: 0px");
    return b;
}

}  // namespace

PositionPanel::PositionPanel(PageServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName("p_position");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i) {
        const FieldSpec& recipe = kFields[i];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(recipe.name);
        edit->setMaximumWidth(56);
        fields_[i] = edit;
        auto* label = new QLabel(recipe.caption, this);
        label->setBuddy(edit);
        // The spin buttons ("E_left_up", "E_left_down", ...); the arrow keys in the field step too.
        auto* up = stepButton(this, QString(recipe.name) + "_up", QStringLiteral("▲"), "Up");
        auto* down = stepButton(this, QString(recipe.name) + "_down", QStringLiteral("▼"), "Down");
        edit->installEventFilter(this);
        auto* steps = new QVBoxLayout;
        steps->setSpacing(0);
        steps->addWidget(up);
        steps->addWidget(down);
        // Captured by copy, so the buttons keep their own field and range after the loop ends.
        // Text that doesn't parse counts as 0, and a typed value beyond the range moves to its
        // edge: 9000 in X stepped down gives 6000, and unparsable text in Width stepped down gives
        // 1.
        auto step = [edit, recipe](int by) {
            int v = theme::parseFieldInteger(edit->text().toStdString()).value_or(0) + by;
            edit->setText(QString::number(std::clamp(v, recipe.low, recipe.high)));
        };
        connect(up, &QToolButton::clicked, this, [step] { step(1); });
        connect(down, &QToolButton::clicked, this, [step] { step(-1); });
        // Every change counts, typed or not; a click at the end of the range changes nothing and still counts.
        connect(edit, &QLineEdit::textChanged, this, &PositionPanel::edited);
        // Slots run in the order they were connected, so the step above has already changed the
        // field when edited() is called.
        connect(up, &QToolButton::clicked, this, &PositionPanel::edited);
        connect(down, &QToolButton::clicked, this, &PositionPanel::edited);
        // Fills two rows column by column: X over Y, then Width over Height. Each pair is given
        // three grid columns, so Width (i = 2) lands in row 0, column 3.
        int row = i % 2, column = (i / 2) * 3;
        grid->addWidget(label, row, column);
        auto* box = new QHBoxLayout;
        box->setSpacing(0);
        box->addWidget(edit);
        box->addLayout(steps);
        grid->addLayout(box, row, column + 1);
    }

    // The anchors as a cross: top above, left and right beside, bottom below.
    auto* cross = new QGridLayout;
    cross->setSpacing(0);
    // The index order left, top, right, bottom is what setAlignFlags() and toggles() rely on; the
    // places in the cross are set separately below.
    anchors_[0] = toggle(this, "bf1", QStringLiteral("◀"), "Anchor left");
    anchors_[1] = toggle(this, "bf10", QStringLiteral("▲"), "Anchor top");
    anchors_[2] = toggle(this, "bf100", QStringLiteral("▶"), "Anchor right");
    anchors_[3] = toggle(this, "bf1000", QStringLiteral("▼"), "Anchor bottom");
    cross->addWidget(anchors_[1], 0, 1);
    cross->addWidget(anchors_[0], 1, 0);
    cross->addWidget(anchors_[2], 1, 2);
    cross->addWidget(anchors_[3], 2, 1);
    fullWidth_ = toggle(this, "bf10000", QStringLiteral("↔"), "Full width");
    fullHeight_ = toggle(this, "bf100000", QStringLiteral("↕"), "Full height");
    cross->addWidget(fullWidth_, 0, 3);
    cross->addWidget(fullHeight_, 2, 3);
    auto* alignLabel = new QLabel("Align:", this);
    alignLabel->setBuddy(anchors_[0]);
    grid->addWidget(alignLabel, 0, 6, 3, 1);
    grid->addLayout(cross, 0, 7, 3, 1);
    for (QToolButton* b : anchors_) connect(b, &QToolButton::toggled, this, &PositionPanel::edited);
    for (QToolButton* b : {fullWidth_, fullHeight_}) {
        connect(b, &QToolButton::toggled, this, &PositionPanel::edited);
        connect(b, &QToolButton::toggled, this, &PositionPanel::toggleStateChanged);
    }

    indentsButton_ = new QToolButton(this);
    indentsButton_->setObjectName("b_indents");
    indentsButton_->setText("Indents...");
    // Stays hidden until toggleStateChanged() finds toggles that call for it.
    indentsButton_->hide();
    connect(indentsButton_, &QToolButton::clicked, this, &PositionPanel::openIndents);
    lock_ = new QCheckBox("Locked", this);
    lock_->setObjectName("cb_lock");
    // Doesn't pass through edited(), so changing the lock leaves reloadLevel alone, even for the
    // desktop.
    connect(lock_, &QCheckBox::toggled, this, [this] {
        if (!filling()) services_.markDirty();
    });
    grid->addWidget(lock_, 2, 0, 1, 3);
    grid->addWidget(indentsButton_, 2, 3, 1, 3);
    grid->setColumnStretch(8, 1);

    indents_ = std::make_unique<IndentsWindow>(services_, nullptr);
}

// Defined here because unique_ptr needs the complete IndentsWindow to delete it, and the header
// only declares that class.
PositionPanel::~PositionPanel() = default;

// Turns Up and Down in a field into a click on the matching button: Up in "E_top" clicks
// "E_top_up". The key is then consumed; other keys and events take their normal way.
bool PositionPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        for (QLineEdit* field : fields_)
            if (watched == field && (key == Qt::Key_Up || key == Qt::Key_Down)) {
                QString name = field->objectName() + (key == Qt::Key_Up ? "_up" : "_down");
                if (auto* b = findChild<QToolButton*>(name)) b->click();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

bool PositionPanel::filling() const {
    // pageFilling can be unset, so it is tested before it is called.
    return settingAlign_ || (services_.pageFilling && services_.pageFilling());
}

void PositionPanel::edited() {
    if (filling()) return;  // a load, not an edit
    services_.markDirty();
    if (services_.pageFilling && services_.pageFilling()) return;  // a load is no edit
    // The desktop's own panel changes the whole desktop: the shell reloads everything.
    if (services_.state.currentSection == "desktop0") services_.state.reloadLevel = 2;
}

// Kinds without full width and full height never show the Indents button,
// even when their stored align value sets those bits.
void PositionPanel::toggleStateChanged() {
    indentsButton_->setVisible(fullTogglesShown_ && theme::showsIndents(toggles()));
}

void PositionPanel::setAlignFlags(int value) {
    // The toggles show a stored value: no edit, whoever calls it.
    settingAlign_ = true;
    theme::AlignToggles t = theme::alignTogglesFromFlags(value);
    anchors_[0]->setChecked(t.left);
    anchors_[1]->setChecked(t.top);
    anchors_[2]->setChecked(t.right);
    anchors_[3]->setChecked(t.bottom);
    fullWidth_->setChecked(t.fullWidth);
    fullHeight_->setChecked(t.fullHeight);
    // Lowered only after the last setChecked(), since each one that changes a toggle emits toggled
    // and reaches edited().
    settingAlign_ = false;
    // setChecked() emits nothing when the state stays the same, so the Indents button is refreshed
    // here in any case.
    toggleStateChanged();
}

theme::AlignToggles PositionPanel::toggles() const {
    // The braces fill AlignToggles by position, so this order has to match the order of its
    // members.
    return {anchors_[0]->isChecked(), anchors_[1]->isChecked(), anchors_[2]->isChecked(), anchors_[3]->isChecked(),
            fullWidth_->isChecked(),  fullHeight_->isChecked()};
}

int PositionPanel::alignFlags(bool anchorsOnly) const { return theme::alignFlags(toggles(), anchorsOnly); }

void PositionPanel::setSizeEditable(bool editable) {
    // Indices 2 and 3 are width and height; the position fields stay as they are.
    fields_[2]->setEnabled(editable);
    fields_[3]->setEnabled(editable);
}

void PositionPanel::setLockShown(bool shown) { lock_->setVisible(shown); }

void PositionPanel::setFullToggleShown(bool shown) {
    fullTogglesShown_ = shown;
    // Hiding a toggle doesn't uncheck it: toggles() and alignFlags() still report its state.
    fullWidth_->setVisible(shown);
    fullHeight_->setVisible(shown);
    toggleStateChanged();
}

void PositionPanel::openIndents() {
    // For the desktop, opening the window is enough to request the full reload, before anything is
    // changed in it.
    if (services_.state.currentSection == "desktop0") services_.state.reloadLevel = 2;
    // window() gives the top-level window that holds the panel now, which need not be the one it
    // had when constructed.
    indents_->setBlockedWindow(window());
    indents_->show();
    // Brings the window to the front when it was already open behind another.
    indents_->raise();
}

}  // namespace kae::app
