/*
 * Filters two trees by a typed query and steps through the matches. Each edit of the field reaches
 * search(), which parses the text and hands the query to the shared searcher; the watcher's
 * finished signal brings the flags back, and showResult() hides the items they leave out. Flags
 * are indexed by node, so they fit only the build of the trees they were made for:
 * treesGeneration_ counts the changes of the trees, searchedGeneration_ keeps the count the last
 * search saw, and a result is shown only when the two agree.
 */
#include "app/tree_filter.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/error.h"

namespace kae::app {

namespace {

bool flagged(const std::vector<char>& flags, int index) {
    return index >= 0 && size_t(index) < flags.size() && flags[size_t(index)];
}

// Shows the items whose node is flagged and the roots above them; only the
// items whose state changes are touched.
void showFlagged(QTreeWidget* tree, const std::vector<char>* flags, int role) {
    auto show = [](QTreeWidgetItem* item, bool visible) {
        if (item->isHidden() == visible) item->setHidden(!visible);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree->topLevelItem(i);
        bool childShown = false;
        for (int c = 0; c < top->childCount(); ++c) {
            QTreeWidgetItem* child = top->child(c);
            bool visible = !flags || flagged(*flags, child->data(0, role).toInt());
            show(child, visible);
            childShown |= visible;
        }
        // A root that matches stays even when its children are all hidden, and a root that does
        // not match stays for the sake of one shown child. Only these two levels are walked.
        show(top, !flags || childShown || flagged(*flags, top->data(0, role).toInt()));
    }
}

}  // namespace

TreeFilter::TreeFilter(QTreeWidget* objects, QTreeWidget* themeWide, int nodeIndexRole, Context context,
                       std::shared_ptr<ThemeSearch> searcher, QWidget* parent)
    : QWidget(parent), objects_(objects), themeWide_(themeWide), nodeIndexRole_(nodeIndexRole),
      context_(std::move(context)), search_(std::move(searcher)) {
    setObjectName("p_filter");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    field_ = new QLineEdit(this);
    field_->setObjectName("e_filter");
    field_->setPlaceholderText("Filter (Ctrl+F)");
    field_->setAccessibleName("Filter");
    field_->setToolTip("Names, kind:button, text:Home, command:notepad, uses:logo.png; "
                       "F3 and Shift+F3 go to the next and previous match, Escape clears");
    field_->setClearButtonEnabled(true);
    field_->installEventFilter(this);
    row->addWidget(field_, 1);
    auto makeButton = [&](const char* name, const QString& text, const QString& hint, bool forward) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setAutoRaise(true);
        row->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, forward] { emit stepRequested(forward); });
        return b;
    };
    previous_ = makeButton("b_findprev", QStringLiteral("▲"), "Previous match (Shift+F3)", false);
    next_ = makeButton("b_findnext", QStringLiteral("▼"), "Next match (F3)", true);
    layout->addLayout(row);
    count_ = new QLabel(this);
    count_->setObjectName("l_filtercount");
    count_->setWordWrap(true);
    count_->setTextFormat(Qt::PlainText);
    count_->hide();
    layout->addWidget(count_);
    setTabOrder(field_, previous_);
    setTabOrder(previous_, next_);

    watcher_ = new QFutureWatcher<SearchResult>(this);
    connect(watcher_, &QFutureWatcherBase::finished, this, [this] {
        // A dropped search is replaced by a default-constructed future, which holds no result;
        // result() must not be called on it.
        if (watcher_->future().resultCount() == 0) return;
        SearchResult result = watcher_->result();
        if (result.cancelled) return;
        if (searchedGeneration_ != treesGeneration_) {
            search();  // the trees were built again meanwhile
            return;
        }
        showResult(result);
    });
    connect(field_, &QLineEdit::textChanged, this, [this] { search(); });

    // A build of the trees makes their items anew, all shown: the query runs
    // again on them once the build is over.
    treesChangedTimer_ = new QTimer(this);
    treesChangedTimer_->setSingleShot(true);
    treesChangedTimer_->setInterval(0);
    connect(treesChangedTimer_, &QTimer::timeout, this, [this] { treesChanged(); });
    for (QTreeWidget* tree : {objects_, themeWide_}) {
        QAbstractItemModel* model = tree->model();
        auto changed = [this] {
            // The count goes up at once, so a result arriving before the timer fires is already
            // known to be out of date. Each signal restarts the timer, so a build that inserts 200
            // rows in one go leads to a single treesChanged().
            ++treesGeneration_;
            treesChangedTimer_->start();
        };
        connect(model, &QAbstractItemModel::modelReset, this, changed);
        connect(model, &QAbstractItemModel::rowsInserted, this, changed);
        connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    }
}

void TreeFilter::focusField() {
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

bool TreeFilter::matchesIn(bool themeWide) const {
    const std::vector<char>& flags = themeWide ? matches_.themeWide : matches_.objects;
    return std::find(flags.begin(), flags.end(), 1) != flags.end();
}

// A pending rebuild counts as searching, because treesChanged() may start a query as soon as the
// timer fires.
bool TreeFilter::isSearching() const { return watcher_->isRunning() || treesChangedTimer_->isActive(); }

bool TreeFilter::eventFilter(QObject* watched, QEvent* event) {
    // Escape is taken only while there is text to clear; on an empty field it passes on to the
    // usual handling. clear() emits textChanged, so search() then shows all nodes again.
    if (watched == field_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !field_->text().isEmpty()) {
        field_->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TreeFilter::search() {
    theme::Query query;
    try {
        query = theme::parseQuery(field_->text().toStdString());
    } catch (const UserError& e) {
        // The trees keep what they show while the expression is being typed;
        // a query still running for an earlier text is not heard.
        watcher_->setFuture(QFuture<SearchResult>());
        count_->setText(QString::fromStdString(e.what()));
        count_->show();
        return;
    }
    if (query.empty()) {
        // Letting go of the running search's future keeps its late result from hiding nodes again
        // after showAll().
        watcher_->setFuture(QFuture<SearchResult>());
        searchedGeneration_ = treesGeneration_;
        showAll();
        return;
    }
    // The lookup is made once per build of the trees and reused for later keystrokes. It is const
    // and shared, so replacing it here does not pull it from under a search that still holds it.
    if (!lookup_ || searchedGeneration_ != treesGeneration_) {
        const theme::Trees& trees = context_.trees();
        lookup_ = std::make_shared<const theme::NodeLookup>(theme::makeNodeLookup(trees.objects, trees.themeWide));
    }
    searchedGeneration_ = treesGeneration_;
    watcher_->setFuture(search_->start(context_.themePath(), std::move(query), context_.codePage(), lookup_, false));
}

void TreeFilter::showResult(const SearchResult& result) {
    // On an error matches_, filtering_ and the trees stay as they were; only the label changes.
    if (!result.error.empty()) {
        count_->setText(QString::fromStdString(result.error));
        count_->show();
        return;
    }
    matches_ = result.nodes;
    filtering_ = true;
    showFlagged(objects_, &matches_.objects, nodeIndexRole_);
    showFlagged(themeWide_, &matches_.themeWide, nodeIndexRole_);
    showCount();
    emit shown();
}

void TreeFilter::showAll() {
    matches_ = {};
    if (filtering_) {
        showFlagged(objects_, nullptr, nodeIndexRole_);
        showFlagged(themeWide_, nullptr, nodeIndexRole_);
    }
    filtering_ = false;
    showCount();
    emit shown();
}

void TreeFilter::showCount() {
    count_->setVisible(filtering_);
    if (!filtering_) return;
    count_->setText(matches_.count == 0   ? QString("No match")
                    : matches_.count == 1 ? QString("1 match")
                                          : QString("%1 matches").arg(matches_.count));
}

void TreeFilter::treesChanged() {
    lookup_.reset();
    // Node indexes of the old trees mean nothing in the new ones.
    matches_ = {};
    // The new items are unfiltered until the next result arrives, so nextMatch() finds nothing in
    // the meantime.
    filtering_ = false;
    if (!field_->text().trimmed().isEmpty()) search();
}

// Both trees are treated as one line of positions, object nodes first. With 5 object nodes and 3
// theme-wide ones, theme-wide node 2 is position 7; one step forward gives 8, which wraps to 0.
TreeFilter::Node TreeFilter::nextMatch(bool forward, Node from) const {
    const size_t objects = matches_.objects.size();
    const size_t total = objects + matches_.themeWide.size();
    if (!filtering_ || matches_.count == 0 || total == 0) return {};
    auto at = [&](size_t p) { return p < objects ? matches_.objects[p] : matches_.themeWide[p - objects]; };
    // Without a starting node the walk begins just outside the line: at -1 going forward, so that
    // the first step tests position 0, or at total going back, so that it tests the last one.
    long start = from.index < 0 ? (forward ? -1 : long(total)) : long(from.themeWide ? objects + size_t(from.index) : size_t(from.index));
    // Going up to total steps tests `from` itself last, so a sole match is found again from its
    // own node.
    for (size_t step = 1; step <= total; ++step) {
        long p = forward ? start + long(step) : start - long(step);
        // The remainder of a negative number is negative or zero in C++, so total is added before
        // the second %: with 8 nodes, -1 becomes 7.
        p = ((p % long(total)) + long(total)) % long(total);
        if (at(size_t(p))) return size_t(p) < objects ? Node{false, int(p)} : Node{true, int(size_t(p) - objects)};
    }
    return {};
}

}  // namespace kae::app
