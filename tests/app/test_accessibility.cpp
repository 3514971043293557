// Every control a keyboard or a screen reader can reach, on every page the
// notebook holds and in the editor's small windows: it has an accessible
// name, and the Tab key reaches it. The pages are taken from the notebook,
// so a page registered later is checked without a change here.

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <set>

#include "app/interface_texts_table.h"
#include "app/property_page.h"
#include "core/theme/catalogue.h"
#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

// The registered pages (the notebook's stand-ins for pages not built yet are left out).
std::vector<kae::app::PropertyPage*> registeredPages(const kae::app::MainWindow& window) {
    std::vector<kae::app::PropertyPage*> pages;
    for (std::string_view name : kae::theme::notebookPages())
        if (auto* p = window.page(QString::fromLatin1(name.data(), int(name.size())))) pages.push_back(p);
    return pages;
}

// The controls under `root` that can take the focus, in `root`'s window
// (menus and pop-ups are windows of their own), shown or not. A widget that
// hands its focus to another (a tab widget to its tab bar) counts as that one.
std::vector<QWidget*> focusableControls(QWidget* root) {
    std::vector<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->window() == root->window() && w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
            controls.push_back(w);
    return controls;
}

QString describe(QWidget* w) {
    return QString("%1 (%2)").arg(w->objectName().isEmpty() ? QString("unnamed") : w->objectName(),
                                  w->metaObject()->className());
}

// A name a screen reader can say: at least one letter or digit, not only arrows or dots.
bool sayable(const QString& name) {
    for (QChar c : name)
        if (c.isLetterOrNumber()) return true;
    return false;
}

// The controls that lack a sayable accessible name (for a field, its buddy
// label's text counts, as Qt reads it). On Linux a combo box's name is its
// text, which may hold no letter ("*.*"); screen readers then say the label
// that the labelled-by relation names.
QStringList unnamed(const std::vector<QWidget*>& controls) {
    QStringList missing;
    for (QWidget* w : controls) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        bool named = a && sayable(a->text(QAccessible::Name));
        if (a && !named)
            for (const auto& [label, relation] : a->relations(QAccessible::Label))
                if (label && sayable(label->text(QAccessible::Name))) named = true;
        if (!named) missing << describe(w);
    }
    return missing;
}

// Presses Tab from the first control until the focus comes back; returns the
// shown, enabled controls of `root` it did not reach.
QStringList missedByTab(QWidget* root) {
    std::vector<QWidget*> expected;
    for (QWidget* w : focusableControls(root))
        if (w->isVisible() && w->isEnabled()) expected.push_back(w);
    if (expected.empty()) return {};
    expected.front()->setFocus(Qt::TabFocusReason);
    QWidget* first = QApplication::focusWidget();
    if (!first) return {"no control takes the focus"};
    std::set<QWidget*> reached{first};
    for (int step = 0; step < 1000; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == first) break;
        reached.insert(now);
    }
    // Tab enters a group of exclusive buttons at its checked one; the
    // arrow keys move within it, so one member reached reaches the group.
    auto groupReached = [&](QWidget* w) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button) return false;
        bool exclusive = button->group() ? button->group()->exclusive() : button->autoExclusive();
        if (!exclusive) return false;
        for (QAbstractButton* other : button->group() ? button->group()->buttons()
                                                      : button->parentWidget()->findChildren<QAbstractButton*>())
            if (reached.count(other)) return true;
        return false;
    };
    QStringList missed;
    for (QWidget* w : expected)
        if (!reached.count(w) && !groupReached(w)) missed << describe(w);
    return missed;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // Every focusable control of every registered page, shown or hidden,
    // and of the editor's small windows.
    void everyControlHasAName() {
        PageEditor e(PageEditor::CopyOf{KAE_SOURCE_DIR "/examples/sample"});
        std::vector<kae::app::PropertyPage*> pages = registeredPages(*e.window);
        QVERIFY(!pages.empty());
        for (kae::app::PropertyPage* page : pages) {
            std::vector<QWidget*> controls = focusableControls(page);
            QVERIFY2(!controls.empty(), qPrintable(page->objectName()));
            QStringList missing = unnamed(controls);
            QVERIFY2(missing.isEmpty(), qPrintable(page->objectName() + ": " + missing.join(", ")));
        }
        int smallWindows = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QString name = w->objectName();
            if (name != kae::app::texts::kIndentsWindowName && name != kae::app::texts::kScriptWindowName &&
                name != kae::app::texts::kPicturePreviewWindowName)
                continue;
            ++smallWindows;
            QStringList missing = unnamed(focusableControls(w));
            QVERIFY2(missing.isEmpty(), qPrintable(name + ": " + missing.join(", ")));
        }
        QVERIFY(smallWindows > 0);  // at least the Indents window of the position panel
    }

    // Each registered page, loaded from every node of the sample theme that
    // opens it (or only shown when none does): Tab reaches each of its
    // shown and enabled controls.
    void tabReachesEveryShownControl() {
        PageEditor e(PageEditor::CopyOf{KAE_SOURCE_DIR "/examples/sample"});
        std::vector<kae::app::PropertyPage*> pages = registeredPages(*e.window);
        std::set<QWidget*> loaded;
        auto check = [&](const QString& where) {
            auto* page = e.window->page(e.window->activePage());
            if (!page) return;
            loaded.insert(page);
            QCoreApplication::processEvents();
            QStringList missed = missedByTab(page);
            QVERIFY2(missed.isEmpty(), qPrintable(where + ": " + missed.join(", ")));
            e.window->setDirty(false);  // the walk left fields; the next node loads afresh
        };
        for (const char* treeName : {"tv_objects", "tv_themewide"}) {
            auto* tree = e.control<QTreeWidget>(treeName);
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                if (tree->isHidden()) QTest::mouseClick(e.control<QWidget>("b_themetree"), Qt::LeftButton);
                tree->setCurrentItem(*it);
                tree->scrollToItem(*it);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
                check((*it)->text(0));
                if (QTest::currentTestFailed()) return;
            }
        }
        for (kae::app::PropertyPage* page : pages)
            if (!loaded.count(page)) {
                e.window->showPage(page->objectName());
                check(page->objectName() + " (not loaded)");
            }
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
