#pragma once
// The hot-key editor (HotKey1): takes one key combination as it is pressed
// and shows it in the menu-shortcut notation ("Ctrl+Alt+PgUp"). A key pressed
// without a modifier is taken with Alt. Tab and Shift+Tab move on, Escape
// is left to whoever holds the editor, and a modifier pressed alone changes
// nothing.

#include <QLineEdit>
#include <optional>
#include <string>

#include "core/theme/hot_keys.h"

namespace kae::app {

class HotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit HotKeyEdit(QWidget* parent = nullptr);

    // Presets the editor with a stored hot key; a text that names no
    // combination leaves it empty.
    void setShortcutText(const QString& text);
    QString shortcutText() const { return text(); }

    // The name of a Qt key in the notation; nullopt for a key the notation has
    // no name for (a modifier alone, a media key).
    static std::optional<std::string> keyName(int qtKey);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The combination of a key event, or nullopt when it is none to take.
    static std::optional<theme::Shortcut> shortcutOf(const QKeyEvent& event);
};

}  // namespace kae::app
