/*
 * Creates the editor's property pages. makePages builds one object of each page class from the
 * same services and hands them back together as base class pointers, so its caller needs no page
 * header.
 */
#include "app/pages/page_registry.h"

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

// The pages come back in the order listed, as plain pointers made without a parent, so the caller
// has to give them an owner. A new page class needs its header above and an entry here; without
// the entry the page is not made.
std::vector<PropertyPage*> makePages(const PageServices& services) {
    return {
        new ButtonPage(services),
        new FormPage(services),
        new TaskbarPage(services),
        new PicturePage(services),
        new TextBlockPage(services),
        new CalendarPage(services),
        new AnalogClockPage(services),
        new ShapePage(services),
        new MenuPage(services),
        new ListPage(services),
        new HtmlPage(services),
        new RunboxPage(services),
        new ThemeListPage(services),
        new TimerPage(services),
        new ProgramPage(services),
        new SoundPage(services),
        new HotKeysPage(services),
        new ScriptPage(services),
        new PluginPage(services),
        new PanelPage(services),
        new AboutPage(services),
        new ClockPage(services),
    };
}

}  // namespace kae::app
