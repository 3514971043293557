#pragma once
// The Html page: an HTML view or a Flash view on a desktop or form, with the
// file it shows.

#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"

class QCheckBox;
class QLineEdit;

namespace kae::app {

class PositionPanel;

class HtmlPage : public PropertyPage {
    Q_OBJECT
public:
    explicit HtmlPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

    bool isFlash() const { return flash_; }
    void chooseFile();  // "..." SpeedButton4

private:
    void buildLayout();
    std::vector<KeyBinding> keyTable();

    // The node's kind tells Flash from Html; the page writes its type code.
    bool flash_ = false;
    PositionPanel* position_ = nullptr;
    QLineEdit* fileName_ = nullptr;  // e_html
    QCheckBox* hideOnlyWithForm_ = nullptr;
};

}  // namespace kae::app
