#pragma once
// The messages the editor and the running shell exchange, and where on the
// session bus each side listens. The numbers are those of the shell's original
// window-message protocol; the bus names, paths and interfaces are a contract
// with the shell (data/dbus/ holds their introspection XML): never change them.

#include <cstdint>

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
inline constexpr int kReloadObjects = 1;     // objects were written ("Close", or "Redraw" of an object)
inline constexpr int kRedrawThemeWide = 2;   // "Redraw" after theme-wide data was written
inline constexpr int kTakeScreenshot = 3;    // the shell writes theme.bmp into the theme folder, then answers
inline constexpr int kReloadAll = 4;         // full reload (objects created, deleted, moved ...)
inline constexpr int kReloadHotKeys = 7;     // hot keys and their switches in the registry changed
inline constexpr int kReloadThemeWide = 10;  // "Close" after theme-wide data was written; goes before kReloadObjects

// The close request closes the editor only with this lParam.
inline constexpr std::int64_t kCloseConfirmed = 1;

// wParam of kShowMessage that makes lParam a start mode instead of an object selector.
inline constexpr std::int64_t kShowStartMode = 10000;

}  // namespace kae::shell
