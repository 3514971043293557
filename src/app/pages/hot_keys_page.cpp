#include "app/widgets/command_buttons.h"
#include "app/pages/hot_keys_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/theme/shell_messages.h"
#include "app/widgets/hot_key_edit.h"
#include "core/ini/registry.h"
#include "core/theme/program_settings.h"

namespace kae::app {

namespace {

// The second names are the object names buildLayout gives the two check boxes, so a rename has to
// be made in both places.
const SettingBinding kHotKeySettings[] = {
    {theme::setting::EnableHotKeys, "cb_hotkeys"},
    {theme::setting::EnableWinKeys, "cb_winkeys"},
};

constexpr int kHotKeyColumn = 0;
constexpr int kCommandColumn = 1;

// The HotKey column is edited by HotKey1 only: it opens over the cell preset
// with the cell's hot key and gives the cell the combination it took. A cell
// passed through without a key pressed keeps its text, even one that names
// no combination.
class HotKeyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The other methods tell the two kinds of editor apart by a cast to HotKeyEdit, not by column,
    // so whatever is created here decides which path they take.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() != kHotKeyColumn) return QStyledItemDelegate::createEditor(parent, option, index);
        return new HotKeyEdit(parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* hotKey = qobject_cast<HotKeyEdit*>(editor)) hotKey->setShortcutText(index.data().toString());
        else QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* hotKey = qobject_cast<HotKeyEdit*>(editor);
        if (!hotKey) return QStyledItemDelegate::setModelData(editor, model, index);
        if (!hotKey->shortcutText().isEmpty()) model->setData(index, hotKey->shortcutText());
    }

protected:
    // Tab and Shift+Tab leave the grid from an open editor, as from the grid
    // itself (the arrow keys move between the cells), so the keyboard reaches
    // the controls after it. The hot-key editor takes Enter and every
    // combination itself; Escape keeps its meaning.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::KeyPress && editor) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Shift is left out of the mask, so Shift+Tab still counts as plain and leaves the
            // grid, while Ctrl+Tab does not and goes to the hot-key editor as a combination.
            const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (plain && tab) {
                // The commit has to come before the close, because closing ends the editor and its
                // text would be lost with it.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (auto* view = qobject_cast<QWidget*>(parent())) {
                    // The parent is the grid the delegate was created with. It gets a fresh copy
                    // of the key press and, with its own Tab navigation switched off, lets the
                    // focus move on to the next control.
                    QKeyEvent moveOn(QEvent::KeyPress, key->key(), key->modifiers());
                    QCoreApplication::sendEvent(view, &moveOn);
                }
                return true;
            }
            // Returning false hands the key to the hot-key editor. The base filter would take
            // Enter as the end of the edit, so it is reached here by a plain Escape, which closes
            // the editor without a commit.
            if (qobject_cast<HotKeyEdit*>(object) && !(plain && key->key() == Qt::Key_Escape)) return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

// The item has no owner until setItem gives it to the table, so each result has to be passed on to
// the grid.
QTableWidgetItem* cell(const std::string& text) { return new QTableWidgetItem(QString::fromStdString(text)); }

}  // namespace

HotKeysPage::HotKeysPage(PageServices services, QWidget* parent)
    : PropertyPage("hotkeys", std::move(services), parent), binder_(*this, kHotKeySettings) {
    buildLayout();
}

void HotKeysPage::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* panel = new QGroupBox("Hot Keys", this);
    panel->setObjectName("gb_hotkeys");
    auto* column = new QVBoxLayout(panel);

    grid_ = new QTableWidget(1, 2, panel);
    grid_->setObjectName("hkgrid");
    grid_->setAccessibleName("Hot keys");
    grid_->setHorizontalHeaderLabels({"HotKey", "Command"});
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(kRowPitch);
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->setColumnWidth(kHotKeyColumn, kHotKeyColumnWidth);
    grid_->setColumnWidth(kCommandColumn, kCommandColumnWidth);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->setItemDelegate(new HotKeyDelegate(grid_));
    grid_->setTabKeyNavigation(false);
    grid_->setMinimumHeight(8 * kRowPitch);
    connect(grid_, &QTableWidget::itemChanged, this, [this] {
        markDirty();
    });
    column->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton("Add", panel);
    add->setObjectName("BitBtn4");
    add->setToolTip("Add a hot key");
    auto* remove = new QPushButton("Delete", panel);
    remove->setObjectName("BitBtn3");
    remove->setToolTip("Delete the selected hot key");
    connect(add, &QPushButton::clicked, this, &HotKeysPage::addRow);
    connect(remove, &QPushButton::clicked, this, &HotKeysPage::deleteRow);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    // The command of the selected row, through the command menu or the Script window.
    auto* commands = new CommandPanel(services(), grid_, kCommandColumn, panel);
    buttons->addWidget(commands);
    buttons->addStretch(1);
    column->addLayout(buttons);

    for (auto [name, caption] : {std::pair{"cb_hotkeys", "Enable HotKeys"}, std::pair{"cb_winkeys", "Enable WIN-Keys"}}) {
        auto* box = new QCheckBox(caption, panel);
        box->setObjectName(name);
        connect(box, &QCheckBox::toggled, this, [this] {
            markDirty();
        });
        column->addWidget(box);
    }
    outer->addWidget(panel, 1);
}

void HotKeysPage::showRows(const std::vector<theme::HotKeyRow>& rows) {
    FillGuard guard(*this);
    grid_->setCurrentItem(nullptr);
    grid_->clearContents();
    grid_->setRowCount(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        grid_->setItem(int(i), kHotKeyColumn, cell(rows[i].hotKey));
        grid_->setItem(int(i), kCommandColumn, cell(rows[i].command));
    }
}

// A cell without an item reads as empty text. Blank rows are kept in the result, so its indexes
// match the grid's rows, which deleteRow relies on.
std::vector<theme::HotKeyRow> HotKeysPage::rows() const {
    std::vector<theme::HotKeyRow> rows;
    auto text = [this](int row, int column) {
        QTableWidgetItem* item = grid_->item(row, column);
        return item ? item->text().toStdString() : std::string();
    };
    for (int r = 0; r < grid_->rowCount(); ++r) rows.push_back({text(r, kHotKeyColumn), text(r, kCommandColumn)});
    return rows;
}

void HotKeysPage::load(const PageLoad&) {
    state().currentElement = "hotkeys";
    ini::Registry registry(ini::defaultRegistryPath());
    binder_.load(registry);
    showRows(theme::readHotKeyRows(registry));
    grid_->setColumnWidth(kHotKeyColumn, kHotKeyColumnWidth);
    grid_->setColumnWidth(kCommandColumn, kCommandColumnWidth);
    // The Command column is selected; no editor opens before the user moves.
    FillGuard guard(*this);
    QSignalBlocker block(grid_->selectionModel());
    grid_->selectionModel()->setCurrentIndex(grid_->model()->index(0, kCommandColumn),
                                             QItemSelectionModel::ClearAndSelect);
}

void HotKeysPage::apply() {
    if (state().currentElement != "hotkeys") return;  // nothing of this page is loaded
    // An editor still open gives its cell what it holds.
    for (QWidget* editor : grid_->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        emit grid_->itemDelegate()->commitData(editor);
    // Rows and switches go into the same registry object, and flush comes before the notification,
    // so the shell finds the new values when it reads them. Without a notifyShell service the
    // settings are still written.
    ini::Registry registry(ini::defaultRegistryPath());
    theme::writeHotKeyRows(registry, rows());
    binder_.write(registry);
    registry.flush();
    if (services().notifyShell) services().notifyShell(shell::kReloadHotKeys);
}

void HotKeysPage::addRow() {
    {
        FillGuard guard(*this);
        grid_->setRowCount(grid_->rowCount() + 1);
        grid_->setItem(grid_->rowCount() - 1, kHotKeyColumn, cell(""));
        grid_->setItem(grid_->rowCount() - 1, kCommandColumn, cell(""));
    }
    grid_->setCurrentCell(grid_->rowCount() - 1, kHotKeyColumn);
    grid_->setFocus();
    markDirty();
}

void HotKeysPage::deleteRow() {
    int row = grid_->currentRow();
    if (row < 0) return;
    std::vector<theme::HotKeyRow> left = theme::withoutRow(rows(), row);
    showRows(left);
    {
        FillGuard guard(*this);
        QSignalBlocker block(grid_->selectionModel());
        grid_->selectionModel()->setCurrentIndex(grid_->model()->index(std::min(row, int(left.size()) - 1), kCommandColumn),
                                                 QItemSelectionModel::ClearAndSelect);
    }
    markDirty();
}

}  // namespace kae::app
