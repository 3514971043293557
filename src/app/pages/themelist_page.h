#pragma once
// The themelist page: a theme list, a grid of theme thumbnails from a folder.

#include <optional>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"

class QComboBox;
class QLineEdit;

namespace kae::app {

class PositionPanel;

class ThemeListPage : public PropertyPage {
    Q_OBJECT
public:
    explicit ThemeListPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

    void chooseFolder();  // "..." b_tl

private:
    void buildLayout();
    std::vector<KeyBinding> keyTable();

    PositionPanel* position_ = nullptr;
    QLineEdit* path_ = nullptr;    // e_tl
    QComboBox* scale_ = nullptr;   // ComboBox3
};

}  // namespace kae::app
