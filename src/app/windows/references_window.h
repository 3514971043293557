#pragma once
// "Find references": every object and key that names a file of the theme,
// in a list found on a thread of the pool. Choosing a row asks the main
// window to show its node, as a click on the node would.

#include <QFutureWatcher>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/theme_search.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kae::app {

class ReferencesWindow : public QWidget {
    Q_OBJECT
public:
    // What the window reads of the editor when it searches, and how it
    // shows the node of a row (file, section, key).
    struct Context {
        std::function<std::string()> themePath;
        std::function<int()> codePage;
        std::function<void(const FoundKey& key)> showNode;
    };
    ReferencesWindow(QWidget* owner, Context context, std::shared_ptr<ThemeSearch> search);

    // Lists the keys that name `fileName` (as stored, or relative to the theme folder).
    void find(const QString& fileName);
    bool isSearching() const;
    const std::vector<FoundKey>& references() const { return found_; }
    // Chooses the row as a click on it does.
    void choose(int row);

signals:
    // The list shows the references of the last search.
    void found();

private:
    void showFound();

    Context context_;
    std::shared_ptr<ThemeSearch> search_;
    QString fileName_;
    std::vector<FoundKey> found_;
    QFutureWatcher<SearchResult>* watcher_ = nullptr;
    QLabel* state_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace kae::app
