#pragma once
// The command builder: the pop-up menu of ready-made commands read from
// `commenu.mnu`, and the Script window that shows a compound command one
// command a line. Both live from start-up to exit; a "..." or "+" button of a
// command field opens them on a target, which is remembered until a command
// is inserted into it.

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

#include "core/theme/commands.h"
#include "core/theme/editor_state.h"

class QMenu;
class QPlainTextEdit;
class QWidget;

namespace kae::app {

class CommandMenuPopup;
class Dialogs;

// The field a command goes into.
struct CommandTarget {
    QWidget* anchor = nullptr;  // the button that was pressed: the menu opens beside it
    std::function<QString()> text;
    // Puts a chosen command in: replaces the field's text (the script page adds a line).
    std::function<void(const QString&)> insert;
    // The Button page's "Path:" field: emptied by every choice; a file chosen
    // for the first command field gives it its folder.
    std::function<void(const QString&)> setWorkingFolder = {};
    bool takesFileFolder = false;
};

class CommandBuilder : public QObject {
    Q_OBJECT
public:
    struct Services {
        EditorState& state;
        Dialogs& dialogs;
        std::function<void()> markDirty;
        std::function<std::vector<theme::TreeNode>()> objectNodes;
        QWidget* mainWindow;  // disabled while the Script window is shown
    };
    explicit CommandBuilder(Services services);
    ~CommandBuilder() override;

    // "...": the command menu beside the target's button. When the Script
    // window is shown a chosen command becomes a new last line of it instead.
    void openMenu(const CommandTarget& target);
    // "+": the Script window on the target's text.
    void openScriptWindow(const CommandTarget& target);

    CommandMenuPopup* menu() const { return menu_; }
    QWidget* scriptWindow() const { return scriptWindow_; }
    // The chosen entry's command, as the menu's actions run it.
    void choose(const QString& command);
    // Script window "Ok" and "Cancel".
    void pressScriptOk();
    void pressScriptCancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTopLevel(const std::vector<theme::CommandMenuEntry>& entries);
    void buildMenu(QMenu* menu, const std::vector<theme::CommandMenuEntry>& entries);
    QMenu* submenu(QWidget* parent, const theme::CommandMenuEntry& entry);
    void fillDynamic(QMenu* menu, theme::DynamicList list);
    void insert(const QString& command);
    QString chooseMenuColour(const char* key);
    QIcon entryIcon(const theme::CommandMenuEntry& entry) const;

    Services services_;
    CommandMenuPopup* menu_;
    QWidget* scriptWindow_;
    QPlainTextEdit* scriptLines_;
    CommandTarget target_;        // of the menu
    CommandTarget scriptTarget_;  // of the Script window
};

}  // namespace kae::app
