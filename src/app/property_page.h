#pragma once
// A page of the property notebook. Each kind of object or element has one;
// the main window's edit cycle loads a chosen node into it and writes it back.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/page_binding.h"
#include "core/ini/ini_file.h"
#include "core/theme/editor_state.h"

namespace kae::app {

class Dialogs;
class PreviewTick;
struct CommandTarget;

// What a loader is given: the chosen node and the editor it belongs to.
struct PageLoad {
    int image = 0;                 // the node's kind
    bool fromThemeWideTree = false;
    std::string nodeText;          // section, file or element name
    std::string ownerFile;         // parent node's text (own text for a root node)
    std::string element;           // currentElement the dispatch table gives
};

// How the shell took a request the editor waits for.
enum class ShellReply { Answered, NotRunning, NoAnswer, NotApplied };

// Services of the main window a page may use.
struct PageServices {
    EditorState& state;
    Dialogs& dialogs;
    // Every change handler of every edit control calls it. The window ignores
    // it while a page is being loaded or applied, so handlers may listen to
    // every change of a control (typed, pasted, set by assistive technology).
    std::function<void()> markDirty;
    // True while the window loads or applies a page: handlers that do more
    // than mark the page dirty (raise reloadLevel, say) hold back then. The
    // services a page hands its pieces (services()) count the page's own
    // fill guard in this and in markDirty too.
    std::function<bool()> pageFilling = {};
    // "Edit..." of the Form and List pages (`originPage`): applies the page
    // if it is dirty, then shows the Button page as the editor of the default
    // button of the section on the page; its back button returns to the
    // origin, loaded again by `reloadOrigin`. False when an apply failed (its
    // message is shown).
    std::function<bool(const QString& originPage, std::function<void()> reloadOrigin)> openDefaultButtonEditor = {};
    // Writes the default button's keys into `section` of an open write
    // session when the editor is open on exactly that section of `ownerFile`.
    std::function<void(ini::IniFile& file, const std::string& ownerFile, const std::string& section)>
        writeDefaultButtonKeys = {};
    // "Edit ..." of the List page, and the shell's request for one list row:
    // applies the page if it is dirty, then shows the menu page editing the
    // list file of the list on the page (`listField`: the text of its file
    // field, in the theme's bytes) and, when the grid has row `row`, selects
    // it. The menu page's back button returns to the List page, loaded again
    // by `reloadOrigin`. False when an apply failed (its message is shown).
    std::function<bool(const std::string& listField, std::function<void()> reloadOrigin, int row)>
        openListFileEditor = {};
    // "owner.section" of every HTML and Flash object, as the last tree build
    // found them: one table per build, so a page refills its list only when
    // the table is another one.
    std::function<std::shared_ptr<const std::vector<std::string>>()> htmlViews = {};
    // Posts a notification to the running shell (message 3790 with `code`);
    // nothing happens when no shell runs.
    std::function<void(int code)> notifyShell = {};
    // The program page's choices that reach the whole window: another theme
    // folder taken on (a dirty page is applied first, the change journal is
    // emptied and the trees are rebuilt for it; false when the apply failed),
    // another interface language (the settings, every text and the theme-wide
    // nodes at once; false when it could not be changed), and the preview
    // colour shown by every page's picture previews before it is written.
    std::function<bool(const std::string& themePath)> takeOnTheme = {};
    std::function<bool(const QString& language)> changeLanguage = {};
    std::function<void(uint32_t colourRef)> repaintPreviews = {};
    // The "..." and "+" buttons of a command field: the command menu beside
    // the button, and the Script window on the field's text (app/command_builder.h).
    std::function<void(const CommandTarget& target)> openCommandMenu = {};
    std::function<void(const CommandTarget& target)> openScriptWindow = {};
    // The clock previews' one-second tick: a clock page starts it at the end
    // of its load; the window stops it at every page load and apply.
    PreviewTick* previewTick = nullptr;
    // The screenshot of the about page: applies the page if it is dirty
    // (NotApplied, its message shown, when that failed), then moves the
    // window above the screen, out of the picture, sends the shell the
    // screenshot notification, waits up to `timeoutMs` for its answer, loads
    // the about page again when the shell answered, and puts the window back
    // where it was.
    std::function<ShellReply(int timeoutMs)> takeScreenshot = {};
};

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    // `name` is the notebook page name ("Button", "taskbar", ...).
    PropertyPage(const QString& name, PageServices services, QWidget* parent = nullptr);

    // What the window calls: load() inside the page's fill guard.
    void loadNode(const PageLoad& node);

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
    // The background of the picture previews, chosen on the program page:
    // a page that shows previews repaints them with it at once.
    virtual void showPreviewColour(uint32_t colourRef) { (void)colourRef; }

    // The sub-editors the window opens for another page. The Button page is
    // the default-button editor: it shows the default button of `section` of
    // `ownerFile`, and `back` returns to the page it came from.
    virtual void openDefaultButtonEditor(const QString& origin, std::function<void()> back,
                                         const std::string& ownerFile, const std::string& section) {
        (void)origin, (void)back, (void)ownerFile, (void)section;
    }
    // Writes the default button's keys into `section` of an open write
    // session when this page is that editor on exactly that section.
    virtual void writeDefaultButtonKeysInto(ini::IniFile& file, const std::string& ownerFile,
                                            const std::string& section) {
        (void)file, (void)ownerFile, (void)section;
    }
    // The menu page as the editor of a list file: opens it (throws UserError
    // when it cannot be read), selects a row, leaves the list mode again.
    virtual void openListFile(const std::string& fileName, std::function<void()> back) {
        (void)fileName, (void)back;
    }
    virtual void selectRow(int row) { (void)row; }
    // The controls the last load filled from keys of `section`, with their keys.
    std::vector<std::pair<std::string, QWidget*>> controlsOfKeys(std::string_view section) const;
    // The next applies (until the next load) write every key of the page,
    // those the section lacks with what the page shows: a new object's.
    void writeAbsentKeys() { keys_.writeAbsentKeys(); }
    virtual void leaveListMode() {}

protected:
    // While a page fills its controls (a load, or showing another part of the
    // node), their change handlers see changes that are no edit of the user's:
    // markDirty() does nothing then and filling() is true. Guards nest; when
    // the outermost ends, the key binder takes what every row loaded in it
    // would write (see KeyBinder); a load that stopped with an error
    // records nothing, so the next apply writes every row as shown.
    class FillGuard {
    public:
        explicit FillGuard(PropertyPage& page) : page_(page), exceptions_(std::uncaught_exceptions()) {
            ++page_.fillDepth_;
        }
        ~FillGuard() {
            if (--page_.fillDepth_ != 0) return;
            if (std::uncaught_exceptions() == exceptions_) page_.keys_.settle();
            else page_.keys_.clear();
        }
        FillGuard(const FillGuard&) = delete;
        FillGuard& operator=(const FillGuard&) = delete;

    private:
        PropertyPage& page_;
        int exceptions_;
    };
    // True while this page or the window fills the page.
    bool filling() const;

    EditorState& state() { return services_.state; }
    Dialogs& dialogs() { return services_.dialogs; }
    void markDirty() { services_.markDirty(); }
    // For the shared pieces a page is made of (position panel, lists, windows):
    // their markDirty and pageFilling count the page's own fill guard too.
    const PageServices& services() const { return services_; }

    // The page's key rows, loaded and written by the one rule of KeyBinder.
    // loadNode forgets what the node before recorded; a load of the same keys
    // again (the page reloading itself) takes their place.
    void loadKeys(std::span<const KeyBinding> rows, const ini::IniFile& file, std::string_view section,
                  const TextCodec& codec);
    void writeKeys(std::span<const KeyBinding> rows, ini::IniFile& file, std::string_view section,
                   const TextCodec& codec, const std::function<bool(const KeyBinding&)>& skip = {}) {
        keys_.write(rows, file, section, codec, skip);
    }

private:
    PageServices services_;
    KeyBinder keys_{*this};
    int fillDepth_ = 0;
};

}  // namespace kae::app
