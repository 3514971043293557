#pragma once
// The filter above the trees: a query typed into it (see
// core/theme/theme_query.h) leaves in both trees the nodes it finds and their
// parents, and says how many it found. The query runs on a thread of the
// pool, so typing goes on while a large theme is searched; the newest query
// wins. The trees are told apart by the node index each item holds.

#include <QFutureWatcher>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/theme_search.h"
#include "core/theme/object_tree.h"

class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QTreeWidget;

namespace kae::app {

class TreeFilter : public QWidget {
    Q_OBJECT
public:
    // What the filter reads of the window each time it searches.
    struct Context {
        std::function<std::string()> themePath;
        std::function<int()> codePage;
        std::function<const theme::Trees&()> trees;
    };
    // `nodeIndexRole` is the item role that holds a node's index.
    TreeFilter(QTreeWidget* objects, QTreeWidget* themeWide, int nodeIndexRole, Context context,
               std::shared_ptr<ThemeSearch> searcher, QWidget* parent);

    QLineEdit* field() const { return field_; }
    // Ctrl+F: the field takes the focus with its text selected.
    void focusField();
    // True while the trees show only what a query found.
    bool filtering() const { return filtering_; }
    bool isSearching() const;
    size_t matchCount() const { return matches_.count; }
    // Whether a node of the object tree (or of the theme-wide tree) matches.
    bool matchesIn(bool themeWide) const;

    // A node of either tree; index -1 for none.
    struct Node {
        bool themeWide = false;
        int index = -1;
    };
    // The match after (or before) `from` in tree order, the object tree
    // first, coming round at the end; none when nothing matches.
    Node nextMatch(bool forward, Node from) const;

signals:
    // The trees show the result of the last query (or all nodes again).
    void shown();
    // The buttons beside the field: go to the next or the previous match.
    void stepRequested(bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void showResult(const SearchResult& result);
    void showAll();
    void treesChanged();
    void showCount();

    QTreeWidget* objects_;
    QTreeWidget* themeWide_;
    int nodeIndexRole_;
    Context context_;
    std::shared_ptr<ThemeSearch> search_;
    std::shared_ptr<const theme::NodeLookup> lookup_;  // of the trees shown; made at the first query after a build
    QFutureWatcher<SearchResult>* watcher_ = nullptr;
    QTimer* treesChangedTimer_ = nullptr;
    theme::NodeMatches matches_;
    bool filtering_ = false;
    unsigned treesGeneration_ = 0;
    unsigned searchedGeneration_ = 0;
    QLineEdit* field_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QLabel* count_ = nullptr;
};

}  // namespace kae::app
