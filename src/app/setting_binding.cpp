/*
 * Fills a page's controls from the registry and writes the changed ones back. load() puts the
 * stored text into each row's control, then reads the control again through controlValue() and
 * leaves that text with afterLoad_. write() reads the controls the same way, so an untouched
 * control must give the same text both times.
 */
#include "app/setting_binding.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <stdexcept>

#include "app/widgets/colour_swatch.h"
#include "core/ini/registry.h"
#include "core/theme/command_line.h"
#include "core/theme/page_values.h"

namespace kae::app {

namespace {

QButtonGroup* radioGroupOf(QWidget* w) {
    auto* box = qobject_cast<QGroupBox*>(w);
    return box ? box->findChild<QButtonGroup*>() : nullptr;
}

int numberOf(const std::string& text) { return theme::parseFieldInteger(text).value_or(0); }  // as theme/program_settings reads them

}  // namespace

QWidget* SettingsBinder::control(const SettingBinding& row) const {
    auto* w = page_.findChild<QWidget*>(QString::fromLatin1(row.control));
    // A table naming a control the page lacks is a programming error.
    if (!w) throw std::logic_error(std::string("page has no control ") + row.control);
    return w;
}

QString SettingsBinder::controlValue(QWidget* w) const {
    // Signed, so a colour with its top bit set comes out negative: 0xFFFFFFFF gives "-1", which
    // load() casts back to the same bits.
    if (auto* swatch = qobject_cast<ColourSwatch*>(w)) return QString::number(int32_t(swatch->storedValue()));
    // With no button checked the id is -1 and the text empty, which write() does not store for a
    // number.
    if (QButtonGroup* group = radioGroupOf(w))
        return group->checkedId() >= 0 ? QString::number(group->checkedId()) : QString();
    if (auto* spin = qobject_cast<QSpinBox*>(w)) return QString::number(spin->value());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(w)) return box->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->isChecked() ? "1" : "0";
    throw std::logic_error("control holds no setting: " + w->objectName().toStdString());
}

void SettingsBinder::load(const ini::Registry& registry) {
    afterLoad_.clear();
    for (const SettingBinding& row : rows_) {
        QWidget* w = control(row);
        const std::string stored = theme::readSettingAsText(registry, row.setting);
        const QString text = QString::fromStdString(stored);
        if (auto* swatch = qobject_cast<ColourSwatch*>(w)) {
            swatch->setColour(uint32_t(numberOf(stored)));
        } else if (QButtonGroup* group = radioGroupOf(w)) {
            // A value no item stands for checks none.
            group->setExclusive(false);
            // An exclusive group refuses to uncheck its checked button, so exclusivity is off
            // while all are cleared.
            for (QAbstractButton* b : group->buttons()) b->setChecked(false);
            group->setExclusive(true);
            if (QAbstractButton* b = group->button(numberOf(stored))) b->setChecked(true);
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            spin->setValue(numberOf(stored));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(text);
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            // A stored text that no item is (a language without its file) is shown as an item of its own.
            if (box->findText(text) < 0) box->addItem(text);
            box->setCurrentIndex(box->findText(text));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->setChecked(numberOf(stored) != 0);
        } else {
            throw std::logic_error("control holds no setting: " + w->objectName().toStdString());
        }
        // An absent value is recorded as such, not with the text read for it, so write() can tell
        // it from a stored one.
        afterLoad_.record(std::string(row.setting.name), registry.hasValue(row.setting.name) ? std::optional(stored) : std::nullopt);
        // The mark to compare with is what the control gives after the fill, not the stored text:
        // a spin box with maximum 5000 turns 9000 into 5000, and write() then finds 5000 unchanged
        // and leaves 9000 stored.
        afterLoad_.settle(std::string(row.setting.name), controlValue(w).toStdString());
    }
}

void SettingsBinder::write(ini::Registry& registry) const {
    for (const SettingBinding& row : rows_) {
        const QString value = controlValue(control(row));
        if (afterLoad_.unchanged(std::string(row.setting.name), value.toStdString())) continue;  // unchanged: as stored
        // For a Text setting the empty text is a real value and goes on to be written.
        if (value.isEmpty() && row.setting.type != theme::SettingType::Text) continue;  // nothing chosen
        theme::writeSetting(registry, row.setting, value.toStdString());
    }
}

}  // namespace kae::app
