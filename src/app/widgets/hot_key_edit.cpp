/*
 * Turns key presses into shortcut text in a read-only line edit. The event handler first claims a
 * key from the window's shortcuts, then sends the press to the key handler, which builds a
 * Shortcut from the modifiers and a key name and shows its text. Names come from two tables, one
 * for the keypad and one for the other keys, and a key that neither knows leaves the shown text
 * alone. Stored text goes through the theme parser and formatter, so it appears in the same
 * notation as a captured key.
 */
#include "app/widgets/hot_key_edit.h"

#include <QKeyEvent>

namespace kae::app {

namespace {

// The key a shifted character is on (US layout): Shift+1 arrives as '!'.
int unshifted(int key) {
    static const std::pair<int, int> kShifted[] = {
        {Qt::Key_Exclam, Qt::Key_1},       {Qt::Key_At, Qt::Key_2},          {Qt::Key_NumberSign, Qt::Key_3},
        {Qt::Key_Dollar, Qt::Key_4},       {Qt::Key_Percent, Qt::Key_5},     {Qt::Key_AsciiCircum, Qt::Key_6},
        {Qt::Key_Ampersand, Qt::Key_7},    {Qt::Key_Asterisk, Qt::Key_8},    {Qt::Key_ParenLeft, Qt::Key_9},
        {Qt::Key_ParenRight, Qt::Key_0},   {Qt::Key_Underscore, Qt::Key_Minus}, {Qt::Key_Plus, Qt::Key_Equal},
        {Qt::Key_BraceLeft, Qt::Key_BracketLeft}, {Qt::Key_BraceRight, Qt::Key_BracketRight},
        {Qt::Key_Bar, Qt::Key_Backslash},  {Qt::Key_Colon, Qt::Key_Semicolon}, {Qt::Key_QuoteDbl, Qt::Key_Apostrophe},
        {Qt::Key_Less, Qt::Key_Comma},     {Qt::Key_Greater, Qt::Key_Period}, {Qt::Key_Question, Qt::Key_Slash},
        {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
    };
    // Keys outside the table, such as letters and F1, come back unchanged.
    for (auto [shifted, plain] : kShifted)
        if (key == shifted) return plain;
    return key;
}

// A keypad key without a name here, such as an arrow with Num Lock off, gives nullopt, and the
// caller then tries the general names.
std::optional<std::string> keypadName(int key) {
    // Qt's digit codes are consecutive, so Key_5 gives "Num 5".
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return "Num " + std::string(1, char('0' + key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk: return "Num *";
    case Qt::Key_Plus: return "Num +";
    case Qt::Key_Minus: return "Num -";
    // The keypad's decimal key sends a point or a comma depending on the keyboard layout; both get
    // one name.
    case Qt::Key_Period:
    case Qt::Key_Comma: return "Num .";
    case Qt::Key_Slash: return "Num /";
    case Qt::Key_Enter: return "Enter";
    default: return std::nullopt;
    }
}

}  // namespace

HotKeyEdit::HotKeyEdit(QWidget* parent) : QLineEdit(parent) {
    setObjectName("HotKey1");
    setAccessibleName("HotKey");
    setReadOnly(true);  // keys are taken as combinations, never typed in
    setContextMenuPolicy(Qt::NoContextMenu);
    // Without an input method, keys arrive as plain key events instead of being composed into
    // text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Parsing and formatting again brings the stored text into the standard notation.
void HotKeyEdit::setShortcutText(const QString& text) {
    std::optional<theme::Shortcut> s = theme::parseShortcut(text.toStdString());
    setText(s ? QString::fromStdString(theme::shortcutText(*s)) : QString());
}

std::optional<std::string> HotKeyEdit::keyName(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::string(1, char('A' + key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::string(1, char('0' + key - Qt::Key_0));
    // F5 lies four codes after F1, and adding 1 gives "F5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return "F" + std::to_string(key - Qt::Key_F1 + 1);
    switch (key) {
    case Qt::Key_Backspace: return "BkSp";
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the name stays Tab because Shift is recorded separately.
    case Qt::Key_Backtab: return "Tab";
    case Qt::Key_Return:
    case Qt::Key_Enter: return "Enter";
    case Qt::Key_Escape: return "Esc";
    case Qt::Key_Space: return "Space";
    case Qt::Key_PageUp: return "PgUp";
    case Qt::Key_PageDown: return "PgDn";
    case Qt::Key_End: return "End";
    case Qt::Key_Home: return "Home";
    case Qt::Key_Left: return "Left";
    case Qt::Key_Up: return "Up";
    case Qt::Key_Right: return "Right";
    case Qt::Key_Down: return "Down";
    case Qt::Key_Insert: return "Ins";
    case Qt::Key_Delete: return "Del";
    case Qt::Key_Semicolon: return ";";
    case Qt::Key_Equal: return "=";
    case Qt::Key_Comma: return ",";
    case Qt::Key_Minus: return "-";
    case Qt::Key_Period: return ".";
    case Qt::Key_Slash: return "/";
    case Qt::Key_QuoteLeft: return "`";
    case Qt::Key_BracketLeft: return "[";
    case Qt::Key_Backslash: return "\\";
    case Qt::Key_BracketRight: return "]";
    case Qt::Key_Apostrophe: return "'";
    default: return std::nullopt;
    }
}

std::optional<theme::Shortcut> HotKeyEdit::shortcutOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    theme::Shortcut s;
    s.shift = mods & Qt::ShiftModifier;
    s.ctrl = mods & Qt::ControlModifier;
    s.alt = mods & Qt::AltModifier;
    int key = event.key();
    std::optional<std::string> name;
    // The keypad table must come first: keypad 5 has the same key code as the 5 in the top row,
    // and only the modifier tells them apart.
    if (mods & Qt::KeypadModifier) name = keypadName(key);
    // Shift+1 arrives as an exclamation mark, which has no name; mapping it back gives "1" with
    // the shift flag set.
    if (!name) name = keyName(s.shift ? unshifted(key) : key);
    if (!name) return std::nullopt;
    s.key = *name;
    return theme::capturedShortcut(s);
}

bool HotKeyEdit::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Shift does not count here, so Shift+Tab still moves the focus back, while Ctrl+Tab is
        // captured.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Tab moves on and Escape cancels, as everywhere; every other key is taken,
        // before the window's shortcuts (Ctrl+Z, F1) see it.
        const bool passOn = plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                                      key->key() == Qt::Key_Escape);
        if (!passOn) {
            // Accepting the override makes Qt deliver the key to this widget as a normal press;
            // otherwise a matching window shortcut would fire instead.
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();
                return true;
            }
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void HotKeyEdit::keyPressEvent(QKeyEvent* event) {
    if (std::optional<theme::Shortcut> s = shortcutOf(*event)) setText(QString::fromStdString(theme::shortcutText(*s)));
    // Accepted even when no combination was found, so a lone Ctrl press does not travel on to the
    // parent widget.
    event->accept();
}

}  // namespace kae::app
