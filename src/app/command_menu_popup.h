#pragma once
// The top level of the command menu: a pop-up of owner-drawn entries laid
// out in columns, a new column starting wherever the menu file breaks one.
// Every entry is 170 by 22 pixels, a separator 4 high. Entries are the
// widget's actions, in order; an entry with a submenu opens that QMenu
// beside it. Arrow keys move within a column and across columns, Return
// chooses, Escape closes; assistive tools see every entry as a menu item.

#include <QIcon>
#include <QWidget>
#include <vector>

class QAction;
class QMenu;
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
    void closeSubmenu();

    std::vector<QRect> rects_;  // of actions(), in order
    int columns_ = 0;
    QAction* active_ = nullptr;
    QMenu* openSubmenu_ = nullptr;
};

}  // namespace kae::app
