#include "app/pages/page_registry.h"

#include "app/main_window.h"
#include "app/pages/button_page.h"
#include "app/pages/form_page.h"
#include "app/pages/html_page.h"
#include "app/pages/list_page.h"
#include "app/pages/menu_page.h"
#include "app/pages/runbox_page.h"
#include "app/pages/themelist_page.h"
#include "app/pages/timer_page.h"

namespace kae::app {

void registerPages(MainWindow& window) {
    // One line a page: window.registerPage(new SomePage(window.pageServices()));
    window.registerPage(new ButtonPage(window.pageServices()));
    window.registerPage(new FormPage(window.pageServices()));
    window.registerPage(new MenuPage(window.pageServices()));
    window.registerPage(new ListPage(window.pageServices()));
    window.registerPage(new HtmlPage(window.pageServices()));
    window.registerPage(new RunboxPage(window.pageServices()));
    window.registerPage(new ThemeListPage(window.pageServices()));
    window.registerPage(new TimerPage(window.pageServices()));
}

}  // namespace kae::app
