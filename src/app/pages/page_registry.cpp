#include "app/pages/page_registry.h"

#include "app/main_window.h"

namespace kae::app {

void registerPages(MainWindow& window) {
    // One line a page: window.registerPage(new SomePage(window.pageServices()));
    (void)window;
}

}  // namespace kae::app
