#include "app/interface_texts_table.h"

namespace kae::app::texts {

namespace {

// The text becomes the control's own caption; setCaption chooses the Qt call, so a row can name
// actions, menus, buttons, labels or group boxes alike. `controls` is split at spaces:
// "cb_taskbar_ontop cb_clock_ontop" is two names, and both get the text of key "aot". Index,
// window, layout and suffix are not given here and keep the defaults of TextRow; in(), when() and
// followedBy() set the last three on a finished row. Keep the order inside the braces: section,
// key and fallback are all const char*, so swapping two of them would still compile and look up
// the wrong text.
constexpr TextRow caption(const char* section, const char* key, const char* fallback, const char* controls) {
    return {section, key, fallback, Sets::Caption, controls};
}
// `controls` names the fields, not the labels. setBuddyLabels writes the text on each label whose
// buddy is one of them, so such labels need no object name, but the window must have called
// setBuddy. For example "E_path e_tl" puts "Path:" beside two fields with one row. A field that is
// nobody's buddy is passed over without an error, which is the first thing to check when a label
// stays untranslated. Where an object carries the text itself, as label36 does, the row is written
// with caption() instead. The colon belongs to the text, in the default as in the language file.
constexpr TextRow label(const char* section, const char* key, const char* fallback, const char* controls) {
    return {section, key, fallback, Sets::Label, controls};
}
// Sets the tool tip, which does not disturb the other rows of the same control: b_font_t has the
// label "Font :" beside it and the hint "Change Font" on it. For a button without text, setToolTip
// also uses the hint as the accessible name. It looks at the button's text when the row is
// applied, so a caption row for the same button belongs above its hint row. A hint may share its
// key with a caption elsewhere: pm1 to pm6 take keys bw4 to bw9, the same texts as menu items m4
// to m9, so a translation changes both places.
constexpr TextRow hint(const char* section, const char* key, const char* fallback, const char* controls) {
    return {section, key, fallback, Sets::ToolTip, controls};
}
// `index` counts from 0, and setItem decides what it counts: entries of a combo box, tabs, column
// headers, menu actions without the separators, or the radio buttons of a group box. It applies to
// each name in `controls`, so "cb_calm cb_caly" with index 1 sets "Next" in both lists. Rows need
// not cover a whole control: rg_dragging has rows for 1 and 2 only, and its item 0 keeps the text
// the window gave it. These rows rename items that exist and never add one; an index past the end
// is ignored. Reordering items in a window means changing the numbers here.
constexpr TextRow item(const char* section, const char* key, const char* fallback, const char* controls, int index) {
    return {section, key, fallback, Sets::Item, controls, index};
}
// `pageWidget` is the object name of the page inside the tab widget, not of the tab widget.
// setTabOf climbs from the page to the nearest QTabWidget and asks it for the page's index, so
// tabs can be moved or inserted without changing the row. That is the difference from item(),
// which is tied to a position: the keys ts1 to ts3 are used both ways, here for the pages TS1 to
// TS3 and with indexes 0 to 2 for PC_T. The page must be a direct page of that tab widget; for a
// widget placed deeper inside a page, no tab is renamed.
constexpr TextRow tab(const char* section, const char* key, const char* fallback, const char* pageWidget) {
    return {section, key, fallback, Sets::Tab, pageWidget};
}
// The target is the window itself, so `controls` is empty and applyRow sets the title before it
// would split the names. The window is a parameter here, not left to a later in(), because a title
// row means nothing without it. TextRow is spelled out since in() is called on the row at once. A
// suffix still works: the preview window's row gives "Picture" followed by " Preview", so its
// title is "Picture Preview" by default, and a translation replaces only the first word. No title
// row names Window::Main, so the main window's title is not set by this function's rows.
constexpr TextRow title(const char* section, const char* key, const char* fallback, Window window) {
    return TextRow{section, key, fallback, Sets::WindowTitle, ""}.in(window);
}
// The null section is the mark of a text that is not translated: applyRow tests that pointer and
// then takes the fallback as it stands, without asking the language file. It must be nullptr and
// not an empty string, which would send the row to the lookup. The key is null as well, and is not
// read in that case. "Canvas" on b_canvas and "Ok" on b_close are such texts, the same in each
// language. The row is otherwise an ordinary caption: several names, when() and followedBy() work
// as usual, and "Ok" is in fact limited to the compact layout.
constexpr TextRow fixedCaption(const char* text, const char* controls) {
    return {nullptr, nullptr, text, Sets::Caption, controls};
}

constexpr TextRow kRows[] = {
    // The buttons under the notebook. The compact layout is the editor opened
    // for one object: its Close button confirms and Restore cancels.
    caption("buttons", "close", "Close", "b_close").when(Layout::Full),
    fixedCaption("Ok", "b_close").when(Layout::Compact),
    caption("buttons", "restore", "Restore", "b_restore").when(Layout::Full),
    caption("buttons", "cancel", "Cancel", "b_restore").when(Layout::Compact),
    caption("buttons", "redraw", "Redraw", "b_redraw"),
    caption("buttons", "new", "New object", "om_new"),
    hint("buttons", "new", "New object", "b_new"),
    fixedCaption("Canvas", "b_canvas"),

    // The context menu of the object tree.
    caption("menu", "up1", "Up", "om_up"),
    caption("menu", "down1", "Down", "om_down"),
    caption("menu", "up2", "Bring to front", "om_front"),
    caption("menu", "down2", "Send to back", "om_back"),
    caption("menu", "rename", "Rename", "om_rename"),
    caption("menu", "delete", "Delete", "om_delete"),
    caption("menu", "menu13", "Copy", "om_copy"),
    caption("menu", "menu15", "Paste", "om_paste"),

    // The New menu; the context menu's New sub-menu shows the same items.
    caption("objects", "button", "Button", "n_button"),
    caption("objects", "textbutton", "Text Button", "n_textbutton"),
    caption("objects", "picture", "Picture", "n_picture"),
    caption("objects", "shape", "Shape", "n_shape"),
    caption("objects", "text", "Text Block", "n_text"),
    caption("objects", "html", "Html", "n_html"),
    caption("objects", "inputbox", "Input Box", "n_inputbox"),
    caption("objects", "themelist", "Theme List", "n_themelist"),
    caption("objects", "list", "List", "n_list"),
    caption("objects", "calendar", "Calendar", "n_calendar"),
    caption("objects", "desktop", "Desktop", "n_desktop"),
    caption("objects", "form", "Form", "n_form"),
    caption("objects", "clock", "Analog Clock", "n_aclock"),
    caption("objects", "timer", "Timer", "n_timer"),
    caption("objects", "menu", "Custom Menu", "n_menu"),
    caption("objects", "script", "Script", "n_script"),
    caption("objects", "plugin", "Plugin", "n_plugin"),

    // The position panel and the Indents window.
    hint("buttons", "fw", "Full width", "bf10000"),
    hint("buttons", "fh", "Full height", "bf100000"),
    label("labels", "align", "Align:", "bf1"),
    caption("buttons", "indents", "Indents", "b_indents"),
    title("buttons", "indents", "Indents", Window::Indents),
    label("labels", "left", "Left", "E_left").in(Window::Indents),
    label("labels", "top", "Top", "E_top").in(Window::Indents),
    label("labels", "right", "Right", "E_right").in(Window::Indents),
    label("labels", "bottom", "Bottom", "E_bot").in(Window::Indents),
    caption("buttons", "cancel", "Cancel", "b_cancel").in(Window::Indents),

    // Labels shared by several pages.
    caption("labels", "locked", "Locked", "cb_lock"),
    label("labels", "width", "Width:", "E_width e_width_task e_calw ea_width"),
    label("labels", "height", "Height:", "E_height e_height_task e_calh"),
    label("labels", "path", "Path:", "E_path e_tl"),
    label("labels", "icon", "Icon:", "E_icon"),
    label("labels", "command", "Command:", "ComboBox1 e_timer cb_list"),
    label("labels", "font", "Font :", "b_font_t b_font_r b_fontb b_font_task"),
    label("labels", "color", "Color:", "P_color_s p_mc1 p_mc2 b_fcolor_b b_fcolor_t"),
    label("labels", "filename", "Filename:", "e_text e_html"),
    label("labels", "wallpaper", "Wallpaper:", "e_form e_shape"),
    label("labels", "autostart", "Autostart :", "ea_form e_syspad"),
    label("labels", "defbutton", "Default button", "cb3 cblist"),
    caption("labels", "edit", "Edit...", "Button2 beditlist b_listedit"),
    caption("labels", "disable", "Disable editing", "lockedtext cblistlock"),

    // Button page: the state tabs and the four command events.
    label("labels", "text", "Text:", "E_hint"),
    label("labels", "hint", "Hint:", "E_hint2"),
    tab("labels", "ts1", "Normal", "TS1"),
    tab("labels", "ts2", "Highlight", "TS2"),
    tab("labels", "ts3", "Click", "TS3"),
    caption("labels", "mcommand", "Main Command (On Mouse Click)", "Main11"),
    caption("labels", "onme", "On Mouse Enter", "Main21"),
    caption("labels", "onml", "On Mouse Leave", "Main31"),
    caption("labels", "onrc", "On Right Click", "Main41"),
    label("labels", "opacity", "Opacity", "TrackBar3"),
    hint("buttons", "cfont", "Change Font", "b_fontb b_font_task b_font_t"),
    hint("buttons", "bfile", "Browse", "b_icon b_browse_pic b_text_b"),

    // Form and desktop page.
    label("labels", "grid", "Grid size:", "E_grid"),
    label("labels", "autoclose", "Close script:", "ea_form2"),
    hint("labels", "bcgcol", "Background color", "P_color_f"),
    label("labels", "bcgcol", "Background color", "P_color_f"),
    caption("labels", "caching", "Caching", "cb_cash"),
    caption("labels", "aso", "Desktop Panel Options", "b_aso"),
    caption("labels", "closem", "Close method", "rg_form"),
    item("labels", "closem1", "Autohide", "rg_form", 0),
    item("labels", "closem2", "Close by click outside", "rg_form", 1),
    item("labels", "closem3", "Close only by command", "rg_form", 2),
    label("labels", "effect", "Effect (open):", "cb_effect"),
    label("labels", "effect2", "Effect (close):", "cb_effect2"),
    // The wallpaper menu: styles and effects; the picture page's effect
    // toggles show the effect captions as hints.
    caption("buttons", "bw1", "Centered", "m1"),
    caption("buttons", "bw2", "Tiled", "m2"),
    caption("buttons", "bw3", "Stretched", "m3"),
    caption("buttons", "bw4", "Flip Horizontally", "m4"),
    caption("buttons", "bw5", "Flip Vertically", "m5"),
    caption("buttons", "bw6", "Mirror Left", "m6"),
    caption("buttons", "bw7", "Mirror Right", "m7"),
    caption("buttons", "bw8", "Mirror Top", "m8"),
    caption("buttons", "bw9", "Mirror Bottom", "m9"),
    caption("buttons", "bw10", "Fit by Width (Arrange to Top)", "m10"),
    caption("buttons", "bw11", "Fit by Width (Arrange to Center)", "m11"),
    caption("buttons", "bw12", "Fit by Width (Arrange to Bottom)", "m12"),
    caption("buttons", "bw13", "Fit by Height (Arrange to Left)", "m13"),
    caption("buttons", "bw14", "Fit by Height (Arrange to Center)", "m14"),
    caption("buttons", "bw15", "Fit by Height (Arrange to Right)", "m15"),
    hint("buttons", "bw4", "Flip Horizontally", "pm1"),
    hint("buttons", "bw5", "Flip Vertically", "pm2"),
    hint("buttons", "bw6", "Mirror Left", "pm3"),
    hint("buttons", "bw7", "Mirror Right", "pm4"),
    hint("buttons", "bw8", "Mirror Top", "pm5"),
    hint("buttons", "bw9", "Mirror Bottom", "pm6"),

    // Picture page: its opacity group (the effect toggles' hints are above).
    caption("labels", "opacity", "Opacity", "gb_opacity"),

    // Shape and text block pages.
    label("labels", "bcol", "Border Color:", "p_color_sb p_color_sb2 Panel28"),
    label("labels", "bwidth", "Border width:", "e_shape_border"),
    caption("labels", "transparent", "Transparent", "cb_shape"),
    label("labels", "opacity", "Opacity", "TrackBar2"),
    hint("buttons", "bfile", "Browse", "b_browse_sh"),
    label("labels", "bcgcol", "Background color", "P_color_t p_color_r"),
    label("labels", "shcol", "Shadow color", "p_color_ts p_fcolor"),

    // Html, input box, list, theme list and timer pages.
    caption("labels", "hidehtml", "Hide only with parent form", "cb_hideonlywithform"),
    label("labels", "for", "for:", "ComboBox2"),
    label("labels", "psw1", "Password:", "e_psw1"),
    label("labels", "psw2", "Confirm Password:", "e_psw2"),
    label("labels", "psw3", "Executable Command:", "e_runbox"),
    caption("labels", "loadlistfrom", "Load List from: ", "RadioGroup1"),
    item("labels", "folder", "Folder:", "RadioGroup1", 0),
    item("labels", "file", "File:", "RadioGroup1", 1),
    caption("labels", "fo0", "Folder options", "rg1"),
    item("labels", "fo1", "Open folder in the new window", "rg1", 0),
    item("labels", "fo2", "Open folder in the same window", "rg1", 1),
    item("labels", "fo3", "Open folder as menu", "rg1", 2),
    caption("labels", "savepos", "Save first item position", "cb_savepos"),
    label("labels", "sorting", "Sorting:", "b_lsort1 b_lsort2"),
    label("labels", "rows", "Rows:", "e_tl_r"),
    label("labels", "columns", "Collumns:", "e_tl_c"),
    label("labels", "scale", "Scale:", "ComboBox3"),
    label("labels", "int", "Interval (seconds):", "e_interval"),
    caption("labels", "enb", "Enabled", "cb_timer"),
    label("labels", "color", "Color:", "b_fcolor_r"),
    hint("labels", "bcgcol", "Background color", "p_color_r"),
    label("labels", "bcol", "Border Color:", "p_tl_1"),
    hint("buttons", "cfont", "Change Font", "b_font_r"),
    hint("buttons", "bfile", "Browse", "blist b_tl SpeedButton4"),
    // The item grid of menu and list files.
    tab("labels", "items", "Items", "ts_items"),
    caption("labels", "icn", "Icon", "p_mhead0"),
    caption("labels", "caption", "Caption", "p_mhead1"),
    caption("labels", "comstring", "   Command string", "p_mhead2"),
    hint("menu", "up1", "Up", "menu_up"),
    hint("menu", "down1", "Down", "menu_down"),
    caption("menu", "delete", "Delete", "menu_del"),
    caption("buttons", "save", "Save", "BitBtn5"),
    tab("labels", "appearance", "Appearance", "ts_appearance"),
    // The picture commands of the pages, as the picture preview window's.
    caption("menu", "delete", "Delete", "b_del b_del_m b_del_tb BitBtn3"),
    caption("menu", "menu13", "Copy", "b_copy b_copy_m b_copy_tb"),
    caption("menu", "menu15", "Paste", "b_paste b_paste_m b_paste_tb"),
    // The special folders of the list source menu.
    caption("labels", "f52", "Folder ...", "f52"),
    caption("labels", "f1", "Control Panel", "f1"),
    caption("labels", "f2", "My Documents", "f2"),
    caption("labels", "f3", "Quick Launch", "f3"),
    caption("labels", "f4", "My Pictures", "f4"),
    caption("labels", "f5", "My Music", "f5"),
    caption("labels", "f6", "My Video", "f6"),
    caption("labels", "f7", "Desktop", "f7"),
    caption("labels", "f8", "Programs", "f8"),
    caption("labels", "f9", "Recycle Bin", "f9"),
    caption("labels", "f10", "Fonts", "f10"),
    caption("labels", "f11", "Varnisk Folder", "f11"),
    caption("labels", "f12", "Theme Folder", "f12"),
    caption("labels", "f13", "Drives", "f13"),
    caption("labels", "f14", "Drives (w/o Floppies)", "f14"),
    caption("labels", "f15", "Connections", "f15"),
    caption("labels", "f16", "Recent Documents", "f16"),
    caption("labels", "f17", "Recent Programs", "f17"),
    caption("labels", "f18", "Recent Folders", "f18"),
    caption("labels", "f19", "Themes", "f19"),
    caption("labels", "f20", "Tasks", "f20"),
    caption("labels", "f53", "Winamp Playlist", "f53"),

    // Calendar page: the month and year choices.
    caption("labels", "caption", "Caption", "label54"),
    item("labels", "current", "Current", "cb_calm cb_caly", 0),
    item("labels", "next", "Next", "cb_calm cb_caly", 1),
    item("labels", "prev", "Previous", "cb_calm cb_caly", 2),
    // Calendar page: its panels, show flags and fields.
    caption("labels", "settings", "Settings", "b_calsettings"),
    caption("labels", "f44", "Colors", "b_calcolors"),
    caption("labels", "days", "Days", "label36"),
    caption("labels", "today", "Today", "label37"),
    caption("labels", "dofw", "Days of the Week", "label43"),
    caption("labels", "grd", "Grid", "label45"),
    caption("labels", "select", "Selected", "cb_calsel"),
    caption("labels", "event", "Events", "cb_caleve"),
    caption("labels", "uxy", "Use X,Y coordinates", "cb_calcap"),
    caption("labels", "crect", "Calendar rectangle", "gb_calrect"),
    label("labels", "fdofw", "First day of week", "cb_cald"),
    label("labels", "month", "Month", "cb_calm"),
    label("labels", "year", "Year", "cb_caly"),
    label("labels", "atb", "Associated Text Block", "e_caltext"),
    label("labels", "opacity", "Opacity", "TrackBar4"),
    label("labels", "days", "Days", "b_font_cal1"),
    label("labels", "dofw", "Days of the Week", "b_font_cal2"),
    label("labels", "caption", "Caption", "b_font_cal3"),
    caption("plugins", "lvdm1", "Style", "rg_calstyle"),
    item("plugins", "lvdm5", "Classic", "rg_calstyle", 0),
    item("plugins", "lvdm3", "Horizontal line", "rg_calstyle", 1),
    item("plugins", "lvdm4", "Vertical line", "rg_calstyle", 2),

    // Taskbar and system tray page; its five element pictures.
    item("labels", "ts1", "Normal", "PC_T", 0),
    item("labels", "ts2", "Highlight", "PC_T", 1),
    item("labels", "ts3", "Click", "PC_T", 2),
    item("labels", "ts4", "First", "PC_T", 3),
    item("labels", "ts5", "Last", "PC_T", 4),
    caption("labels", "elem", "Elements", "gb_elements"),
    label("labels", "isize", "IconSize", "e_iconsize_task"),
    label("labels", "ioffx", "Icon Offset X", "e_offset_task"),
    label("labels", "ioffy", "Icon Offset Y", "e_offset_task_y"),
    label("labels", "numel", "Number of elements", "e_number_task"),
    label("labels", "fcol1", "Font Color 1:", "pcoltb1"),
    label("labels", "fcol2", "Font color 2:", "pcoltb2"),
    caption("labels", "showt", "Show Text", "cb_stxt"),
    caption("labels", "showh", "Show Hint", "cb_shnt"),
    caption("labels", "tskor", "Orientation", "taskorient"),
    item("labels", "orient1", "Horizontal", "taskorient", 0),
    item("labels", "orient2", "Vertical", "taskorient", 1),
    caption("labels", "rdir", "Resize Direction", "taskresize"),
    item("labels", "rdir1", "Left to Right", "taskresize", 0),
    item("labels", "rdir2", "Right to Left", "taskresize", 1),
    item("labels", "rdir3", "From Center", "taskresize", 2),
    caption("labels", "aot", "Always on top", "cb_taskbar_ontop cb_clock_ontop"),
    caption("labels", "scaledt", "Scaled Taskbar", "cb_scaled"),
    hint("labels", "color", "Color:", "b_color_task b_color_task2 b_color_task3"),

    // Digital clock and panel pages.
    label("labels", "clockf", "Clock Format:", "cb_clock"),
    caption("labels", "shwcl", "Show Clock", "cb_showclock"),
    label("labels", "tz", "Time Zone:", "cb_globaltimezone"),
    item("labels", "local", "Local", "cb_globaltimezone cb_timezone", 0),
    label("labels", "hour", "Hour:", "e_gclockh"),
    label("labels", "minute", "Minute:", "e_gclockm"),
    label("labels", "font", "Font :", "bf_syspad"),
    hint("buttons", "cfont", "Change Font", "bf_syspad"),
    label("labels", "command", "Command:", "e_gclockscript"),
    caption("menu", "delete", "Delete", "b_delc"),
    caption("menu", "menu13", "Copy", "b_copy_cl"),
    caption("menu", "menu15", "Paste", "b_paste_cl"),
    label("labels", "position", "Position :", "cb_themepos"),
    item("labels", "pos0", "Normal", "cb_themepos", 0),
    item("labels", "pos1", "Theme Always on Back", "cb_themepos", 1),
    item("labels", "pos2", "Theme Always on Top", "cb_themepos", 2),
    label("labels", "top", "Top:", "e_top_wa"),
    label("labels", "left", "Left:", "e_left_wa"),
    label("labels", "right", "Right:", "e_width_wa"),
    label("labels", "bottom", "Bottom:", "e_height_wa"),
    caption("labels", "sse", "Show system elements:", "gb_sse"),
    caption("labels", "ttb", "Varnisk Taskbar", "cbox1"),
    caption("labels", "tst", "Varnisk System Tray  (only for shell mode)", "CBox2"),
    caption("labels", "tcl", "Varnisk Clock", "CBox5"),
    caption("labels", "wtb", "Windows Taskbar (only for application mode)", "CBox3"),
    caption("labels", "wa", "Work area", "gb_wa"),
    caption("labels", "usw", "Use Screen Workarea", "cb_wa"),
    caption("labels", "locktheme", "Disable dragging and \"Edit\" menu", "cb_locktheme"),
    label("labels", "closetheme", "Close:", "ef_syspad"),

    // About-theme page.
    label("labels", "tname", "Theme  name:", "Edit1"),
    label("labels", "author", "Author:", "Edit2"),
    label("labels", "email", "E-mail:", "Edit3"),
    label("labels", "homepage", "Homepage:", "Edit4"),
    label("labels", "descr", "Description:", "Memo3"),

    // Program, hot-key and main-menu pages.
    label("labels", "thm", "Default theme:", "e_theme"),
    label("labels", "cthm", "Current Theme:", "e_current"),
    label("labels", "lang", "Language:", "cb_lang"),
    caption("labels", "drg", "Dragging of objects", "rg_dragging"),
    item("labels", "lft", "Left", "rg_dragging", 1),
    item("labels", "lftct", "Ctrl+Left", "rg_dragging", 2),
    caption("labels", "dd", "Drag and Drop files", "rg_dd"),
    item("labels", "enable", "Yes", "rg_dd", 1),
    caption("labels", "mp", "Mouse pointer", "rg_mp"),
    item("labels", "hand", "Hand", "rg_mp", 0),
    item("labels", "arrow", "Arrow", "rg_mp", 1),
    caption("labels", "csr", "Automatic control of screen resolution", "cb_rescontrol"),
    caption("labels", "trayicon", "Show Varnisk icon", "cb_trayicon"),
    caption("labels", "langicon", "Show Language Icon", "cb_langicon"),
    caption("labels", "conicon", "Show Connection icon", "cb_conicon"),
    caption("labels", "recfiles", "Scan recent files", "cb_recfiles"),
    caption("labels", "usestartup", "Start Windows Autostart applications (Shell Mode only)", "cb_startup"),
    caption("messages", "mess38", "Show \"Newer Theme Version\" warning", "cb_newthemever"),
    label("labels", "mbdelay", "Button click delay (ms):", "UpDown8"),
    label("labels", "ppcolor", "Preview color:", "p_preview"),
    // Sound page.
    caption("objects", "sound", "Sounds", "gb_sounds"),
    label("labels", "sound1", "Start:", "es1"),
    label("labels", "sound2", "Mouse click:", "es2"),
    label("labels", "sound3", "Mouse over:", "es3"),
    label("labels", "sound4", "Go to form :", "es4"),
    label("labels", "sound5", "Menu:", "es6"),
    caption("labels", "soundp", "Play sounds", "cb_play"),
    // Hot-key page.
    caption("labels", "hotkey", "Hot Keys", "gb_hotkeys"),
    caption("labels", "ehotkey", "Enable HotKeys", "cb_hotkeys"),
    caption("labels", "ewinkey", "Enable WIN-Keys", "cb_winkeys"),
    item("labels", "hotkey", "HotKey", "hkgrid", 0),
    label("objects", "mainmenu", "Main Menu", "cb_menu2").followedBy(":"),
    caption("labels", "sicons", "Show icons", "cb_showicon"),
    label("labels", "iheight", "Item Height:", "e_menuheight"),
    label("labels", "lcol1", "Line Color 1:", "p_mc3"),
    label("labels", "lcol2", "Line Color 2:", "p_mc4"),
    label("labels", "sbg", "Sidebar graphic", "cb_mgraphic"),
    item("labels", "sbg1", "Top Picture", "cb_mgraphic", 0),
    item("labels", "sbg2", "Tile Picture", "cb_mgraphic", 1),
    item("labels", "sbg3", "Bottom Picture", "cb_mgraphic", 2),

    // Script window and the command builder.
    title("objects", "script", "Script", Window::Script),
    caption("labels", "addcom", "Add command", "b_script"),
    caption("labels", "addcom", "Add command", "b_script").in(Window::Script),
    caption("buttons", "cancel", "Cancel", "b_scriptcancel").in(Window::Script),

    // Analog-clock page: the hand settings and their Line/Picture tabs.
    label("labels", "length", "Length:", "ea_length"),
    label("labels", "tail", "Tail", "ea_tail").followedBy(":"),
    item("labels", "line", "Line", "PageControl2", 0),
    item("objects", "picture", "Picture", "PageControl2", 1),
    caption("labels", "harrow", "Hour Hand", "ac1"),
    caption("labels", "marrow", "Minute Hand", "ac2"),
    caption("labels", "sarrow", "Second Hand", "ac3"),
    caption("labels", "ddisplay", "Digital Display", "ac6"),
    caption("labels", "sharrow", "Show arrow", "Cb_show_ea"),
    caption("labels", "shdd", "Show Digital Display", "cb_dd"),
    label("labels", "centerx", "Center X:", "ea_x"),
    label("labels", "centery", "Center Y:", "ea_y"),
    item("objects", "picture", "Picture", "PageControl3", 1),
    label("labels", "clockf", "Clock Format:", "cb4"),
    label("labels", "tz", "Time Zone:", "cb_timezone"),
    caption("labels", "shwcl", "Show Clock", "cb_aclock"),
    label("labels", "color", "Color:", "P_ea_color"),
    label("labels", "font", "Font :", "b_font_ac"),

    // Picture Preview window.
    title("objects", "picture", "Picture", Window::PicturePreview).followedBy(" Preview"),
    caption("menu", "delete", "Delete", "b_deletepic").in(Window::PicturePreview),
    caption("menu", "menu13", "Copy", "b_copypic").in(Window::PicturePreview),
    caption("menu", "menu15", "Paste", "b_pastepic").in(Window::PicturePreview),
    caption("buttons", "cancel", "Cancel", "Button2").in(Window::PicturePreview),
};

// The default-button layouts, in the order of their codes.
constexpr ListItemText kFormLayouts[] = {
    {"labels", "icnt", "Icon with text", " 32x32"}, {"labels", "icnt", "Icon with text", " 16x16"},
    {"objects", "button", "Button", ""},            {"objects", "textbutton", "Text Button", ""},
    {"labels", "zoo", "Zoomer", " 16/32"},          {"labels", "zoo", "Zoomer", " 32/48"},
    {"labels", "zoo", "Zoomer", " 48/64"},          {"labels", "zoo", "Zoomer", " 64/72"},
    {"labels", "zoo", "Zoomer", " 64/96"},          {"labels", "zoo", "Zoomer", " 72/96"},
    {"labels", "zoo", "Zoomer", " 72/128"},         {"labels", "zoo", "Zoomer", " 96/128"},
    {"labels", "icn", "Icon", " 16x16"},            {"labels", "icn", "Icon", " 32x32"},
    {"labels", "icn", "Icon", " 48x48"},            {"labels", "icn", "Icon", " 64x64"},
    {"labels", "icn", "Icon", " 72x72"},            {"labels", "icn", "Icon", " 96x96"},
    {"labels", "icn", "Icon", " 128x128"},
};

// The list's layouts, by list position (the stored code differs, see the List page).
constexpr ListItemText kListLayouts[] = {
    {"labels", "icn", "Icon", " 16x16"},   {"labels", "icnt", "Icon with text", " 16x16"},
    {"labels", "icn", "Icon", " 32x32"},   {"labels", "icnt", "Icon with text", " 32x32"},
    {"objects", "button", "Button", ""},   {"labels", "zoo", "Zoomer", " 16/32"},
    {"labels", "zoo", "Zoomer", " 32/48"}, {"labels", "zoo", "Zoomer", " 48/64"},
    {"labels", "zoo", "Zoomer", " 64/72"}, {"labels", "zoo", "Zoomer", " 64/96"},
    {"labels", "zoo", "Zoomer", " 72/96"}, {"labels", "zoo", "Zoomer", " 72/128"},
    {"labels", "zoo", "Zoomer", " 96/128"}, {"labels", "icn", "Icon", " 48x48"},
    {"labels", "icn", "Icon", " 64x64"},   {"labels", "icn", "Icon", " 72x72"},
    {"labels", "icn", "Icon", " 96x96"},   {"labels", "icn", "Icon", " 128x128"},
    {"labels", "icnt", "Icon with text", " 48x48"},
};

// Opening effects: the stored value is the list position.
constexpr ListItemText kOpenEffects[] = {
    {"labels", "eff0", "None", ""},
    {"labels", "eff1", "Left to Right", ""},
    {"labels", "eff2", "Right to Left", ""},
    {"labels", "eff3", "Top to Bottom", ""},
    {"labels", "eff4", "Bottom to Top", ""},
    {"labels", "eff5", "From Top-Left corner", ""},
    {"labels", "eff6", "From Top-Right corner", ""},
    {"labels", "eff7", "From Bottom-Left corner", ""},
    {"labels", "eff8", "From Bottom-Right corner", ""},
    {"labels", "eff9", "Scale from center", ""},
    {"labels", "eff10", "Transparency", ""},
    {"labels", "eff11", "From Left border", ""},
    {"labels", "eff12", "From Right Border", ""},
    {"labels", "eff13", "From Top Border", ""},
    {"labels", "eff14", "From Bottom Border", ""},
    {"labels", "eff15", "Scale from mouse position", ""},
    {"labels", "eff26", "Scroll to Right", ""},
    {"labels", "eff27", "Scroll to Left", ""},
    {"labels", "eff28", "Scroll to Bottom", ""},
    {"labels", "eff29", "Scroll to Top", ""},
};

// Closing effects. The four directions and "None" and "Transparency" show
// the opening list's texts, the directions crossed over: closing "To Left"
// moves the form the way "Right to Left" opens it.
constexpr ListItemText kCloseEffects[] = {
    kOpenEffects[0],
    kOpenEffects[2],
    kOpenEffects[1],
    kOpenEffects[4],
    kOpenEffects[3],
    {"labels", "eff16", "In Top-Left corner", ""},
    {"labels", "eff17", "In Top-Right corner", ""},
    {"labels", "eff18", "In Bottom-Left corner", ""},
    {"labels", "eff19", "In Bottom-Right corner", ""},
    {"labels", "eff20", "Scale in center", ""},
    kOpenEffects[10],
    {"labels", "eff21", "To Left Border", ""},
    {"labels", "eff22", "To Right Border", ""},
    {"labels", "eff23", "To Top Border", ""},
    {"labels", "eff24", "To Bottom Border", ""},
    {"labels", "eff25", "Scale to mouse position", ""},
};

// Ties each combo box to its items. A suffix is joined directly to the text, so it brings its own
// space: "Zoomer" and " 16/32" give "Zoomer 16/32". The arrays differ in length, 20 opening
// effects against 16 closing ones, and fillComposedList rebuilds a box whose count does not match.
// Positions carry meaning, so do not sort or insert in the middle. The closing list also borrows
// entries from the opening list by number: position 1 shows kOpenEffects[2], "Right to Left", and
// position 10 shows kOpenEffects[10], "Transparency"; moving an opening effect would change these
// too.
constexpr ComposedList kComposedLists[] = {
    {"cb3", kFormLayouts},
    {"cblist", kListLayouts},
    {"cb_effect", kOpenEffects},
    {"cb_effect2", kCloseEffects},
};

}  // namespace

// The table is private to this source, and this view is how the applier reaches it. The span takes
// its length from the array, so a new row needs no count to be updated, and it stays valid for the
// whole run because the array and its string literals are constants. Nothing is filtered: the
// caller gets the rows of all windows and both layouts and must choose by `window` and `layout`.
// For b_close that means two caption rows, "Close" for the full layout and "Ok" for the compact
// one, of which it may apply only one.
std::span<const TextRow> textRows() { return kRows; }
// These lists are separate from the rows because the two are applied differently. An item row can
// only rename an entry that is already there, while a composed list carries all its entries and
// can fill a box that is empty or has the wrong number of them. An entry here has no window or
// layout to choose by: applyInterfaceTexts looks for each list in the main window, in either
// layout, after the rows are done. The label beside such a box still comes from a row, as "Effect
// (open):" does for cb_effect. The view is as lasting as the constant array behind it.
std::span<const ComposedList> composedLists() { return kComposedLists; }

}  // namespace kae::app::texts
