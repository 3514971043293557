/*
 * Puts the chosen language on windows that already exist. The setting is read first, because the
 * fonts, the choice of language file and the texts depend on it; fonts, table rows, the New
 * sub-menu and the composed lists follow in that order. A row finds its window by object name,
 * then the controls inside it by theirs, and a setter picks the Qt call by the control's type. A
 * window or name that is not found is passed over silently, so the list may hold just some of the
 * windows. Between runs a widget keeps its design font in a property.
 */
#include "app/interface_texts_applier.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>

#include "core/theme/program_settings.h"

namespace kae::app {

namespace {

using texts::Sets;

const char* windowName(texts::Window window) {
    switch (window) {
    case texts::Window::Main: return texts::kMainWindowName;
    case texts::Window::Indents: return texts::kIndentsWindowName;
    case texts::Window::Script: return texts::kScriptWindowName;
    case texts::Window::PicturePreview: return texts::kPicturePreviewWindowName;
    }
    return "";
}

QWidget* findWindow(const QList<QWidget*>& windows, texts::Window which) {
    const QString name = QString::fromLatin1(windowName(which));
    for (QWidget* w : windows)
        if (w && w->objectName() == name) return w;
    return nullptr;
}

// The window itself is checked separately, since findChildren looks only below it. The search is
// for QObject, not QWidget, so that actions and button groups are found too, and every object
// sharing the name is returned.
QList<QObject*> controlsNamed(QWidget* window, const QString& name) {
    QList<QObject*> found;
    if (window->objectName() == name) found << window;
    found += window->findChildren<QObject*>(name);
    return found;
}

// A QMenu is also a QWidget and a window of its own, so it must be caught before the last branch,
// which would set its window title instead of its menu title. A child widget of another type, such
// as a line edit, is left as it is.
void setCaption(QObject* control, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(control)) action->setText(text);
    else if (auto* menu = qobject_cast<QMenu*>(control)) menu->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control)) group->setTitle(text);
    else if (auto* widget = qobject_cast<QWidget*>(control); widget && widget->isWindow()) widget->setWindowTitle(text);
}

void setBuddyLabels(QWidget* window, QObject* control, const QString& text) {
    auto* field = qobject_cast<QWidget*>(control);
    if (!field) return;
    // A label knows its buddy but a field does not know its label, so the labels of the whole
    // window are looked through. Several labels may point to the same field, and each gets the
    // text.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == field) label->setText(text);
}

void setToolTip(QObject* control, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(control)) {
        action->setToolTip(text);
    } else if (auto* widget = qobject_cast<QWidget*>(control)) {
        widget->setToolTip(text);
        // A button that shows only a picture is known to a screen reader by its hint.
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->text().isEmpty())
            button->setAccessibleName(text);
    }
}

// Item `index` of a list-like control; an item the control does not have is
// left alone (its page decides how many there are).
void setItem(QObject* control, int index, const QString& text) {
    if (index < 0) return;
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        if (index >= box->count()) return;
        QSignalBlocker block(box);  // an editable box would report a changed text
        box->setItemText(index, text);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        if (index < tabs->count()) tabs->setTabText(index, text);
    } else if (auto* bar = qobject_cast<QTabBar*>(control)) {
        if (index < bar->count()) bar->setTabText(index, text);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        if (QListWidgetItem* it = list->item(index)) it->setText(text);
    } else if (auto* table = qobject_cast<QTableWidget*>(control)) {
        if (index >= table->columnCount()) return;
        // A column may have no header item yet; the table takes ownership of the new one.
        if (QTableWidgetItem* header = table->horizontalHeaderItem(index)) header->setText(text);
        else table->setHorizontalHeaderItem(index, new QTableWidgetItem(text));
    } else if (auto* tree = qobject_cast<QTreeWidget*>(control)) {
        if (index < tree->columnCount()) tree->headerItem()->setText(index, text);
    } else if (auto* menu = qobject_cast<QMenu*>(control)) {
        // Separators are not counted: in a menu of action, separator, action, index 1 is the
        // second action.
        int n = 0;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            if (n++ == index) {
                action->setText(text);
                return;
            }
        }
    } else if (auto* group = qobject_cast<QButtonGroup*>(control)) {
        if (QAbstractButton* button = group->buttons().value(index)) button->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        // Radio buttons are counted in child order at any depth; value() gives null past the last
        // one.
        if (QRadioButton* radio = box->findChildren<QRadioButton*>().value(index)) radio->setText(text);
    }
}

// The tab that shows the page widget `control`.
void setTabOf(QObject* control, const QString& text) {
    auto* page = qobject_cast<QWidget*>(control);
    if (!page) return;
    // The page's direct parent is a stack inside the tab widget, so the search climbs. It ends at
    // the nearest tab widget: if the control is not itself a page there, indexOf gives -1 and no
    // outer tab is tried.
    for (QWidget* up = page->parentWidget(); up; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            int index = tabs->indexOf(page);
            if (index >= 0) tabs->setTabText(index, text);
            return;
        }
}

// Without a main window in the list, or without the property, the layout counts as full.
bool isCompact(const QList<QWidget*>& windows) {
    QWidget* main = findWindow(windows, texts::Window::Main);
    if (!main) return false;
    QVariant compact = main->property("compactLayout");
    return compact.isValid() && compact.toBool();
}

void applyRow(const texts::TextRow& row, QWidget* window, const i18n::LanguageTexts& language) {
    // A row without a section is never looked up: its fallback is the text in each language. The
    // suffix is added to either kind, so "Main Menu" with ":" becomes "Main Menu:".
    QString text = row.section ? QString::fromStdString(language.text(row.section, row.key, row.fallback))
                               : QString::fromUtf8(row.fallback);
    text += QString::fromUtf8(row.suffix);
    // Title rows name no controls, so they must be handled before the loop over names, which would
    // find nothing to do.
    if (row.sets == Sets::WindowTitle) {
        window->setWindowTitle(text);
        return;
    }
    const QStringList names = QString::fromLatin1(row.controls).split(' ', Qt::SkipEmptyParts);
    for (const QString& name : names)
        for (QObject* control : controlsNamed(window, name)) {
            switch (row.sets) {
            case Sets::Caption: setCaption(control, text); break;
            case Sets::Label: setBuddyLabels(window, control, text); break;
            case Sets::ToolTip: setToolTip(control, text); break;
            case Sets::Item: setItem(control, row.index, text); break;
            case Sets::Tab: setTabOf(control, text); break;
            case Sets::WindowTitle: break;
            }
        }
}

// The design font of a widget, kept the first time the language is applied,
// so that each language starts from it rather than from the last one's choice.
QFont designFont(QWidget* widget) {
    QVariant kept = widget->property("kaeDesignFont");
    if (kept.isValid()) return kept.value<QFont>();
    widget->setProperty("kaeDesignFont", widget->font());
    return widget->font();
}

void coverWritingSystem(QWidget* widget, QFontDatabase::WritingSystem system) {
    QFont font = designFont(widget);
    // QFontInfo tells the family really in use, which can differ from the one the font asks for
    // when that is not installed.
    const QString family = QFontInfo(font).family();
    if (!QFontDatabase::writingSystems(family).contains(system)) {
        // Prefer a family that also has the Latin letters of names and numbers.
        const QStringList families = QFontDatabase::families(system);
        auto withLatin = std::find_if(families.begin(), families.end(), [](const QString& f) {
            return QFontDatabase::writingSystems(f).contains(QFontDatabase::Latin);
        });
        if (withLatin != families.end()) font.setFamily(*withLatin);
        else if (!families.isEmpty()) font.setFamily(families.first());
    }
    // Set even when the family was not replaced: after a language that needed another family, this
    // brings the design font back. Only the family ever changes, so size and weight stay as
    // designed.
    widget->setFont(font);
}

void giveFontsWritingSystem(const QList<QWidget*>& windows, QFontDatabase::WritingSystem system) {
    for (QWidget* window : windows) {
        if (!window) continue;
        coverWritingSystem(window, system);
        // Menus and dialogs are windows of their own and do not take their
        // parent's font; nor does a control that was given its own font.
        for (QWidget* child : window->findChildren<QWidget*>())
            if (child->isWindow() || child->objectName() == "rg_dd") coverWritingSystem(child, system);
    }
}

// The context menu's New sub-menu shows the New button's menu item by item;
// where it holds items of its own, they take the captions of the New menu.
void copyNewMenuCaptions(QWidget* main) {
    auto* newMenu = main->findChild<QMenu*>("newmenu");
    auto* subMenuItem = main->findChild<QAction*>("om_new");
    if (!newMenu || !subMenuItem || !subMenuItem->menu()) return;
    const QList<QAction*> from = newMenu->actions();
    const QList<QAction*> to = subMenuItem->menu()->actions();
    // Items are paired by position, up to the end of the shorter menu. Where both menus hold the
    // same action there is nothing to copy.
    for (qsizetype i = 0; i < std::min(from.size(), to.size()); ++i)
        if (from[i] != to[i] && !from[i]->isSeparator()) to[i]->setText(from[i]->text());
}

}  // namespace

QFontDatabase::WritingSystem writingSystemOf(i18n::Charset charset) {
    using C = i18n::Charset;
    using W = QFontDatabase::WritingSystem;
    switch (charset) {
    case C::Russian: return W::Cyrillic;
    case C::Greek: return W::Greek;
    case C::Hebrew: return W::Hebrew;
    case C::Arabic: return W::Arabic;
    case C::Vietnamese: return W::Vietnamese;
    case C::Thai: return W::Thai;
    case C::ShiftJis: return W::Japanese;
    case C::Gb2312: return W::SimplifiedChinese;
    case C::ChineseBig5: return W::TraditionalChinese;
    case C::Hangeul: return W::Korean;
    case C::Ansi:
    case C::Default:
    case C::Turkish:
    case C::Baltic:
    case C::EastEurope: return W::Latin;
    }
    // Reached only by a value outside the enumeration.
    return QFontDatabase::Latin;
}

int interfaceCodePage(const EditorState& state) {
    // The name goes through languageName, as the stored setting does in applyInterfaceTexts, so
    // both follow the same naming rule.
    return i18n::codePageForLanguage(i18n::languageName(state.language));
}

i18n::LanguageSource interfaceLanguageSource(const EditorState& state) {
    // The overlay wins only if it holds the file of this very language. The choice is for the
    // whole file: the source names one folder, and the two are not merged key by key.
    if (!state.overlayPath.empty() && state.overlayPath != state.programPath) {
        i18n::LanguageSource overlay{state.overlayPath, state.language};
        if (i18n::languageFilePath(overlay)) return overlay;
    }
    return {state.programPath, state.language};
}

void fillComposedList(QWidget* window, const texts::ComposedList& list, const i18n::LanguageTexts& language) {
    QStringList items;
    for (const texts::ListItemText& item : list.items)
        items << QString::fromStdString(language.text(item.section, item.key, item.fallback)) +
                     QString::fromUtf8(item.suffix);
    for (QObject* control : controlsNamed(window, QString::fromLatin1(list.control))) {
        auto* box = qobject_cast<QComboBox*>(control);
        if (!box) continue;
        QSignalBlocker block(box);
        // With the right number of items only the texts are replaced, which leaves the choice and
        // any data stored with the items untouched.
        if (box->count() == items.size()) {
            for (int i = 0; i < items.size(); ++i) box->setItemText(i, items[i]);
            continue;
        }
        // Must be read before clear(), which drops the choice. Index 4 is chosen again after the
        // rebuild; index 17 in a list that now has 16 items becomes -1, no choice, instead of the
        // first item that addItems would leave selected.
        int chosen = box->currentIndex();
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(chosen < items.size() ? chosen : -1);
    }
}

void applyInterfaceTexts(EditorState& state, const QList<QWidget*>& windows) {
    // Everything below reads state.language, so it must be set first.
    state.language = i18n::languageName(theme::storedSettingText(theme::setting::Language));

    giveFontsWritingSystem(windows, writingSystemOf(i18n::charsetForLanguage(state.language)));

    const i18n::LanguageTexts language(interfaceLanguageSource(state));
    const texts::Layout layout = isCompact(windows) ? texts::Layout::Compact : texts::Layout::Full;
    for (const texts::TextRow& row : texts::textRows()) {
        // Rows for Any layout pass; the others must match. In the compact layout b_close therefore
        // gets "Ok" and its "Close" row is skipped.
        if (row.layout != texts::Layout::Any && row.layout != layout) continue;
        if (QWidget* window = findWindow(windows, row.window)) applyRow(row, window, language);
    }
    // Must follow the rows, because the sub-menu copies captions that the rows have just given to
    // the New menu. The composed lists are looked for in the main window alone.
    if (QWidget* main = findWindow(windows, texts::Window::Main)) {
        copyNewMenuCaptions(main);
        for (const texts::ComposedList& list : texts::composedLists()) fillComposedList(main, list, language);
    }
}

}  // namespace kae::app
