#pragma once
// The registry's counterpart of page_binding.h: a page declares the values
// it shows as rows of a setting of theme/program_settings.h and the control
// that shows it, in the page's write order. One loader and one writer walk
// the rows.
//
// Controls are found by name under the page: a QLineEdit or a QComboBox
// holds text, a checkable button a boolean, a QSpinBox an integer, a
// QGroupBox of radio buttons (ids are the stored values) an integer, a
// ColourSwatch a colour.
//
// The pages' rule (AfterLoad, app/page_binding.h): a value that is stored
// and whose control still gives what it gave right after the load is not
// written again, so a value the control cannot show (a dragging mode 7, a
// delay of 9000, a colour with bits above the colour, a boolean stored as 5
// or as a string) stays as it is; an absent value is written with its default.

#include <QString>
#include <span>

#include "app/page_binding.h"
#include "core/theme/program_settings.h"

class QWidget;

namespace kae::ini {
class Registry;
}

namespace kae::app {

struct SettingBinding {
    const theme::Setting& setting;
    const char* control;
};

class SettingsBinder {
public:
    SettingsBinder(QWidget& page, std::span<const SettingBinding> rows) : page_(page), rows_(rows) {}

    // Reads every row into its control and remembers what each shows.
    void load(const ini::Registry& registry);
    // Writes the rows in order into the registry (the caller flushes).
    void write(ini::Registry& registry) const;

private:
    QWidget* control(const SettingBinding& row) const;
    QString controlValue(QWidget* control) const;

    QWidget& page_;
    std::span<const SettingBinding> rows_;
    AfterLoad afterLoad_;
};

}  // namespace kae::app
