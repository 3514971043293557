// "Edit..." of the Form and List pages: the Button page as the editor of the
// default button a form, desktop or list keeps in its own section.

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/pages/button_page.h"
#include "core/error.h"

namespace kae::app {

namespace {


}  // namespace

bool editDefaultButton(MainWindow& window, const QString& originPage, std::function<void()> reloadOrigin) {
    auto* buttonPage = qobject_cast<ButtonPage*>(window.page("Button"));
    if (!buttonPage) return false;
    if (!window.applyIfDirty()) return false;
    // The origin's target, taken now: the Button page's loader keeps it.
    EditorState& state = window.state();
    std::string ownerFile = state.ownerFile, section = state.currentSection;
    auto back = [&window, originPage, reloadOrigin = std::move(reloadOrigin)] {
        if (!window.applyIfDirty()) return;
        window.showPage(originPage);
        if (reloadOrigin) reloadOrigin();
        window.setDirty(false);
    };
    window.showPage("Button");
    buttonPage->openDefaultButtonEditor(originPage, std::move(back), ownerFile, section);
    return true;
}

}  // namespace kae::app
