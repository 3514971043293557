#pragma once
// Which language text goes into which control. Every visible text of the
// editor's windows is named here once: the section and key of the language
// file, the built-in English text (the control's design caption), what part
// of the control it sets and the names of the controls it sets. A page that
// adds controls adds its rows here; the applier needs nothing else. Controls
// that do not exist (yet) are skipped.

#include <span>

namespace kae::app::texts {

// The object names of the four windows the texts are applied to.
inline constexpr const char* kMainWindowName = "Form1";
inline constexpr const char* kIndentsWindowName = "IndentsWindow";
inline constexpr const char* kScriptWindowName = "ScriptWindow";
inline constexpr const char* kPicturePreviewWindowName = "PicturePreviewWindow";

enum class Window { Main, Indents, Script, PicturePreview };

// What a text sets on each of its controls.
enum class Sets {
    Caption,      // text of a button, check box, label or action; title of a menu or group box
    Label,        // the QLabel whose buddy the control is (the caption in front of a field)
    ToolTip,      // the hint (also the accessible name of a button that shows no text)
    WindowTitle,  // the title of the window of the row (no control names)
    Item,         // item `index` of a list, tab bar, radio group, menu or grid header
    Tab,          // the tab that shows the named page widget
};

// The two layouts of the main window differ in the captions of Close and Restore.
enum class Layout { Any, Full, Compact };

struct TextRow {
    const char* section;   // nullptr for a fixed text that no language changes
    const char* key;
    const char* fallback;  // the design caption
    Sets sets;
    const char* controls;  // object names, separated by spaces
    int index = 0;         // for Sets::Item
    const char* suffix = "";
    Window window = Window::Main;
    Layout layout = Layout::Any;

    constexpr TextRow in(Window w) const { TextRow r = *this; r.window = w; return r; }
    constexpr TextRow when(Layout l) const { TextRow r = *this; r.layout = l; return r; }
    constexpr TextRow followedBy(const char* s) const { TextRow r = *this; r.suffix = s; return r; }
};

// Every text row, in the order they are applied.
std::span<const TextRow> textRows();

// One item of a list whose items are all rebuilt in design order: the text of
// a key followed by a fixed suffix (" 32x32" after "Icon with text").
struct ListItemText {
    const char* section;
    const char* key;
    const char* fallback;
    const char* suffix;
};

struct ComposedList {
    const char* control;  // a QComboBox of the main window
    std::span<const ListItemText> items;
};

// The default-button layouts of the Form page (cb3) and the List page
// (cblist), and the opening and closing effects of the Form page
// (cb_effect, cb_effect2).
std::span<const ComposedList> composedLists();

}  // namespace kae::app::texts
