#pragma once
// The messages the editor and the running shell exchange, and where on the
// session bus each side listens. The numbers are those of the shell's original
// window-message protocol; the bus names, paths and interfaces are a contract
// with the shell (data/dbus/ holds their introspection XML): never change them.

#include <cstdint>

#include "core/theme/edit_cycle.h"

namespace kae::shell {

// Where the shell listens (the editor calls it).
inline constexpr char kShellService[] = "org.varnisk.Shell";
inline constexpr char kShellPath[] = "/org/varnisk/Shell";
inline constexpr char kShellInterface[] = "org.varnisk.Shell1";

// Where the editor listens (the shell calls it).
inline constexpr char kEditorService[] = "org.varnisk.Editor";
inline constexpr char kEditorPath[] = "/org/varnisk/Editor";
inline constexpr char kEditorInterface[] = "org.varnisk.Editor1";

// Editor to shell: "reread what changed", wParam 0, the code in lParam.
inline constexpr std::uint32_t kNotifyMessage = 3790;

// Shell to editor.
inline constexpr std::uint32_t kCloseMessage = 3791;     // close, only when lParam is 1
inline constexpr std::uint32_t kShowMessage = 3792;      // wParam desktop or 10000, lParam selector or start mode
inline constexpr std::uint32_t kListRowMessage = 3794;   // open row lParam of the list being edited

// Notification codes, the lParam of kNotifyMessage. All are posted without
// waiting except kTakeScreenshot, which waits for the shell.
// (The rules that choose them are in core/theme/edit_cycle.h.)
inline constexpr int kReloadObjects = theme::notify::ReloadObjects;      // objects were written
inline constexpr int kRedrawThemeWide = theme::notify::ReloadThemeWide;  // "Redraw" after theme-wide data was written
inline constexpr int kTakeScreenshot = theme::notify::Screenshot;        // the shell writes theme.bmp, then answers
inline constexpr int kReloadAll = theme::notify::FullReload;             // full reload
inline constexpr int kReloadHotKeys = theme::notify::HotKeys;            // hot keys in the registry changed
inline constexpr int kReloadThemeWide = theme::notify::ThemeWideOnClose; // "Close" after theme-wide data was written

// The close request closes the editor only with this lParam.
inline constexpr std::int64_t kCloseConfirmed = 1;

// wParam of kShowMessage that makes lParam a start mode instead of an object selector.
inline constexpr std::int64_t kShowStartMode = 10000;

}  // namespace kae::shell
