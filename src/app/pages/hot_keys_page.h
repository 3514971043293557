#pragma once
// The hot-key page: the shell's global hot keys with their commands (the
// registry subkey HotKeys, written again as a whole on every apply) and the
// two switches of hot keys and WIN keys. A hot key is taken by the hot-key
// editor HotKey1, which opens over the selected cell of the HotKey column.

#include <vector>

#include "app/property_page.h"
#include "app/setting_binding.h"
#include "core/theme/hot_keys.h"

class QTableWidget;

namespace kae::app {

class HotKeysPage : public PropertyPage {
    Q_OBJECT
public:
    static constexpr int kHotKeyColumnWidth = 150;
    static constexpr int kCommandColumnWidth = 371;
    static constexpr int kRowPitch = 21;  // 20 pixels a row and a 1-pixel line

    explicit HotKeysPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    // Writes the whole subkey and both switches in one write of the settings,
    // then tells the shell to take the hot keys again (notification 7).
    void apply() override;

    // The rows as the grid holds them.
    std::vector<theme::HotKeyRow> rows() const;
    // The buttons, as a click on them runs them.
    void addRow();     // BitBtn4
    void deleteRow();  // BitBtn3

private:
    void buildLayout();
    void showRows(const std::vector<theme::HotKeyRow>& rows);

    SettingsBinder binder_;
    QTableWidget* grid_ = nullptr;  // hkgrid
};

}  // namespace kae::app
