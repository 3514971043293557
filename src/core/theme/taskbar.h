#pragma once
// The taskbar and the system tray: two strips of equally sized elements kept
// in the sections "taskbar" and "tray" of desktop0.ini, edited on one page.
// What differs between the two, and the load rules that are plain arithmetic.

#include <optional>
#include <string>
#include <vector>

#include "core/ini/ini_file.h"

namespace kae::theme {

struct TaskbarElement {
    bool tray = false;
    const char* section;       // "taskbar" or "tray"
    const char* element;       // currentElement: "taskbar" or "systray"
    int typeCode;              // 11 or 12
    int defaultX;              // 0 or 300
    bool defaultShowHint;
    bool defaultShowText;
    // The element pictures in the theme folder: Normal, Highlight and Click
    // side by side in a button strip, First and Last as single bitmaps.
    const char* stripFile;
    const char* firstFile;
    const char* lastFile;
    // The language key of the caption of the "show" check box.
    const char* showCaptionKey;
    const char* showCaption;
};

const TaskbarElement& taskbarElement(bool tray);

struct TextAndHint {
    bool showText = false;
    bool showHint = false;
    friend bool operator==(const TextAndHint&, const TextAndHint&) = default;
};

// Show Text and Show Hint as the section stores them. The taskbar of a theme
// below version 2801 (`tversion`, default 0) has the one key "textorhint"
// (default 1): Show Text is its negation and Show Hint the negation of that.
// The tray has no version of its own: it takes "showtext" and "showhint"
// (defaults 0 and 1) when "showtext" exists, else "textorhint" (default 0)
// by the same rule. Newer taskbars take "showhint" (0) and "showtext" (1).
// A missing section gives the defaults of "showtext" and "showhint".
TextAndHint readTextAndHint(const ini::IniFile& file, const TaskbarElement& element);

// The sizes the loader raises: the element to the Normal picture, then the
// object to the element. A picture width or height of 0 raises nothing
// (the empty picture). The object's sizes are the texts of their fields; one
// that is not an integer is left as it is and named in `problems` with the
// integer message.
struct ElementSizes {
    int elementWidth = 0;
    int elementHeight = 0;
    std::string objectWidth;
    std::string objectHeight;
    std::vector<std::string> problems;
};
ElementSizes raiseElementSizes(ElementSizes sizes, int pictureWidth, int pictureHeight);

// A text field that must not be smaller than `floor`: its new text, or
// nullopt when it stays (it is large enough, or it is not an integer).
std::optional<std::string> raisedField(const std::string& text, int floor);

// "orientation" as the writer stores the chosen item: the taskbar stores the
// index, the tray 1 for any choice but the first.
int storedOrientation(const TaskbarElement& element, int chosen);

}  // namespace kae::theme
