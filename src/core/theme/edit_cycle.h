#pragma once
// The rules of the edit cycle: which loader a chosen node goes to, which
// writer the active page goes to, and what the shell is told afterwards.
// The pages themselves live in the app; these are the tables they plug into.

#include <string>
#include <string_view>
#include <vector>

namespace kae::theme {

// The loader of a chosen node, by its tree image.
struct LoaderChoice {
    std::string page;     // notebook page the loader shows; empty when the node has no page
    std::string element;  // currentElement the loader sets; empty for object pages
    bool objectLoader = false;  // the object loader: currentSection and ownerFile from the node
};
LoaderChoice loaderForNode(int image, bool fromThemeWideTree);

// The page of an object node; empty for kinds without a page (image 6).
std::string objectPageForImage(int image);

// How the active page is written back, first match wins.
struct ApplyRoute {
    bool askBeforeWriting = false;   // the script page asks message 1 first
    bool raisesReloadLevel = false;  // "reload objects" at least, before the writer runs
    bool resetsReloadLevel = false;  // the hot-key writer leaves nothing to reload
    bool themeWide = false;          // the writer writes theme-wide data
    bool settingsOnly = false;       // it writes the settings file, nothing of the theme
};
// `menuShowsFileGrid`: the menu page edits a menu or list file (not the main menu).
ApplyRoute applyRoute(std::string_view page, std::string_view element, bool menuShowsFileGrid);

// Notification codes of message 3790.
namespace notify {
inline constexpr int ReloadObjects = 1;
inline constexpr int ReloadThemeWide = 2;
inline constexpr int Screenshot = 3;
inline constexpr int FullReload = 4;
inline constexpr int HotKeys = 7;
inline constexpr int ThemeWideOnClose = 10;
}  // namespace notify

// What "Close" tells the shell, in order.
std::vector<int> closeNotifications(bool themeWideChanged, int reloadLevel);
// What "Redraw" tells the shell.
int redrawNotification(bool themeWideChanged);

// The header line above a loaded page: three spaces, the kind's caption, a
// colon, two spaces and the node's name in double quotes.
std::string pageHeader(std::string_view caption, std::string_view name);
// The header of a custom menu: three spaces, the caption, a colon, one
// space and the file name.
std::string menuFileHeader(std::string_view caption, std::string_view fileName);

}  // namespace kae::theme
