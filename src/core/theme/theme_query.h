#pragma once
// The query language of the editor's filter and of `kae-theme find`.
//
// An expression is terms separated by blanks; a section (an object, a
// theme-wide element, a timer, ...) is found when every term finds it:
//   word         its name holds the word ("button_1", "Panel")
//   kind:K       it is of kind K ("kind:button", "kind:text block"): the kind
//                names below, written with or without their spaces and
//                hyphens; a part that no whole name equals takes every kind
//                with a word starting so ("kind:clock": both clocks)
//   KEY:TEXT     its key KEY holds TEXT ("text:Home", "command:notepad";
//                "KEY:" alone: it has the key)
//   *:TEXT       any of its keys holds TEXT
//   uses:FILE    one of its keys names the file FILE ("uses:logo.png"): the
//                keys that name files (pictures, icons, text files, menus)
//                and, in sections of other programs, any whole value
// Names, keys and texts are compared without regard to ASCII case, with '\'
// and '/' taken alike; a command is compared as the page shows it (a stored
// '%' is a '"'); a file reference matches the whole name below the theme
// folder ("pics\Logo.PNG" for "uses:pics/logo.png", the module of
// "shell32.dll,4" for "uses:shell32.dll"). A word or a TEXT may be put in
// double quotes to hold blanks or a ':' ("\"main menu\"", text:"Go home");
// inside quotes \" is a quote and \\ a backslash.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/object_tree.h"
#include "core/theme/theme_index.h"

namespace kae::theme {

struct QueryTerm {
    enum class Kind { Name, KindIs, Key, AnyKey, Uses };
    Kind kind = Kind::Name;
    std::string key;               // Key: the key's name
    std::string text;              // the text sought, UTF-8 as typed
    std::vector<NodeKind> kinds;   // KindIs
};

struct Query {
    std::vector<QueryTerm> terms;
    bool empty() const { return terms.empty(); }
};

// The terms of an expression. Throws UserError naming what is wrong (an
// unclosed quote, a kind no section has, "kind:" or "uses:" without a name,
// a term without a key before its ':'). A blank expression has no terms.
Query parseQuery(std::string_view expression);

// The kind names a query takes, in the catalogue's order.
std::vector<std::string_view> queryKindNames();
std::string_view kindName(NodeKind kind);

// What a query found: a key of a section (the keys its terms matched, in
// key order; a kind is matched by the `type` key), or the section itself
// (`key` -1) when only its name or kind were asked for and it has no type key.
struct QueryRow {
    uint32_t file = 0;     // into index.files
    uint32_t section = 0;  // into the file's sections
    int32_t key = -1;      // within the section
};

// Runs the query over the index: rows in file order, then section order,
// then key order. Texts are sought in code-page files as `codePage` stores
// them (a text it cannot hold finds nothing there) and as UTF-8 in files
// with a byte-order mark. When `cancel` becomes true the search stops and
// returns what it found so far.
std::vector<QueryRow> runQuery(const Query& query, const ThemeIndex& index, int codePage,
                               const std::atomic<bool>* cancel = nullptr);

// The nodes of the two trees, ready for matching: built once per tree build.
struct NodeLookup {
    // Object nodes by "owner\nsection" folded to lower case, and the
    // theme-wide nodes by kind.
    std::vector<std::pair<std::string, int>> objects;  // sorted
    std::vector<std::pair<NodeKind, int>> themeWide;
    std::vector<NodeKind> objectKinds, themeWideKinds;  // by node index
    std::vector<std::string> objectTexts, themeWideTexts;  // folded
};
NodeLookup makeNodeLookup(const ObjectTree& objects, const ThemeWideTree& themeWide);

// The tree node a row of a file and section stands for: an object node
// (index into the object tree) or a theme-wide node; -1 for none.
struct RowNode {
    int object = -1;
    int themeWide = -1;
};
RowNode nodeOfRow(const ThemeIndex& index, const QueryRow& row, const NodeLookup& nodes);

// The nodes the query finds: those of the sections it found, and those whose
// own name and kind answer it when it asks only for names and kinds (menu
// files, scripts, the theme-wide nodes by their shown names). One flag a node.
struct NodeMatches {
    std::vector<char> objects;
    std::vector<char> themeWide;
    size_t count = 0;
};
NodeMatches matchNodes(const Query& query, const ThemeIndex& index, std::span<const QueryRow> rows,
                       const NodeLookup& nodes, int codePage);

}  // namespace kae::theme
