/*
 * Builds the buttons that hand a command to the command menu or the Script window. At a click a
 * button makes a CommandTarget, which bundles the anchor widget with one function to read the text
 * and one to replace it, and passes it to the callback taken from PageServices. Single fields use
 * the free functions; the panel does the same for a grid cell, but can decline when no row is
 * current.
 */
#include "app/widgets/command_buttons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <optional>

namespace kae::app {

namespace {

QToolButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

}  // namespace

// Both functions keep the bare field pointer, so the field must outlive the target and whatever
// holds a copy of it.
CommandTarget fieldTarget(QLineEdit* field, QWidget* anchor) {
    CommandTarget target;
    target.anchor = anchor;
    target.text = [field] { return field->text(); };
    target.insert = [field](const QString& command) { field->setText(command); };
    return target;
}

QToolButton* commandMenuButton(QWidget* parent, const char* name, const PageServices& services,
                               std::function<CommandTarget(QWidget* anchor)> target) {
    QToolButton* b = button(parent, name, "...", "Choose a command");
    // The callback is copied because the services reference may no longer be valid when the click
    // comes. An empty callback makes the click do nothing.
    auto open = services.openCommandMenu;
    QObject::connect(b, &QToolButton::clicked, b, [b, open, target] {
        if (open) open(target(b));
    });
    return b;
}

QToolButton* scriptWindowButton(QWidget* parent, const char* name, const PageServices& services,
                                std::function<CommandTarget(QWidget* anchor)> target) {
    QToolButton* b = button(parent, name, "+", "Edit the commands one a line");
    auto open = services.openScriptWindow;
    QObject::connect(b, &QToolButton::clicked, b, [b, open, target] {
        if (open) open(target(b));
    });
    return b;
}

QHBoxLayout* commandFieldRow(QWidget* parent, QLineEdit* field, const char* menuButton, const char* scriptButton,
                             const PageServices& services) {
    auto* layout = new QHBoxLayout;
    layout->setSpacing(2);
    layout->addWidget(field, 1);
    // Both buttons share this factory; each passes itself as the anchor.
    auto target = [field](QWidget* anchor) { return fieldTarget(field, anchor); };
    layout->addWidget(commandMenuButton(parent, menuButton, services, target));
    // A null script button name leaves the row with the menu button alone.
    if (scriptButton) layout->addWidget(scriptWindowButton(parent, scriptButton, services, target));
    return layout;
}

CommandPanel::CommandPanel(const PageServices& services, std::function<std::optional<QString>()> text,
                           std::function<void(const QString&)> insert, QWidget* parent)
    : QWidget(parent) {
    setObjectName("pcom");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto open = services.openCommandMenu, script = services.openScriptWindow;
    // The text is read once, at the click, and the target keeps that copy even if the selection
    // moves afterwards. The insert function is not frozen in this way: it acts on whatever is
    // selected when it runs.
    auto target = [text, insert](QWidget* anchor) -> std::optional<CommandTarget> {
        std::optional<QString> current = text();
        if (!current) return std::nullopt;
        CommandTarget t;
        t.anchor = anchor;
        QString held = *current;
        t.text = [held] { return held; };
        t.insert = insert;
        return t;
    };
    menu_ = button(this, "b_browse_change", "...", "Choose a command");
    script_ = button(this, "b_browse_add", "+", "Edit the commands one a line");
    connect(menu_, &QToolButton::clicked, this, [this, open, target] {
        // Without a selected cell there is no target, and the menu is not opened.
        if (auto t = target(menu_); t && open) open(*t);
    });
    connect(script_, &QToolButton::clicked, this, [this, script, target] {
        if (auto t = target(script_); t && script) script(*t);
    });
    layout->addWidget(menu_);
    layout->addWidget(script_);
    layout->addStretch(1);
}

// The current row is looked up anew in each call, while the column is fixed. No current row gives
// nullopt, but an empty cell without an item gives an empty text, so its buttons still work.
CommandPanel::CommandPanel(const PageServices& services, QTableWidget* grid, int column, QWidget* parent)
    : CommandPanel(
          services,
          [grid, column]() -> std::optional<QString> {
              int row = grid->currentRow();
              if (row < 0) return std::nullopt;
              QTableWidgetItem* item = grid->item(row, column);
              return item ? item->text() : QString();
          },
          [grid, column](const QString& command) {
              int row = grid->currentRow();
              if (row < 0) return;
              if (QTableWidgetItem* item = grid->item(row, column)) item->setText(command);
              else grid->setItem(row, column, new QTableWidgetItem(command));
          },
          parent) {}

}  // namespace kae::app
