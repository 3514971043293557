/*
 * Searches a theme on a worker thread and delivers the outcome through a future. The searches of
 * one object share an index that is kept between them and guarded by a lock, so they run one after
 * another. Each start() raises the cancel flag of the search before it, which may then end early.
 */
#include "app/theme_search.h"

#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace kae::app {

ThemeSearch::ThemeSearch() : shared_(std::make_shared<Shared>()) {}

// Does not wait for running work, which keeps the index alive through its own pointer.
ThemeSearch::~ThemeSearch() {
    if (cancelLast_) cancelLast_->store(true);
}

QFuture<SearchResult> ThemeSearch::start(std::string themePath, theme::Query query, int codePage,
                                         std::shared_ptr<const theme::NodeLookup> nodes, bool listKeys) {
    if (cancelLast_) cancelLast_->store(true);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    cancelLast_ = cancel;
    // The work holds the shared index and its own copies of everything else.
    return QtConcurrent::run([shared = shared_, cancel, themePath = std::move(themePath), query = std::move(query),
                              codePage, nodes = std::move(nodes), listKeys] {
        SearchResult result;
        if (themePath.empty()) return result;  // no theme open: nothing to find
        std::lock_guard<std::mutex> hold(shared->lock);
        // A newer search may have cancelled this one while it waited for the lock; the index is
        // then left alone.
        if (cancel->load()) {
            result.cancelled = true;
            return result;
        }
        try {
            if (!shared->built || shared->index.themePath != themePath) {
                shared->index = theme::indexTheme(themePath);
                shared->built = true;
            } else {
                theme::refreshThemeIndex(shared->index);
            }
        } catch (const std::exception& e) {
            // The index may be half updated, so the next search builds it anew.
            shared->built = false;
            result.error = e.what();
            return result;
        }
        const theme::ThemeIndex& index = shared->index;
        std::vector<theme::QueryRow> rows = theme::runQuery(query, index, codePage, cancel.get());
        // A cancelled query may have stopped partway, so its rows are dropped.
        if (cancel->load()) {
            result.cancelled = true;
            return result;
        }
        if (nodes) result.nodes = theme::matchNodes(query, index, rows, *nodes, codePage);
        if (listKeys)
            for (const theme::QueryRow& row : rows) {
                const theme::IndexedFile& file = index.files[row.file];
                const theme::IndexedSection& section = file.sections[row.section];
                FoundKey& found = result.keys.emplace_back();
                found.file = file.name;
                found.section = file.sectionName(section);
                found.utf8 = file.utf8;
                // A negative key marks a row without one: the entry keeps just its file and
                // section.
                if (row.key < 0) continue;
                // row.key counts from the section's first key: firstKey 12 and key 3 give
                // file.keys[15].
                const theme::IndexedKey& key = file.keys[section.firstKey + uint32_t(row.key)];
                found.key = file.keyName(key);
                found.value = file.value(key);
            }
        return result;
    });
}

}  // namespace kae::app
