/*
 * Turns a file name into a "uses:" query, runs it in the background through the shared theme
 * search and lists the matching keys. A call to find() empties the list and hands the new future
 * to the watcher, whose finished handler stores the keys, fills the rows and emits found(). Rows
 * and found_ share one order, so a row number is all that choose() needs to pick the key for
 * showNode.
 */
#include "app/windows/references_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/page_binding.h"
#include "core/error.h"
#include "core/text/codepage.h"
#include "core/theme/theme_query.h"

namespace kae::app {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// The query that finds a file: its name quoted, so that blanks stay in it.
std::string usesQuery(const QString& fileName) {
    QString quoted = fileName;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash added
    // for a quote would be doubled too. A name a"b.bmp gives uses:"a\"b.bmp".
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return ("uses:\"" + quoted + "\"").toStdString();
}

}  // namespace

ReferencesWindow::ReferencesWindow(QWidget* owner, Context context, std::shared_ptr<ThemeSearch> search)
    : QWidget(owner, Qt::Window), context_(std::move(context)), search_(std::move(search)) {
    setObjectName("f_references");
    setWindowTitle("Find references");
    resize(600, 300);
    auto* layout = new QVBoxLayout(this);
    state_ = new QLabel(this);
    state_->setObjectName("l_references");
    // File names and error texts appear literally, even when they contain something like <b>.
    state_->setTextFormat(Qt::PlainText);
    layout->addWidget(state_);

    list_ = new QTreeWidget(this);
    list_->setObjectName("lv_references");
    list_->setAccessibleName("References");
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({"File", "Section", "Key", "Value"});
    list_->header()->setStretchLastSection(true);
    state_->setBuddy(list_);
    layout->addWidget(list_, 1);
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { choose(list_->indexOfTopLevelItem(item)); });
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { choose(list_->indexOfTopLevelItem(item)); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    close_ = new QPushButton("Close", this);
    close_->setObjectName("b_refclose");
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    setTabOrder(list_, close_);

    watcher_ = new QFutureWatcher<SearchResult>(this);
    connect(watcher_, &QFutureWatcherBase::finished, this, [this] {
        // A future cancelled before it reported has no result to read.
        if (watcher_->future().resultCount() == 0) return;
        SearchResult result = watcher_->result();
        if (result.cancelled) return;
        found_ = std::move(result.keys);
        showFound();
        // Comes after showFound(), which writes the count into the same label; the rows found
        // before the error stay listed.
        if (!result.error.empty()) state_->setText(text(result.error));
        emit found();
    });
}

void ReferencesWindow::find(const QString& fileName) {
    fileName_ = fileName;
    setWindowTitle("References to " + fileName);
    state_->setText("Searching the theme...");
    list_->clear();
    found_.clear();
    theme::Query query;
    try {
        query = theme::parseQuery(usesQuery(fileName));
    } catch (const UserError& e) {
        state_->setText(text(e.what()));
        return;
    }
    // The watcher drops its previous future here, so an earlier search that ends late cannot fill
    // the list.
    watcher_->setFuture(search_->start(context_.themePath(), std::move(query), context_.codePage(), nullptr, true));
}

bool ReferencesWindow::isSearching() const { return watcher_->isRunning(); }

void ReferencesWindow::showFound() {
    list_->clear();
    const TextCodec codePage(context_.codePage());
    const TextCodec utf8(i18n::kUtf8CodePage);
    for (const FoundKey& k : found_) {
        // Each key carries its own encoding flag, so one list can mix UTF-8 rows with rows in the
        // theme's code page.
        const TextCodec& codec = k.utf8 ? utf8 : codePage;
        new QTreeWidgetItem(list_, {text(k.file), codec.decode(k.section), codec.decode(k.key), codec.decode(k.value)});
    }
    for (int c = 0; c < 3; ++c) list_->resizeColumnToContents(c);
    // The number is filled in before the name, so a "%1" inside a file name is not taken for a
    // placeholder.
    state_->setText(found_.empty()   ? "Nothing in the theme names " + fileName_ + "."
                    : found_.size() == 1 ? "1 key names " + fileName_ + "."
                                         : QString("%1 keys name %2.").arg(found_.size()).arg(fileName_));
    // Only highlights the first row: setting the current item emits no click, so showNode is not
    // called.
    if (!found_.empty()) list_->setCurrentItem(list_->topLevelItem(0));
}

void ReferencesWindow::choose(int row) {
    // indexOfTopLevelItem() gives -1 for an item that is not in the list.
    if (row < 0 || row >= int(found_.size())) return;
    list_->setCurrentItem(list_->topLevelItem(row));
    context_.showNode(found_[size_t(row)]);
}

}  // namespace kae::app
