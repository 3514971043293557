/*
 * Shows one row of controls for each entry of theme::soundSlots() and copies the chosen files into
 * the theme. A row, its buttons and its slot share one index, and field() finds the edit of a row
 * by the object name the slot gives. load() fills the fields from the theme and the check box from
 * the registry through binder_. It also sets the current element to "sounds", without which
 * apply() does nothing. Browsing only changes a field and the copy waits for apply(), while
 * deleteSound() acts on the theme at once and then reloads the page.
 */
#include "app/pages/sound_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/interface_texts_applier.h"
#include "app/sound_player.h"
#include "core/error.h"
#include "core/files/file_io.h"
#include "core/i18n/language.h"
#include "core/files/atomic_file.h"
#include "core/files/change_journal.h"
#include "core/ini/registry.h"
#include "core/theme/sounds.h"

namespace kae::app {

namespace {

const SettingBinding kSoundSettings[] = {
    {theme::setting::PlaySounds, "cb_play"},
};

// Caption and pattern are parted by a bar, which is not Qt's own filter form, so browse() passes
// this through qtFileFilter() first.
const char* const kSoundFilter = "WAV files (*.wav)|*.wav";

// The hint doubles as the accessible name, because texts such as "..." and "X" tell a screen
// reader nothing.
QToolButton* slotButton(QWidget* parent, const QString& name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
}

// The slot's caption without its colon, to name it in a message.
QString slotName(QWidget* page, const theme::SoundSlot& slot) {
    // The label is found through its buddy, so a message names the sound with the caption the page
    // shows at that moment. The slot's built-in caption serves only when no label has that edit as
    // its buddy.
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->buddy() && label->buddy()->objectName() == slot.edit) return label->text().remove(':').trimmed();
    return QString::fromLatin1(slot.caption).remove(':').trimmed();
}

}  // namespace

SoundPage::SoundPage(PageServices services, QWidget* parent)
    : PropertyPage("sound", std::move(services), parent), binder_(*this, kSoundSettings) {
    player_ = new SoundPlayer(this);
    buildLayout();
}

void SoundPage::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* group = new QGroupBox("Sounds", this);
    group->setObjectName("gb_sounds");
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(4);
    int row = 0;
    for (const theme::SoundSlot& slot : theme::soundSlots()) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(slot.edit);
        // textChanged also fires when code sets the text, so browse() needs no markDirty() of its
        // own.
        connect(edit, &QLineEdit::textChanged, this, [this] {
            markDirty();
        });
        auto* caption = new QLabel(slot.caption, group);
        caption->setBuddy(edit);
        const QString number = QString::fromLatin1(slot.number);
        // Rows are made in the order of soundSlots(), so the row number is the slot index: the
        // buttons of row 2 call browse(2), play(2) and deleteSound(2).
        const int index = row;
        QToolButton* browseButton = slotButton(group, "bs" + number, "...", "browse");
        QToolButton* playButton = slotButton(group, "ps" + number, QString::fromUtf8("\u25B6"), "play sound");
        QToolButton* deleteButton = slotButton(group, "ds" + number, "X", "delete sound");
        connect(browseButton, &QToolButton::clicked, this, [this, index] { browse(index); });
        connect(playButton, &QToolButton::clicked, this, [this, index] { play(index); });
        connect(deleteButton, &QToolButton::clicked, this, [this, index] { deleteSound(index); });
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(browseButton, row, 2);
        grid->addWidget(playButton, row, 3);
        grid->addWidget(deleteButton, row, 4);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    auto* playSounds = new QCheckBox("Play sounds", group);
    playSounds->setObjectName("cb_play");
    connect(playSounds, &QCheckBox::toggled, this, [this] {
        markDirty();
    });
    // After the loop, row equals the number of slots, so the check box lies below the last sound
    // and spans the five columns.
    grid->addWidget(playSounds, row, 0, 1, 5);
    outer->addWidget(group);
    outer->addStretch(1);
}

// The index is not checked here: callers must pass a valid position in theme::soundSlots().
QLineEdit* SoundPage::field(int slot) const {
    return findChild<QLineEdit*>(theme::soundSlots()[size_t(slot)].edit);
}

void SoundPage::load(const PageLoad&) {
    state().currentElement = "sounds";
    binder_.load(ini::Registry(ini::defaultRegistryPath()));
    for (size_t i = 0; i < theme::soundSlots().size(); ++i) {
        // A slot without a sound in the theme gets an empty field, which also clears what an
        // earlier load left there.
        std::optional<std::string> name = theme::themeSoundName(state().themePath, theme::soundSlots()[i]);
        field(int(i))->setText(name ? QString::fromStdString(*name) : QString());
    }
}

void SoundPage::apply() {
    if (state().currentElement != "sounds") return;  // nothing of this page is loaded
    const i18n::LanguageSource language = interfaceLanguageSource(state());
    // A No ends here, before a file is copied or a setting written.
    if (!dialogs().askYesNo(this, QString::fromStdString(i18n::messageText(language, 2)))) return;
    QStringList failed;
    for (size_t i = 0; i < theme::soundSlots().size(); ++i) {
        const theme::SoundSlot& slot = theme::soundSlots()[i];
        const std::string chosen = field(int(i))->text().toStdString();
        // No target means there is nothing to copy for this slot, and that is not counted as a
        // failure.
        std::optional<std::string> target = theme::soundCopyTarget(state().themePath, slot, chosen);
        if (!target) continue;
        // Each copy has its own catch, so a UserError in one slot does not keep the later ones
        // from being copied.
        try {
            formats::copyFileAtomically(chosen, *target);
        } catch (const UserError& e) {
            failed << QString("%1 (%2): %3").arg(slotName(this, slot), QString::fromLatin1(slot.file),
                                                  QString::fromStdString(e.what()));
        }
    }
    // The settings are written even when copies failed; the error is thrown only after the flush.
    ini::Registry registry(ini::defaultRegistryPath());
    binder_.write(registry);
    registry.flush();
    if (!failed.isEmpty())
        throw FileError(QString("These sounds could not be copied into the theme; the others were:\n%1")
                            .arg(failed.join("\n"))
                            .toStdString());
}

void SoundPage::browse(int slot) {
    QString chosen = dialogs().chooseOpenFile(this, "Open", QString::fromStdString(state().themePath),
                                              qtFileFilter(kSoundFilter));
    if (!chosen.isEmpty()) field(slot)->setText(chosen);
}

void SoundPage::play(int slot) {
    if (std::optional<std::string> path = theme::soundFileToPlay(state().themePath, field(slot)->text().toStdString()))
        player_->play(QString::fromStdString(*path));
}

void SoundPage::deleteSound(int slot) {
    const QString name = field(slot)->text();
    std::optional<std::string> path = theme::soundFileToDelete(state().themePath, name.toStdString());
    if (!path) return;
    const i18n::LanguageSource language = interfaceLanguageSource(state());
    // Only the name, the closing quote and the question mark are added here, so the text of
    // message 3 has to bring the opening quote.
    if (!dialogs().askYesNo(this, QString::fromStdString(i18n::messageText(language, 3)) + name + "\" ?")) return;
    try {
        // The step must stay in scope until removeFile() has run, so that the deletion falls
        // within it.
        ini::JournalStepScope step("deletion of the sound " + name.toStdString());
        ini::removeFile(*path);
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
        return;
    }
    // The page shows the theme's sounds again; loading it is no edit.
    FillGuard guard(*this);
    // An empty PageLoad is enough because load() does not read its node. It refills every slot,
    // not just the deleted one.
    loadNode(PageLoad{});
}

}  // namespace kae::app
