/*
 * Creates the editor's property pages and hands each one to the main window. The window supplies
 * the services object every page is built with, so it must be able to give its pageServices before
 * this runs. No pointer is kept here: after registerPage the page is the window's concern.
 */
#include "app/pages/page_registry.h"

#include "app/main_window.h"
#include "app/pages/about_page.h"
#include "app/pages/button_page.h"
#include "app/pages/calendar_page.h"
#include "app/pages/clock_page.h"
#include "app/pages/form_page.h"
#include "app/pages/hot_keys_page.h"
#include "app/pages/aclock_page.h"
#include "app/pages/program_page.h"
#include "app/pages/sound_page.h"
#include "app/pages/taskbar_page.h"
#include "app/pages/picture_page.h"
#include "app/pages/plugin_page.h"
#include "app/pages/script_page.h"
#include "app/pages/text_block_page.h"
#include "app/pages/shape_page.h"
#include "app/pages/html_page.h"
#include "app/pages/list_page.h"
#include "app/pages/menu_page.h"
#include "app/pages/panel_page.h"
#include "app/pages/runbox_page.h"
#include "app/pages/themelist_page.h"
#include "app/pages/timer_page.h"

namespace kae::app {

// To add a page, include its header and add a line here; a page class that is only included is not
// created by this function. The pages are registered in the order of the lines. Calling this twice
// for one window would build a second set of pages, as nothing here checks for pages already
// registered. AnalogClockPage and ClockPage are separate classes, and each needs its own line.
void registerPages(MainWindow& window) {
    // One line a page: window.registerPage(new SomePage(window.pageServices()));
    window.registerPage(new ButtonPage(window.pageServices()));
    window.registerPage(new FormPage(window.pageServices()));
    window.registerPage(new TaskbarPage(window.pageServices()));
    window.registerPage(new PicturePage(window.pageServices()));
    window.registerPage(new TextBlockPage(window.pageServices()));
    window.registerPage(new CalendarPage(window.pageServices()));
    window.registerPage(new AnalogClockPage(window.pageServices()));
    window.registerPage(new ShapePage(window.pageServices()));
    window.registerPage(new MenuPage(window.pageServices()));
    window.registerPage(new ListPage(window.pageServices()));
    window.registerPage(new HtmlPage(window.pageServices()));
    window.registerPage(new RunboxPage(window.pageServices()));
    window.registerPage(new ThemeListPage(window.pageServices()));
    window.registerPage(new TimerPage(window.pageServices()));
    window.registerPage(new ProgramPage(window.pageServices()));
    window.registerPage(new SoundPage(window.pageServices()));
    window.registerPage(new HotKeysPage(window.pageServices()));
    window.registerPage(new ScriptPage(window.pageServices()));
    window.registerPage(new PluginPage(window.pageServices()));
    window.registerPage(new PanelPage(window.pageServices()));
    window.registerPage(new AboutPage(window.pageServices()));
    window.registerPage(new ClockPage(window.pageServices()));
}

}  // namespace kae::app
