#pragma once
// The panel page: theme-wide behaviour kept in section "theme" of
// desktop0.ini (the theme's place among windows, whether it can be dragged,
// the commands run when it starts and closes, the reserved work area) and
// the visibility of the system elements, kept in their own sections.

#include <optional>
#include <string>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "core/theme/work_area.h"

class QComboBox;

namespace kae::app {

class PanelPage : public PropertyPage {
    Q_OBJECT
public:
    explicit PanelPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

    // Whether a visibility box, a work-area field or "Use Screen Workarea"
    // changed since the page was loaded or last applied.
    bool workAreaChanged() const { return workAreaChanged_; }

    // A key of the page in write order, with the section that holds it.
    struct Row {
        const char* section;
        KeyBinding binding;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    std::vector<Row> keyTable();

    theme::WorkAreaStrips defaults_;  // the strips of the screen, for a theme without them
    bool workAreaChanged_ = false;
    QComboBox* position_ = nullptr;  // cb_themepos
};

}  // namespace kae::app
