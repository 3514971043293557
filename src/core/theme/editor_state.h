#pragma once
// The one record of the editor's state. The main window owns it and passes it
// by reference; there are no globals, so two editors can run side by side in
// a test.

#include <string>

namespace kae {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct EditorState {
    std::string themePath;    // absolute, ending in '/'; the user's own case
    std::string programPath;  // the editor's data folder, ending in '/'
    std::string overlayPath;  // the user's overlay of it, ending in '/'
    std::string windowsDir;   // Wine's Windows folder when there is one, else empty
    std::string systemDir;
    std::string currentFile;  // desktopN.ini, formN.ini or themebrowser.ini
    int desktopNumber = 0;
    int objectSelector = 0;
    int startMode = 0;
    std::string currentSection;  // section of the object on the page
    std::string ownerFile;       // base name of the file that holds it
    std::string currentElement;  // theme-wide element or file on the page
    std::string language = "English";
    bool themeWideChanged = false;
    bool themeReadOnly = false;  // the theme folder cannot be written: applies explain and stop
    int reloadLevel = 0;  // 0 nothing, 1 reload objects, 2 full reload
    int selectAfterBuild = 0;
    Rect workArea;  // the screen less the system's own panels, read at start
    Rect screen;    // the screen the work area lies on
    std::string themeIconLibrary;  // themePath + "icons32.icl"
};

}  // namespace kae
