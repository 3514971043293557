// The pages in the window: the notebook is filled from the page registry,
// and the sub-editors one page opens on another (the default-button editor
// of the Form and List pages, the list-file editor of the List page) go
// through the pages' PropertyPage interface, never their classes.

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/main_window_pages.h"
#include "app/pages/page_registry.h"
#include "app/property_page.h"
#include "core/error.h"
#include "core/theme/menu_file.h"

namespace kae::app {

void registerPages(MainWindow& window) {
    for (PropertyPage* page : makePages(window.pageServices())) window.registerPage(page);
}

bool editDefaultButton(MainWindow& window, const QString& originPage, std::function<void()> reloadOrigin) {
    PropertyPage* buttonPage = window.page("Button");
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

bool editListFile(MainWindow& window, const std::string& listField, std::function<void()> reloadOrigin, int row) {
    PropertyPage* menu = window.page("menu");
    if (!menu) return false;
    if (!window.applyIfDirty()) return false;
    // The List object's target, as its page left it: the menu page keeps it.
    const EditorState& state = window.state();
    std::string fileName = theme::listFileName(state.themePath, listField, state.ownerFile, state.currentSection);
    QString origin = window.activePage();
    auto back = [&window, menu, origin, reloadOrigin = std::move(reloadOrigin)] {
        if (!window.applyIfDirty()) return;
        menu->leaveListMode();
        window.showPage(origin);
        if (reloadOrigin) reloadOrigin();
        window.setDirty(false);
    };
    window.showPage("menu");
    menu->setEnabled(true);
    try {
        menu->openListFile(fileName, std::move(back));
    } catch (const UserError& e) {
        menu->leaveListMode();
        window.showPage(origin);
        window.pageServices().dialogs.showError(&window, QString::fromStdString(e.what()));
        return false;
    }
    window.setDirty(false);
    menu->selectRow(row);
    return true;
}

}  // namespace kae::app
