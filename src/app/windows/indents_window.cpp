/*
 * Edits the four indents of one section in a small window that keeps another window disabled while
 * it is visible. The page fills the fields from an ini file; Ok writes them to the current
 * object's file as one journal step, marks the theme changed and hides the window. Showing and
 * hiding drive the blocking, so however the window goes away, the other one is enabled again.
 */
#include "app/windows/indents_window.h"

#include "core/files/change_journal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/dialogs.h"
#include "app/interface_texts_applier.h"
#include "core/error.h"
#include "core/theme/page_values.h"
#include "core/theme/kind_keys.h"
#include "core/theme/theme_files.h"

namespace kae::app {

namespace {
// Both arrays run left, top, right, bottom. fields_ and theme::kIndentKeys are read with the same
// index, so the order of all four must agree.
const char* const kNames[4] = {"E_left", "E_top", "E_right", "E_bot"};
const char* const kCaptions[4] = {"Left", "Top", "Right", "Bottom"};
}  // namespace

// There is no parent widget, so Qt does not delete this window along with the blocked one.
// `blocked` may be null; nothing is disabled then.
IndentsWindow::IndentsWindow(PageServices services, QWidget* blocked)
    : QWidget(nullptr, Qt::Window), services_(std::move(services)), blocked_(blocked) {
    setObjectName(texts::kIndentsWindowName);
    setWindowTitle("Indents");
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        fields_[i] = new QLineEdit("0", this);
        fields_[i]->setObjectName(kNames[i]);
        auto* label = new QLabel(kCaptions[i], this);
        label->setBuddy(fields_[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(fields_[i], i, 1);
    }
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("b_ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("b_cancel");
    auto* row = new QHBoxLayout;
    row->addWidget(ok);
    row->addWidget(cancel);
    // Below the four field rows, across the label and field columns.
    grid->addLayout(row, 4, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &IndentsWindow::pressOk);
    connect(cancel, &QPushButton::clicked, this, &IndentsWindow::pressCancel);
}

// The stored text is shown as it is, with "0" for a missing key; it is turned into a number only
// when written.
void IndentsWindow::loadFrom(const ini::IniFile& file, std::string_view section) {
    for (int i = 0; i < 4; ++i) fields_[i]->setText(QString::fromStdString(file.readString(section, theme::kIndentKeys[i], "0")));
}

QString IndentsWindow::field(int index) const { return fields_[index]->text(); }

// Fields are converted and written one by one. If the third does not convert, the first two are
// already in `file`.
void IndentsWindow::writeKeys(ini::IniFile& file, std::string_view section) const {
    for (int i = 0; i < 4; ++i)
        file.writeInteger(section, theme::kIndentKeys[i], theme::integerFromField(fields_[i]->text().toStdString()));
}

// Section and file are taken from the editor state at the time of the press, not from what
// loadFrom() was given.
void IndentsWindow::pressOk() {
    const EditorState& s = services_.state;
    try {
        // Keys before a field that does not convert stay written, as in an apply.
        ini::JournalStepScope step("indents of " + s.currentSection + " in " + s.ownerFile + ".ini");
        ini::update(theme::objectFilePath(s.themePath, s.ownerFile),
                    [&](ini::IniFile& file) { writeKeys(file, s.currentSection); });
    } catch (const UserError& e) {
        services_.dialogs.showError(this, QString::fromStdString(e.what()));
        return;  // stays open
    }
    // Reached only after the write went through; a failed one returns above with the fields as
    // typed.
    services_.markDirty();
    hide();
}

// Writes nothing. What was typed stays in the fields until loadFrom() replaces it.
void IndentsWindow::pressCancel() { hide(); }

void IndentsWindow::showEvent(QShowEvent* event) {
    // The window is made by the page that shows it, so it takes the texts of
    // the interface language each time it opens.
    try {
        applyInterfaceTexts(services_.state, {this});
    } catch (const UserError&) {
        // An unreadable language file leaves the built-in captions; the main
        // window has said so at start.
    }
    if (blocked_) blocked_->setEnabled(false);
    QWidget::showEvent(event);
}

// Enabling here rather than in pressOk() and pressCancel() also covers closing by the title bar,
// which would otherwise leave the other window disabled.
void IndentsWindow::hideEvent(QHideEvent* event) {
    if (blocked_) blocked_->setEnabled(true);
    QWidget::hideEvent(event);
}

}  // namespace kae::app
