/*
 * Runs the theme check on the thread pool and lists what it finds. check takes the folders on the
 * window's thread and hands a future to watcher_; its finished handler stores the findings, fills
 * the list and then emits checked, so a receiver finds the list and findings() up to date. Rows
 * and findings_ share their index, which is how choose gets from a row to its finding; sorting the
 * list would break that.
 */
#include "app/windows/check_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace kae::app {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Both callbacks are called without a test for empty, so each must hold a function.
CheckWindow::CheckWindow(QWidget* owner, std::function<theme::IconSearchFolders()> folders,
                         std::function<void(const theme::Finding&)> showNode)
    : QWidget(owner, Qt::Window), folders_(std::move(folders)), showNode_(std::move(showNode)) {
    setObjectName("f_check");
    setWindowTitle("Check theme");
    resize(640, 320);
    auto* layout = new QVBoxLayout(this);
    state_ = new QLabel(this);
    state_->setObjectName("l_check");
    layout->addWidget(state_);

    list_ = new QTreeWidget(this);
    list_->setObjectName("lv_check");
    list_->setAccessibleName("Problems");
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({"Severity", "File", "Section", "Key", "Problem"});
    list_->header()->setStretchLastSection(true);
    state_->setBuddy(list_);
    layout->addWidget(list_, 1);
    // A click or Enter on a row shows its node.
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { choose(list_->indexOfTopLevelItem(item)); });
    // A double click can reach choose through both signals, so showNode_ may be called repeatedly
    // for one row.
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { choose(list_->indexOfTopLevelItem(item)); });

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

    watcher_ = new QFutureWatcher<std::vector<theme::Finding>>(this);
    // The watcher belongs to the window's thread, so this handler runs there and may touch the
    // widgets.
    connect(watcher_, &QFutureWatcherBase::finished, this, [this] {
        findings_ = watcher_->result();
        showFindings();
        emit checked();
    });
}

CheckWindow::~CheckWindow() = default;

void CheckWindow::check() {
    // Called here and not in the task, so the callback does not run on a pool thread.
    const theme::IconSearchFolders folders = folders_();
    state_->setText("Checking the theme...");
    // Only the button is held back; the old findings stay listed and can be chosen until the new
    // ones arrive.
    again_->setEnabled(false);
    // The check reads the files itself and holds nothing shared: it runs on
    // a thread of the pool with its own copy of the folders.
    watcher_->setFuture(QtConcurrent::run([folders]() -> std::vector<theme::Finding> {
        // An exception leaving the task would come out of result() in the finished handler. It
        // becomes a single finding, listed as "1 errors, 0 warnings".
        try {
            return theme::checkTheme(folders.themePath, folders);
        } catch (const std::exception& e) {
            return {{theme::Severity::Error, "", "", "", std::string("the check stopped: ") + e.what(), 0}};
        }
    }));
}

bool CheckWindow::isChecking() const { return watcher_->isRunning(); }

void CheckWindow::showFindings() {
    list_->clear();
    // Whatever is not an Error counts as a warning.
    int errors = 0, warnings = 0;
    for (const theme::Finding& f : findings_) {
        (f.severity == theme::Severity::Error ? errors : warnings)++;
        auto* item = new QTreeWidgetItem(list_, {text(std::string(theme::severityName(f.severity))), text(f.file),
                                                 text(f.section), text(f.key), text(f.message)});
        item->setToolTip(4, text(f.message));
    }
    for (int c = 0; c < 4; ++c) list_->resizeColumnToContents(c);
    state_->setText(findings_.empty() ? QString("No problems found.")
                                      : QString("%1 errors, %2 warnings").arg(errors).arg(warnings));
    again_->setEnabled(true);
    // Makes the first row current for the keyboard. This emits neither itemClicked nor
    // itemActivated, so no node is shown until the user chooses.
    if (!findings_.empty()) list_->setCurrentItem(list_->topLevelItem(0));
}

void CheckWindow::choose(int row) {
    // Guards against rows from other code and against the -1 of indexOfTopLevelItem for an item it
    // does not find.
    if (row < 0 || row >= int(findings_.size())) return;
    list_->setCurrentItem(list_->topLevelItem(row));
    showNode_(findings_[size_t(row)]);
}

}  // namespace kae::app
