#pragma once
// Changes controls as assistive technology does (dictation, screen readers):
// through their accessible interfaces, with no key or mouse event, so only
// the controls' change signals tell the page.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QWidget>

namespace kae::test {

struct AccessibleEdit {
    enum class Kind { Replace, Insert, Delete, SetValue, Toggle, Press };
    Kind kind = Kind::Replace;
    QString text;   // Replace (the whole text), Insert
    int from = 0;   // Insert: offset; Delete: first character
    int to = 0;     // Delete: one past the last character
    double value = 0;

    static AccessibleEdit replace(const QString& text) { return make(Kind::Replace, text); }
    static AccessibleEdit insert(int offset, const QString& text) { return make(Kind::Insert, text, offset); }
    static AccessibleEdit erase(int from, int to) { return make(Kind::Delete, {}, from, to); }
    static AccessibleEdit setValue(double value) { return make(Kind::SetValue, {}, 0, 0, value); }
    static AccessibleEdit toggle() { return make(Kind::Toggle); }
    // A button's press is carried out a moment later, as a click is shown.
    static AccessibleEdit press() { return make(Kind::Press); }

private:
    static AccessibleEdit make(Kind kind, const QString& text = {}, int from = 0, int to = 0, double value = 0) {
        AccessibleEdit e;
        e.kind = kind;
        e.text = text;
        e.from = from;
        e.to = to;
        e.value = value;
        return e;
    }
};

inline QAccessibleInterface* accessibleOf(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a) qFatal("%s has no accessible interface", qPrintable(w->objectName()));
    return a;
}

// Carries out the edit; false when the control does not offer that way.
inline bool editAccessibly(QWidget* w, const AccessibleEdit& edit) {
    QAccessibleInterface* a = accessibleOf(w);
    switch (edit.kind) {
    case AccessibleEdit::Kind::Replace:
    case AccessibleEdit::Kind::Insert:
    case AccessibleEdit::Kind::Delete: {
        QAccessibleEditableTextInterface* text = a->editableTextInterface();
        if (!text || !a->textInterface()) return false;
        if (edit.kind == AccessibleEdit::Kind::Replace)
            text->replaceText(0, a->textInterface()->characterCount(), edit.text);
        else if (edit.kind == AccessibleEdit::Kind::Insert) text->insertText(edit.from, edit.text);
        else text->deleteText(edit.from, edit.to);
        return true;
    }
    case AccessibleEdit::Kind::SetValue:
        if (!a->valueInterface()) return false;
        a->valueInterface()->setCurrentValue(edit.value);
        return true;
    case AccessibleEdit::Kind::Toggle:
    case AccessibleEdit::Kind::Press: {
        QAccessibleActionInterface* actions = a->actionInterface();
        QString name = edit.kind == AccessibleEdit::Kind::Toggle ? QAccessibleActionInterface::toggleAction()
                                                                 : QAccessibleActionInterface::pressAction();
        if (!actions || !actions->actionNames().contains(name)) return false;
        actions->doAction(name);
        return true;
    }
    }
    return false;
}

}  // namespace kae::test
