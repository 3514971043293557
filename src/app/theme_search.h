#pragma once
// Queries of the filter and of "Find references", run on a thread of the
// pool over the theme's INI files held in memory. One index is shared by
// the searches of a window: each refreshes it first (only changed files are
// read again), under a lock, so that they never see it half-made. A newer
// search stops the one before it.

#include <QFuture>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/theme/theme_index.h"
#include "core/theme/theme_query.h"

namespace kae::app {

// A key a search found, as text (the index changes after the search).
struct FoundKey {
    std::string file, section, key, value;  // bytes as stored
    bool utf8 = false;                      // the file is UTF-8, not in the code page
};

struct SearchResult {
    theme::NodeMatches nodes;   // empty without a node lookup
    std::vector<FoundKey> keys;  // only when asked for
    bool cancelled = false;
    std::string error;  // the index could not be read
};

class ThemeSearch {
public:
    ThemeSearch();
    ~ThemeSearch();

    // Starts a search of `query` in the theme folder (ending in '/'); the
    // nodes are matched when `nodes` is given, the keys listed when `listKeys`.
    // The search started before it, if still running, stops.
    QFuture<SearchResult> start(std::string themePath, theme::Query query, int codePage,
                                std::shared_ptr<const theme::NodeLookup> nodes, bool listKeys);

private:
    struct Shared {
        std::mutex lock;
        theme::ThemeIndex index;
        bool built = false;
    };
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<std::atomic<bool>> cancelLast_;
};

}  // namespace kae::app
