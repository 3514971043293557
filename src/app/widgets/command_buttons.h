#pragma once
// The buttons of a command field: "..." opens the command menu beside it,
// "+" the Script window on the field's text; a chosen command replaces the
// field's text. `CommandPanel` (`pcom`) is the pair for the selected cell of
// a grid, used by the hot-key grid and the menu grid.

#include <QWidget>
#include <functional>

#include "app/command_builder.h"
#include "app/property_page.h"

class QHBoxLayout;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace kae::app {

// A target that replaces the text of `field`.
CommandTarget fieldTarget(QLineEdit* field, QWidget* anchor);

QToolButton* commandMenuButton(QWidget* parent, const char* name, const PageServices& services,
                               std::function<CommandTarget(QWidget* anchor)> target);
QToolButton* scriptWindowButton(QWidget* parent, const char* name, const PageServices& services,
                                std::function<CommandTarget(QWidget* anchor)> target);
// The field and its two buttons in a row; the field keeps its parent, so its
// caption still names it for a screen reader.
QHBoxLayout* commandFieldRow(QWidget* parent, QLineEdit* field, const char* menuButton, const char* scriptButton,
                         const PageServices& services);

class CommandPanel : public QWidget {
    Q_OBJECT
public:
    // `text` reads the command of the selected cell and `insert` replaces it;
    // with no cell selected `text` gives nullopt and the buttons do nothing.
    CommandPanel(const PageServices& services, std::function<std::optional<QString>()> text,
                 std::function<void(const QString&)> insert, QWidget* parent = nullptr);

    // The panel for the cells of `column` in the selected row of `grid`.
    CommandPanel(const PageServices& services, QTableWidget* grid, int column, QWidget* parent = nullptr);

    QToolButton* menuButton() const { return menu_; }
    QToolButton* scriptButton() const { return script_; }

private:
    QToolButton* menu_;
    QToolButton* script_;
};

}  // namespace kae::app
