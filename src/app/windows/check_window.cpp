#include "app/windows/check_window.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace kae::app {

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Findings handed over to the list at once.
constexpr size_t kBatch = 4096;

// Thrown by the sink of a check that is no longer wanted: it ends the check.
struct CheckStopped {};

// A field of a copied line holds no tab or line break: they would split it.
QString field(QString s) {
    for (QChar& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

enum Column { SeverityColumn, FileColumn, SectionColumn, KeyColumn, ProblemColumn, ColumnCount };

}  // namespace

// The findings as rows of five columns; the whole text of a cell is its tooltip.
class FindingModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    const theme::FindingStore& store() const { return store_; }

    void clear() {
        beginResetModel();
        store_.clear();
        endResetModel();
    }
    void append(const std::vector<theme::Finding>& batch) {
        if (batch.empty()) return;
        beginInsertRows({}, int(store_.size()), int(store_.size() + batch.size()) - 1);
        for (const theme::Finding& f : batch) store_.add(f);
        endInsertRows();
    }
    QString cell(size_t row, int column) const {
        switch (column) {
        case SeverityColumn: return text(theme::severityName(store_.severity(row)));
        case FileColumn: return text(store_.file(row));
        case SectionColumn: return text(store_.section(row));
        case KeyColumn: return text(store_.key(row));
        default: return text(store_.message(row));
        }
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(store_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
        return cell(size_t(index.row()), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const kTitles[] = {"Severity", "File", "Section", "Key", "Problem"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
        return QString(kTitles[section]);
    }

private:
    theme::FindingStore store_;
};

CheckWindow::CheckWindow(QWidget* owner, std::function<theme::IconSearchFolders()> folders,
                         std::function<void(const theme::Finding&)> showNode,
                         std::function<void(const theme::Finding&)> findReferences)
    : QWidget(owner, Qt::Window),
      folders_(std::move(folders)),
      showNode_(std::move(showNode)),
      findReferences_(std::move(findReferences)) {
    setObjectName("f_check");
    setWindowTitle("Check theme");
    resize(720, 360);
    auto* layout = new QVBoxLayout(this);
    state_ = new QLabel(this);
    state_->setObjectName("l_check");
    layout->addWidget(state_);

    model_ = new FindingModel(this);
    list_ = new QTableView(this);
    list_->setObjectName("lv_check");
    list_->setAccessibleName("Problems");
    list_->setModel(model_);
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->setCornerButtonEnabled(false);
    // Rows of one height, none measured: the list may hold millions.
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setTextElideMode(Qt::ElideMiddle);
    // Every column is the user's to widen; the problem takes what is left.
    QHeaderView* header = list_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // Fitted to the rows in view only: measuring a thousand rows takes longer than the check.
    header->setResizeContentsPrecision(0);
    const QFontMetrics metrics(list_->font());
    const char* const kWidest[] = {"warning", "desktop00.ini", "section_0000", "fontcolor1"};
    for (int c = 0; c < ProblemColumn; ++c) header->resizeSection(c, metrics.horizontalAdvance(kWidest[c]) + 24);
    state_->setBuddy(list_);
    layout->addWidget(list_, 1);
    // A click or Enter on a row shows its node.
    connect(list_, &QTableView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    connect(list_, &QTableView::activated, this, [this](const QModelIndex& index) { choose(index.row()); });

    auto* copy = new QAction("Copy", list_);
    copy->setObjectName("a_checkcopy");
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    list_->addAction(copy);
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &CheckWindow::copySelected);
    if (findReferences_) {
        auto* references = new QAction("Find references", list_);
        references->setObjectName("a_checkreferences");
        list_->addAction(references);
        connect(references, &QAction::triggered, this, &CheckWindow::findReferencesOfCurrent);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    again_ = new QPushButton("Check again", this);
    again_->setObjectName("b_checkagain");
    close_ = new QPushButton("Close", this);
    close_->setObjectName("b_checkclose");
    buttons->addWidget(again_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    connect(again_, &QPushButton::clicked, this, [this] { check(); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    setTabOrder(list_, again_);
    setTabOrder(again_, close_);
}

CheckWindow::~CheckWindow() { stopChecking(); }

const theme::FindingStore& CheckWindow::findings() const { return model_->store(); }

void CheckWindow::stopChecking() {
    if (stop_) *stop_ = true;
    running_.waitForFinished();
    for (QFuture<void>& ending : ending_) ending.waitForFinished();
}

void CheckWindow::check() {
    if (stop_) *stop_ = true;  // the check under way ends unheard
    ending_.removeIf([](const QFuture<void>& f) { return f.isFinished(); });
    if (running_.isRunning()) ending_.append(running_);
    stop_ = std::make_shared<std::atomic<bool>>(false);
    const unsigned generation = ++generation_;
    const theme::IconSearchFolders folders = folders_();
    model_->clear();
    sinceCounted_.invalidate();
    checking_ = true;
    state_->setText("Checking the theme...");
    again_->setEnabled(false);
    // The check reads the files itself and holds nothing shared: it runs on
    // a thread of the pool with its own copy of the folders, and hands the
    // findings over in batches, at least ten a second while they come: the
    // list takes each while the check goes on.
    running_ = QtConcurrent::run([this, folders, generation, stop = stop_] {
        std::vector<theme::Finding> batch;
        QElapsedTimer sinceSent;
        sinceSent.start();
        auto send = [&](bool last) {
            QMetaObject::invokeMethod(
                this, [this, generation, last, b = std::move(batch)]() mutable { receive(generation, std::move(b), last); },
                Qt::QueuedConnection);
            batch = {};
            sinceSent.restart();
        };
        try {
            theme::checkTheme(folders.themePath, folders, [&](theme::Finding&& f) {
                if (*stop) throw CheckStopped{};
                batch.push_back(std::move(f));
                if (batch.size() >= kBatch || (batch.size() >= 64 && sinceSent.elapsed() >= 100)) send(false);
            });
        } catch (const CheckStopped&) {
            return;
        } catch (const std::exception& e) {
            batch.push_back({theme::Severity::Error, "", "", "", std::string("the check stopped: ") + e.what(), 0});
        }
        send(true);
    });
}

void CheckWindow::receive(unsigned generation, std::vector<theme::Finding> batch, bool last) {
    if (generation != generation_) return;  // of a check no longer wanted
    const bool first = model_->rowCount() == 0 && !batch.empty();
    model_->append(batch);
    if (first) {
        // The columns fit the first findings the window shows; after that they are as the user left them.
        if (!columnsFitted_) {
            for (int c = 0; c < ProblemColumn; ++c) {
                list_->resizeColumnToContents(c);
                list_->horizontalHeader()->resizeSection(c, list_->horizontalHeader()->sectionSize(c) + 12);
            }
            columnsFitted_ = true;
        }
        list_->setCurrentIndex(model_->index(0, 0));
    }
    if (!last) {
        // The count a few times a second: each new text lays the window out again.
        if (!sinceCounted_.isValid() || sinceCounted_.elapsed() >= 250) {
            state_->setText(QString("Checking the theme... %1 found").arg(model_->rowCount()));
            sinceCounted_.start();
        }
        return;
    }
    checking_ = false;
    showCount();
    again_->setEnabled(true);
    emit checked();
}

void CheckWindow::showCount() {
    const theme::FindingStore& found = model_->store();
    state_->setText(found.size() == 0 ? QString("No problems found.")
                                      : QString("%1 errors, %2 warnings").arg(found.errors()).arg(found.warnings()));
}

void CheckWindow::findReferencesOfCurrent() {
    const int row = list_->currentIndex().row();
    if (row < 0 || row >= model_->rowCount() || !findReferences_) return;
    findReferences_(model_->store().at(size_t(row)));
}

void CheckWindow::choose(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    list_->setCurrentIndex(model_->index(row, 0));
    showNode_(model_->store().at(size_t(row)));
}

QString CheckWindow::selectedText() const {
    QModelIndexList rows = list_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QString out;
    for (const QModelIndex& row : rows) {
        for (int c = 0; c < ColumnCount; ++c) out += (c ? "\t" : "") + field(model_->cell(size_t(row.row()), c));
        out += '\n';
    }
    return out;
}

void CheckWindow::copySelected() {
    const QString selected = selectedText();
    if (!selected.isEmpty()) QApplication::clipboard()->setText(selected);
}

}  // namespace kae::app
