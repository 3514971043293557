#pragma once
// A page of the property notebook. Each kind of object or element has one;
// the main window's edit cycle loads a chosen node into it and writes it back.

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "core/theme/editor_state.h"

namespace kae::app {

class Dialogs;

// What a loader is given: the chosen node and the editor it belongs to.
struct PageLoad {
    int image = 0;                 // the node's kind
    bool fromThemeWideTree = false;
    std::string nodeText;          // section, file or element name
    std::string ownerFile;         // parent node's text (own text for a root node)
    std::string element;           // currentElement the dispatch table gives
};

// Services of the main window a page may use.
struct PageServices {
    EditorState& state;
    Dialogs& dialogs;
    std::function<void()> markDirty;  // every change handler of every edit control calls it
};

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    // `name` is the notebook page name ("Button", "taskbar", ...).
    PropertyPage(const QString& name, PageServices services, QWidget* parent = nullptr);

    // Loads the node: sets currentSection, ownerFile and currentElement of the
    // state and fills the controls. The dirty mark is cleared afterwards by the window.
    virtual void load(const PageLoad& node) = 0;
    // Writes the page back, taking its target only from currentSection,
    // ownerFile and currentElement. Throws UserError and stops at the first
    // field that does not convert; what was written before stays written.
    virtual void apply() = 0;
    // The menu page says whether it edits a menu or list file (not the main menu).
    virtual bool showsMenuFileGrid() const { return false; }
    // Called on every page whenever a node is chosen: a page that routes its
    // writer to a sub-editor (a default button of a form or list) clears that here.
    virtual void clearSubEditorMarks() {}
    // A request of the shell to open one row of the list being edited; true
    // when the page handled it.
    virtual bool openListRow(int row) {
        (void)row;
        return false;
    }

protected:
    EditorState& state() { return services_.state; }
    Dialogs& dialogs() { return services_.dialogs; }
    void markDirty() { services_.markDirty(); }

private:
    PageServices services_;
};

}  // namespace kae::app
