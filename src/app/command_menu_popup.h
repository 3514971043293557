#pragma once
// The top level of the command menu: a pop-up of owner-drawn entries laid
// out in columns, a new column starting wherever the menu file breaks one.
// Entries are 22 pixels high, a separator 4; a column is 170 pixels wide, or
// as wide as its longest caption needs. Entries are the widget's actions, in
// order; an entry with a submenu opens that QMenu beside the whole menu (the
// last column's to the right, the others' to the left where the screen has
// room), never over a column. Arrow keys move within a column and across
// columns, Return chooses, Escape closes; assistive tools see every entry as
// a menu item.

#include <QIcon>
#include <QMenu>
#include <QWidget>
#include <vector>

class QAction;
class QFontMetrics;
class QPainter;

namespace kae::app {

// One entry drawn as the command menu draws it (also inside its submenus).
struct CommandEntryLook {
    QString caption;
    QIcon icon;
    bool separator = false;
    bool selected = false;
    bool submenu = false;
};
void drawCommandEntry(QPainter& painter, const QRect& rect, const QPalette& palette, const CommandEntryLook& look,
                      const QWidget* widget);
// The width an entry needs for its caption (at least the 170 of the menu
// file's design): the icon column, the text and, for a submenu, its arrow.
int commandEntryWidth(const QFontMetrics& metrics, const QString& caption, bool submenu);

// A submenu of the command menu. Qt places a submenu of a submenu to the
// right of its menu; one that would cover the command menu itself (its menu
// having opened to the left) goes to the left of its menu instead.
class CommandSubmenu : public QMenu {
    Q_OBJECT
public:
    explicit CommandSubmenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

protected:
    void showEvent(QShowEvent* event) override;
};

class CommandMenuPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntryWidth = 170;
    static constexpr int kEntryHeight = 22;
    static constexpr int kSeparatorHeight = 4;
    static constexpr int kFrame = 1;

    explicit CommandMenuPopup(QWidget* parent);

    // Removes every entry, with the submenus it owns.
    void clearEntries();
    // `newColumn`: the entry is the first of a new column.
    QAction* addEntry(const QIcon& icon, const QString& caption, bool newColumn);
    void addSubmenu(QMenu* menu, bool newColumn);  // the popup takes the menu
    void addSeparator(bool newColumn);

    void popup(const QPoint& at);
    // Where an entry stands, in the popup's coordinates (empty for none of its entries).
    QRect entryRect(const QAction* action) const;
    int columnCount() const { return columns_; }
    QAction* activeAction() const { return active_; }
    void setActiveAction(QAction* action);
    // Chooses an entry: a plain one runs its action and closes the popup, a
    // submenu entry opens its menu (with its first entry active when `byKey`).
    void activate(QAction* action, bool byKey);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void add(QAction* action, bool newColumn);
    void layoutEntries();
    QAction* entryAt(const QPoint& point) const;
    std::vector<QAction*> selectable() const;
    // The entry of the column `step` away whose top is nearest the active one's.
    QAction* besideActive(int step) const;
    int columnOf(const QAction* action) const;
    void closeSubmenu();
    // Where the submenu of the entry `r` opens, in global coordinates.
    QPoint submenuPlace(const QRect& r, QMenu* menu) const;

    std::vector<QRect> rects_;  // of actions(), in order
    std::vector<int> columnOf_;  // the column of each of actions()
    int columns_ = 0;
    QAction* active_ = nullptr;
    QMenu* openSubmenu_ = nullptr;
};

}  // namespace kae::app
