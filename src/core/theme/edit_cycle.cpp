/*
 * Holds the decision tables for loading a page, writing it back and telling the shell about it. A
 * node's image goes through loaderForNode to a page and element; applyRoute takes such a pair and
 * says how the write affects the reload level and the theme-wide flag. closeNotifications and
 * redrawNotification turn that level and flag into codes. The functions keep no state, so the
 * caller has to carry level and flag from one step to the next.
 */
#include "core/theme/edit_cycle.h"

#include "core/theme/catalogue.h"
#include "core/files/theme_folder.h"

namespace kae::theme {

LoaderChoice loaderForNode(int image, bool fromThemeWideTree) {
    switch (image) {
    case image::Panel: return {"syspad", "syspad", false};
    case image::MainMenu: return {"menu", "mainmenu", false};
    case image::Taskbar: return {"taskbar", "taskbar", false};
    case image::Tray: return {"taskbar", "systray", false};
    case image::Clock: return {"clock", "clock", false};
    case image::Program: return {"program", "program", false};
    case image::Plugin: return {"plugin", "", false};
    case image::MenuFile: return {"menu", "", false};
    case image::Script: return {"script", "", false};
    case image::Sounds: return {"sound", "sounds", false};
    case image::AboutTheme: return {"abouttheme", "abouttheme", false};
    case image::AnalogClock: return {"aclock", "", false};
    default: break;
    }
    // The same image means a hot key in the theme-wide tree and a button object elsewhere, so the
    // image alone cannot decide.
    if (image == image::Button && fromThemeWideTree) return {"hotkeys", "hotkeys", false};
    // Reached by every image without a row above; the page is empty when objectPageForImage does
    // not know the image either.
    return {objectPageForImage(image), "", true};
}

std::string objectPageForImage(int image) {
    switch (image) {
    case image::Desktop:
    case image::Form: return "Form";
    case image::Picture: return "Picture";
    case image::Shape: return "Shape";
    case image::Text: return "Text";
    case image::Button: return "Button";
    case image::Timer: return "Timer";
    case image::Html:
    case image::Flash: return "Html";
    case image::List: return "List";
    case image::ThemeList: return "themelist";
    case image::InputBox: return "Runbox";
    case image::Calendar: return "calendar";
    default: return "";
    }
}

// The order of the tests matters, since the last block takes whatever is left. Page names are
// compared without case, the element exactly.
ApplyRoute applyRoute(std::string_view page, std::string_view element, bool menuShowsFileGrid) {
    auto is = [&](std::string_view name) { return equalsIgnoringCase(page, name); };
    ApplyRoute route;
    if (is("hotkeys")) {
        route.resetsReloadLevel = true;
        route.settingsOnly = true;
        return route;
    }
    if (is("abouttheme")) return route;
    // Only the file grid stops here; the main menu falls through to the last block and is
    // theme-wide.
    if (is("menu") && menuShowsFileGrid) return route;
    if (is("script")) {
        route.askBeforeWriting = true;
        return route;
    }
    if (is("clock") || (is("taskbar") && element == "taskbar")) {
        route.themeWide = true;
        return route;
    }
    if (is("taskbar") && element == "systray") {
        // The tray writer then goes on with the rows below, which raise the level.
        route.themeWide = true;
        route.raisesReloadLevel = true;
        return route;
    }
    if (is("syspad")) {
        route.themeWide = true;
        return route;
    }
    // Object pages such as "Button" raise the level and set nothing else; "program" gets all three
    // flags.
    route.raisesReloadLevel = true;
    route.themeWide = is("program") || is("aclock") || is("Timer") || is("plugin") || is("menu");
    route.settingsOnly = is("program");
    return route;
}

// A full reload replaces the other codes: level 2 gives 4 alone. A theme-wide change gives 10 at
// level 0 and 10, 1 at level 1; no change at level 0 gives an empty list.
std::vector<int> closeNotifications(bool themeWideChanged, int reloadLevel) {
    std::vector<int> codes;
    if (themeWideChanged && reloadLevel != 2) codes.push_back(notify::ThemeWideOnClose);
    if (reloadLevel == 2) codes.push_back(notify::FullReload);
    else if (reloadLevel == 1) codes.push_back(notify::ReloadObjects);
    return codes;
}

// Unlike closing, this gives exactly one code, and the theme-wide one takes the place of the
// object one.
int redrawNotification(bool themeWideChanged) {
    return themeWideChanged ? notify::ReloadThemeWide : notify::ReloadObjects;
}

std::string pageHeader(std::string_view caption, std::string_view name) {
    return "   " + std::string(caption) + ":  \"" + std::string(name) + "\"";
}

std::string menuFileHeader(std::string_view caption, std::string_view fileName) {
    return "   " + std::string(caption) + ": " + std::string(fileName);
}

}  // namespace kae::theme
