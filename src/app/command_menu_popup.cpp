/*
 * Lays out, draws and runs a popup menu in columns, whose entries are the QActions added to it.
 * Adding or clearing entries runs layoutEntries(), which fills rects_ and columnOf_ in the order
 * of actions(); painting, hit tests and keys then look entries up by that shared index. Mouse,
 * keys and assistive tools meet in activate(), which opens a submenu or triggers the action, while
 * setActiveAction() moves the highlight. Nested menus are QMenus and share the drawing through
 * drawCommandEntry(). Hiding the popup closes the open submenu and clears the highlight.
 */
#include "app/command_menu_popup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cstdlib>

namespace kae::app {

namespace {

// Name of the dynamic property that marks an entry as starting a new column. Stored on the action
// itself, it lets layoutEntries() rebuild the columns from actions() alone.
constexpr const char* kColumnBreak = "kaeColumnBreak";

// What assistive tools see of one entry: a menu item (or a separator) named
// by its caption, which "Press" (or "ShowMenu" for a submenu) chooses.
class EntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    EntryAccessible(CommandMenuPopup* popup, QAction* action) : popup_(popup), action_(action) {}

    // Both pointers are QPointers and turn null when their object is deleted, so an interface that
    // a tool still holds reports itself invalid instead of reading freed memory.
    bool isValid() const override { return popup_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return popup_ ? popup_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(popup_.data()); }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && action_ && action_->menu() ? QAccessible::queryAccessibleInterface(action_->menu())
                                                        : nullptr;
    }
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && action_ && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && action_ ? action_->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        s.focusable = !action_->isSeparator();
        s.focused = s.selected = popup_->activeAction() == action_;
        s.hasPopup = action_->menu() != nullptr;
        s.invisible = !popup_->isVisible();
        return s;
    }
    QRect rect() const override {
        if (!isValid()) return {};
        QRect r = popup_->entryRect(action_);
        return QRect(popup_->mapToGlobal(r.topLeft()), r.size());
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid() || action_->isSeparator()) return {};
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    // Takes the path of a key press, so a submenu opened by a tool gets its first entry
    // highlighted. Names that actionNames() does not offer are ignored, which leaves separators
    // without any action.
    void doAction(const QString& name) override {
        if (isValid() && actionNames().contains(name)) popup_->activate(action_, true);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<CommandMenuPopup> popup_;
    QPointer<QAction> action_;
};

// The entry's interface, made once and kept by Qt's cache until the action goes.
QAccessibleInterface* entryInterface(CommandMenuPopup* popup, QAction* action) {
    // Asking the cache first keeps one interface for each action. For an action not yet
    // registered, the factory below returns null, as it answers only for the popup's class.
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(action)) return known;
    auto* made = new EntryAccessible(popup, action);
    QAccessible::registerAccessibleInterface(made);
    return made;
}

class PopupAccessible : public QAccessibleWidget {
public:
    explicit PopupAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::PopupMenu) {}
    int childCount() const override { return int(popup()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = popup()->actions();
        return index >= 0 && index < actions.size() ? entryInterface(popup(), actions[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(popup()->actions().indexOf(qobject_cast<QAction*>(child->object()))) : -1;
    }
    QAccessibleInterface* focusChild() const override {
        return popup()->activeAction() ? entryInterface(popup(), popup()->activeAction()) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QAction* action : popup()->actions())
            if (popup()->entryRect(action).contains(popup()->mapFromGlobal(QPoint(x, y))))
                return entryInterface(popup(), action);
        return nullptr;
    }

private:
    CommandMenuPopup* popup() const { return static_cast<CommandMenuPopup*>(widget()); }
};

// Qt asks the installed factories about objects of many classes; null leaves the others to their
// usual interfaces. The class name check is also what makes the cast in PopupAccessible::popup()
// valid.
QAccessibleInterface* popupAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(CommandMenuPopup::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new PopupAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void drawCommandEntry(QPainter& painter, const QRect& r, const QPalette& palette, const CommandEntryLook& look,
                      const QWidget* widget) {
    if (look.separator) {
        painter.fillRect(r, palette.color(QPalette::Window));
        painter.setPen(palette.color(QPalette::Dark));
        painter.drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
        painter.setPen(palette.color(QPalette::Light));
        painter.drawLine(r.left(), r.top() + 2, r.right(), r.top() + 2);
        return;
    }
    // An entry captioned "_" never shows as selected.
    const bool selected = look.selected && look.caption != "_";
    painter.fillRect(r, palette.color(selected ? QPalette::Highlight : QPalette::Window));
    if (!look.icon.isNull()) painter.drawPixmap(r.left() + 2, r.top() + 2, look.icon.pixmap(16, 16));
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
    painter.drawText(QRect(r.left() + 24, r.top(), r.width() - 24, 20), Qt::AlignVCenter | Qt::TextShowMnemonic,
                     look.caption);
    if (look.submenu && widget) {
        QStyleOption arrow;
        arrow.initFrom(widget);
        // Right edges of a QRect are inclusive: in a row from 0 to 169 the arrow's box covers 155
        // to 166, which leaves three pixels at the end.
        arrow.rect = QRect(r.right() - 14, r.top() + 4, 12, 14);
        arrow.palette = palette;
        if (selected) arrow.palette.setColor(QPalette::ButtonText, palette.color(QPalette::HighlightedText));
        widget->style()->drawPrimitive(QStyle::PE_IndicatorArrowRight, &arrow, &painter, widget);
    }
}

int commandEntryWidth(const QFontMetrics& metrics, const QString& caption, bool submenu) {
    constexpr int kIconColumn = 24, kArrowRoom = 18, kEndMargin = 6;
    const int text = metrics.horizontalAdvance(QString(caption).remove('&'));
    // A caption 150 pixels wide that opens a submenu needs 24 + 150 + 18 + 6 = 198. One of 100
    // without a submenu needs 130 and gets the minimum of kEntryWidth. The '&' marks are left out
    // of the measure because they are drawn as underlines.
    return std::max(CommandMenuPopup::kEntryWidth, kIconColumn + text + (submenu ? kArrowRoom : 0) + kEndMargin);
}

// Corrects the place QMenu chose for a menu nested in a submenu that opened to the left, where it
// could cover the popup. With the popup starting at 500 and the opener spanning 330 to 499, a
// nested menu 170 wide moves to 330 - 170 = 160. A first-level submenu has the popup as its
// parent, not a QMenu, and is left where submenuPlace() put it.
void CommandSubmenu::showEvent(QShowEvent* event) {
    QMenu::showEvent(event);
    auto* opener = qobject_cast<QMenu*>(parentWidget());
    CommandMenuPopup* top = nullptr;
    for (QWidget* w = parentWidget(); w && !top; w = w->parentWidget()) top = qobject_cast<CommandMenuPopup*>(w);
    if (!opener || !top || !top->isVisible() || !geometry().intersects(top->geometry())) return;
    if (opener->geometry().right() < top->geometry().left()) move(opener->x() - width(), y());
}

CommandMenuPopup::CommandMenuPopup(QWidget* parent) : QWidget(parent, Qt::Popup) {
    // A function-local static runs this once, however many popups are made; a second installation
    // would only repeat the first.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(popupAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    // Without tracking, Qt reports moves only while a button is held, and the highlight would not
    // follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAccessibleName("Commands");
}

// The open submenu and the highlight are let go first, since both may refer to objects deleted
// below. Only what has the popup as its parent is deleted; other actions are just removed.
// actions() returns a copy, so removing entries does not disturb the loop.
void CommandMenuPopup::clearEntries() {
    closeSubmenu();
    setActiveAction(nullptr);
    for (QAction* action : actions()) {
        removeAction(action);
        if (QMenu* menu = action->menu(); menu && menu->parent() == this) delete menu;  // its menu action with it
        else if (action->parent() == this) delete action;
    }
    layoutEntries();
}

void CommandMenuPopup::add(QAction* action, bool newColumn) {
    action->setProperty(kColumnBreak, newColumn);
    addAction(action);
    layoutEntries();
}

QAction* CommandMenuPopup::addEntry(const QIcon& icon, const QString& caption, bool newColumn) {
    auto* action = new QAction(icon, caption, this);
    // Qt calls slots in the order they were connected, and the caller connects its own only after
    // this returns. The popup is therefore hidden before the command runs and perhaps opens a
    // dialog.
    connect(action, &QAction::triggered, this, &QWidget::hide);
    add(action, newColumn);
    return action;
}

void CommandMenuPopup::addSubmenu(QMenu* menu, bool newColumn) {
    // Becoming the parent is what lets clearEntries() delete the menu later. The flags are passed
    // along because setParent() would otherwise reset them and the menu would no longer be a
    // window.
    menu->setParent(this, menu->windowFlags());
    // A choice anywhere below the submenu ends the whole menu.
    connect(menu, &QMenu::triggered, this, &QWidget::hide);
    add(menu->menuAction(), newColumn);
}

void CommandMenuPopup::addSeparator(bool newColumn) {
    auto* action = new QAction(this);
    action->setSeparator(true);
    add(action, newColumn);
}

// Works in two passes: the first gives each entry a column, top and height and finds the widest
// caption of each column, the second turns these into rectangles. The left edges have to wait,
// since a late caption can still widen an earlier entry's column.
void CommandMenuPopup::layoutEntries() {
    rects_.clear();
    columnOf_.clear();
    std::vector<int> widths, tops, heights;
    int y = kFrame, tallest = 0;
    for (QAction* action : actions()) {
        // The test on y ignores a break while the current column is empty, so a break on the very
        // first entry does not leave a blank column before it.
        if (widths.empty() || (action->property(kColumnBreak).toBool() && y > kFrame)) {
            widths.push_back(kEntryWidth);
            y = kFrame;
        }
        const int height = action->isSeparator() ? kSeparatorHeight : kEntryHeight;
        if (!action->isSeparator())
            widths.back() = std::max(widths.back(), commandEntryWidth(fontMetrics(), action->text(), action->menu()));
        columnOf_.push_back(int(widths.size()) - 1);
        tops.push_back(y);
        heights.push_back(height);
        y += height;
        tallest = std::max(tallest, y);
    }
    columns_ = int(widths.size());
    std::vector<int> lefts;
    int x = kFrame;
    for (int width : widths) {
        lefts.push_back(x);
        x += width;
    }
    for (size_t i = 0; i < columnOf_.size(); ++i)
        rects_.emplace_back(lefts[size_t(columnOf_[i])], tops[i], widths[size_t(columnOf_[i])], heights[i]);
    // With no entries x and tallest fall back to the frame, which still gives a popup one entry
    // wide and two frames high.
    setFixedSize(std::max(x, kFrame + kEntryWidth) + kFrame, std::max(tallest, kFrame) + kFrame);
    update();
}

int CommandMenuPopup::columnOf(const QAction* action) const {
    qsizetype at = actions().indexOf(const_cast<QAction*>(action));
    return at >= 0 && size_t(at) < columnOf_.size() ? columnOf_[size_t(at)] : -1;
}

QRect CommandMenuPopup::entryRect(const QAction* action) const {
    const QList<QAction*> list = actions();
    qsizetype at = list.indexOf(const_cast<QAction*>(action));
    return at >= 0 && size_t(at) < rects_.size() ? rects_[size_t(at)] : QRect();
}

// Separators are never hit, nor is the frame or the empty foot of a short column. Checking both
// lengths covers an action list that has changed since the last layout.
QAction* CommandMenuPopup::entryAt(const QPoint& point) const {
    const QList<QAction*> list = actions();
    for (size_t i = 0; i < rects_.size() && i < size_t(list.size()); ++i)
        if (rects_[i].contains(point) && !list[qsizetype(i)]->isSeparator()) return list[qsizetype(i)];
    return nullptr;
}

std::vector<QAction*> CommandMenuPopup::selectable() const {
    std::vector<QAction*> entries;
    for (QAction* action : actions())
        if (!action->isSeparator() && action->isVisible()) entries.push_back(action);
    return entries;
}

void CommandMenuPopup::popup(const QPoint& at) {
    layoutEntries();
    // Wholly on the screen: moved left or up where it would run past an edge.
    QPoint place = at;
    if (QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect room = screen->availableGeometry();
        // On a screen from 0 to 1919, a popup 400 wide asked for at 1700 moves to 1920 - 400 =
        // 1520. The left edge is applied last, so a popup wider than the screen still shows its
        // start.
        place.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - width())));
        place.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - height())));
    }
    move(place);
    show();
    raise();
    activateWindow();
    setFocus(Qt::PopupFocusReason);
}

void CommandMenuPopup::setActiveAction(QAction* action) {
    // Mouse moves and keys may name the same entry again; returning here spares a repaint and a
    // repeated focus message to assistive tools.
    if (action == active_) return;
    active_ = action;
    update();
    if (action && QAccessible::isActive()) {
        QAccessibleEvent focus(entryInterface(this, action), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void CommandMenuPopup::closeSubmenu() {
    if (openSubmenu_) openSubmenu_->hide();
    openSubmenu_ = nullptr;
}

void CommandMenuPopup::activate(QAction* action, bool byKey) {
    // The caller may hold an action that has since been removed from the popup, so membership is
    // checked before anything is opened or triggered.
    if (!action || action->isSeparator() || !actions().contains(action)) return;
    setActiveAction(action);
    if (QMenu* menu = action->menu()) {
        if (openSubmenu_ == menu && menu->isVisible()) {
            if (byKey && !menu->actions().isEmpty()) menu->setActiveAction(menu->actions().first());
            return;
        }
        closeSubmenu();
        openSubmenu_ = menu;
        menu->popup(submenuPlace(entryRect(action), menu));
        if (byKey) {
            // Opened by key, the submenu needs a highlight for the next key press to start from;
            // leading separators are passed over. Opened by mouse, it waits for the pointer.
            for (QAction* first : menu->actions())
                if (!first->isSeparator()) {
                    menu->setActiveAction(first);
                    break;
                }
        }
        return;
    }
    closeSubmenu();
    action->trigger();  // which hides the popup
}

// Puts the submenu against the popup's left or right edge, level with its entry. Take a screen
// from 0 to 1919, a popup from 1500 to 1899 and a submenu 170 wide: the right side has 20 pixels
// and the left 1500, so even a last-column submenu goes left, to 1330. If no screen area is known,
// the right side is used.
QPoint CommandMenuPopup::submenuPlace(const QRect& r, QMenu* menu) const {
    const QPoint right = mapToGlobal(QPoint(width(), r.top()));
    const int menuWidth = menu->sizeHint().width();
    const QPoint left(mapToGlobal(QPoint(0, 0)).x() - menuWidth, right.y());
    const QScreen* screen = QGuiApplication::screenAt(right);
    if (!screen) screen = this->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    if (room.isNull()) return right;
    const int roomRight = room.right() + 1 - right.x(), roomLeft = left.x() + menuWidth - room.left();
    // The last column's submenus open to the right, the others' to the left:
    // the pointer reaches them without crossing another column's entries.
    // Where the screen has no room for that, the other side; with room on
    // neither, the side with more.
    const bool lastColumn = r.right() + 1 + kFrame >= width();
    const bool preferRight = lastColumn ? roomRight >= menuWidth || roomRight >= roomLeft
                                        : roomLeft < menuWidth && roomRight > roomLeft;
    return preferRight ? right : left;
}

// Finds the entry in the neighbouring column whose top is nearest to the active one's. Of two
// equally near, the earlier wins, because only a smaller distance replaces the best. Returns null
// with nothing active, in a single column or past the outer columns.
QAction* CommandMenuPopup::besideActive(int step) const {
    if (!active_ || columns_ < 2) return nullptr;
    const QRect from = entryRect(active_);
    const int column = columnOf(active_) + step;
    if (column < 0 || column >= columns_) return nullptr;
    QAction* best = nullptr;
    int distance = 0;
    for (QAction* action : selectable()) {
        QRect r = entryRect(action);
        if (columnOf(action) != column) continue;
        int d = std::abs(r.top() - from.top());
        if (!best || d < distance) best = action, distance = d;
    }
    return best;
}

bool CommandMenuPopup::event(QEvent* event) {
    // Tab and Backtab move through the entries as Down and Up do, not out of the popup.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // QWidget::event() would use Tab to move the focus before keyPressEvent() saw it, so
            // the key is handed over directly and reported as handled.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void CommandMenuPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    // The whole area in the menu colour first: the foot of a shorter column too.
    painter.fillRect(rect(), pal.color(QPalette::Window));
    painter.setPen(pal.color(QPalette::Dark));
    // A one-pixel outline is drawn one pixel beyond the rectangle's right and bottom edges, so the
    // rectangle is shrunk to stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QList<QAction*> list = actions();
    for (size_t i = 0; i < rects_.size() && i < size_t(list.size()); ++i) {
        QAction* action = list[qsizetype(i)];
        drawCommandEntry(painter, rects_[i], pal,
                         {action->text(), action->icon(), action->isSeparator(), action == active_,
                          action->menu() != nullptr},
                         this);
    }
}

void CommandMenuPopup::mouseMoveEvent(QMouseEvent* event) {
    QAction* action = entryAt(event->position().toPoint());
    // Moving onto a separator or the frame changes nothing, so an open submenu stays open while
    // the pointer crosses such a gap.
    if (!action || action == active_) return;
    setActiveAction(action);
    if (action->menu()) activate(action, false);
    else closeSubmenu();
}

void CommandMenuPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (QAction* action = entryAt(event->position().toPoint())) activate(action, false);
}

void CommandMenuPopup::keyPressEvent(QKeyEvent* event) {
    const std::vector<QAction*> entries = selectable();
    if (entries.empty()) {
        if (event->key() == Qt::Key_Escape) hide();
        return;
    }
    auto at = std::find(entries.begin(), entries.end(), active_);
    auto step = [&](int by) {
        if (at == entries.end()) return by > 0 ? entries.front() : entries.back();
        // Adding the size keeps the remainder from going negative: with 5 entries, Up from index 0
        // gives (0 - 1 + 5) % 5 = 4, the last one.
        ptrdiff_t i = (at - entries.begin() + by + ptrdiff_t(entries.size())) % ptrdiff_t(entries.size());
        return entries[size_t(i)];
    };
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Tab:
        closeSubmenu();
        setActiveAction(step(1));
        break;
    case Qt::Key_Up:
    case Qt::Key_Backtab:
        closeSubmenu();
        setActiveAction(step(-1));
        break;
    case Qt::Key_Home:
        setActiveAction(entries.front());
        break;
    case Qt::Key_End:
        setActiveAction(entries.back());
        break;
    case Qt::Key_Right:
        // A submenu takes precedence over the neighbouring column. In the last column an entry
        // without a submenu stays highlighted, and with nothing highlighted the first entry is
        // taken.
        if (active_ && active_->menu()) activate(active_, true);
        else if (QAction* beside = besideActive(1)) setActiveAction(beside);
        else if (!active_) setActiveAction(entries.front());
        break;
    case Qt::Key_Left:
        closeSubmenu();
        if (QAction* beside = besideActive(-1)) setActiveAction(beside);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (active_) activate(active_, true);
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Runs however the popup comes to be hidden, by a choice, by Escape or by a click outside, so the
// next opening starts without a highlight or a stray submenu.
void CommandMenuPopup::hideEvent(QHideEvent* event) {
    closeSubmenu();
    setActiveAction(nullptr);
    QWidget::hideEvent(event);
}

}  // namespace kae::app
