/*
 * Parses a filter expression into terms, runs them over the indexed sections of a theme and maps
 * what they find to nodes of the editor's trees. parseQuery decides the kind of each term;
 * runQuery folds the texts once for both file encodings and yields rows that index into the
 * ThemeIndex, so the rows are only good with that same index. makeNodeLookup turns the trees into
 * sorted keys, and nodeOfRow finds a row's node through them. matchNodes joins the two, then tests
 * the nodes themselves where a query asks only for names and kinds.
 */
#include "core/theme/theme_query.h"

#include <algorithm>
#include <optional>

#include "core/error.h"
#include "core/text/codepage.h"
#include "core/theme/catalogue.h"

namespace kae::theme {

namespace {

// Ties a kind to the name a query uses for it. The table below is searched from both sides, so a
// kind without a row there cannot be asked for and has an empty kindName.
struct KindName {
    NodeKind kind;
    std::string_view name;
};

// The catalogue's kinds of objects and theme-wide elements, in its order.
constexpr KindName kKindNames[] = {
    {NodeKind::Desktop, "desktop"},
    {NodeKind::Form, "form"},
    {NodeKind::Button, "button"},
    {NodeKind::TextButton, "text button"},
    {NodeKind::Picture, "picture"},
    {NodeKind::Shape, "shape"},
    {NodeKind::TextBlock, "text block"},
    {NodeKind::HtmlView, "html view"},
    {NodeKind::FlashView, "flash view"},
    {NodeKind::InputBox, "input box"},
    {NodeKind::ThemeList, "theme list"},
    {NodeKind::List, "list"},
    {NodeKind::Calendar, "calendar"},
    {NodeKind::AnalogClock, "analog clock"},
    {NodeKind::Timer, "timer"},
    {NodeKind::MenuFile, "custom menu file"},
    {NodeKind::Script, "script file"},
    {NodeKind::Plugin, "plug-in"},
    {NodeKind::Taskbar, "taskbar"},
    {NodeKind::Tray, "system tray"},
    {NodeKind::Clock, "digital clock"},
    {NodeKind::Panel, "panel"},
    {NodeKind::MainMenu, "main menu"},
    {NodeKind::Program, "program settings"},
    {NodeKind::Sounds, "sounds"},
    {NodeKind::HotKeys, "hot keys"},
    {NodeKind::About, "about the theme"},
    {NodeKind::DayScript, "day script"},
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Changes only A to Z and the backslash, one byte for one byte. The length stays the same, and the
// bytes of a multi-byte UTF-8 character, which are all above 127, pass through unchanged.
char foldByte(char c) {
    if (c >= 'A' && c <= 'Z') return char(c - 'A' + 'a');
    return c == '\\' ? '/' : c;
}

std::string fold(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = foldByte(c);
    return out;
}

// A kind name as compared: lower case, without spaces, hyphens and underscores.
std::string kindKey(std::string_view name) {
    // "Text-Button", "text button" and "textbutton" all become "textbutton".
    std::string out;
    for (char c : name)
        if (c != ' ' && c != '-' && c != '_') out += foldByte(c);
    return out;
}

// A kind's name, or a start of it or of one of its later words.
bool startsAWordOf(std::string_view name, const std::string& wanted) {
    // Compares from the start of each word to the end of the name, run together. For "clock" and
    // "analog clock" the first try is "analogclock"; the blank at 6 moves the start to 7, where
    // "clock" fits. "textbu" finds "text button" across the blank.
    for (size_t word = 0;;) {
        if (kindKey(name.substr(word)).starts_with(wanted)) return true;
        size_t next = name.find_first_of(" -", word);
        if (next == std::string_view::npos) return false;
        word = next + 1;
    }
}

// An exact name beats the beginnings: "button" gives the button alone, although "text button" has
// a word starting so, while "butt" gives both. A name that fits nothing throws, with the known
// names listed in the message.
std::vector<NodeKind> kindsNamed(std::string_view typed) {
    const std::string wanted = kindKey(typed);
    std::vector<NodeKind> exact, starting;
    for (const KindName& k : kKindNames) {
        if (kindKey(k.name) == wanted) exact.push_back(k.kind);
        // Every name starts with an empty text. Without the check, "kind:-", whose key is empty
        // once the hyphen is dropped, would choose every kind instead of being refused.
        if (!wanted.empty() && startsAWordOf(k.name, wanted)) starting.push_back(k.kind);
    }
    if (!exact.empty()) return exact;
    if (!starting.empty()) return starting;
    std::string names;
    for (const KindName& k : kKindNames) names += (names.empty() ? "" : ", ") + std::string(k.name);
    throw UserError("no kind '" + std::string(typed) + "'; the kinds are " + names);
}

// Reads a quoted text from `at` (on the opening quote) to its closing quote.
std::string readQuoted(std::string_view expression, size_t& at) {
    // Remembers the opening quote for the error message and steps past it. On return `at` stands
    // just after the closing quote.
    const size_t open = at++;
    std::string text;
    while (at < expression.size()) {
        char c = expression[at++];
        if (c == '"') return text;
        if (c == '\\' && at < expression.size() && (expression[at] == '"' || expression[at] == '\\')) c = expression[at++];
        text += c;
    }
    throw UserError("the quote at column " + std::to_string(open + 1) + " is not closed");
}

// Refuses a text that runs on after its closing quote, as in "a"b, where `at` is 3 and the message
// names column 4. The end of the expression is as good as a blank.
void expectEndOfTerm(std::string_view expression, size_t at) {
    if (at < expression.size() && !isSpace(expression[at]))
        throw UserError("a blank must follow the closing quote before column " + std::to_string(at + 1));
}

// `prefix` is what stood before the ':' with its quotes already removed, so "kind" and "uses" are
// taken as query words even when quoted, and keys of those names cannot be asked for by name.
// `column` counts from 1 and serves the messages only.
QueryTerm makeTerm(std::string prefix, std::string text, size_t column) {
    QueryTerm term;
    term.text = std::move(text);
    const std::string where = " (column " + std::to_string(column) + ")";
    if (prefix.empty()) throw UserError("a key name must stand before ':'" + where);
    // An empty text is accepted here and for a named key: each value contains it, so the term then
    // asks only that a key is there.
    if (prefix == "*") {
        term.kind = QueryTerm::Kind::AnyKey;
    } else if (fold(prefix) == "kind") {
        if (term.text.empty()) throw UserError("'kind:' needs a kind, as in kind:button" + where);
        term.kind = QueryTerm::Kind::KindIs;
        term.kinds = kindsNamed(term.text);
    } else if (fold(prefix) == "uses") {
        if (term.text.empty()) throw UserError("'uses:' needs a file name, as in uses:logo.png" + where);
        term.kind = QueryTerm::Kind::Uses;
    } else {
        term.kind = QueryTerm::Kind::Key;
        term.key = std::move(prefix);
    }
    return term;
}

// A term's text in the two encodings a theme's files come in, folded; no
// code-page form when the code page cannot hold the text.
struct Needle {
    std::string utf8;
    std::optional<std::string> codePage;
    // Null means that the text cannot occur in a file of that encoding. Callers must test for it
    // before they use the result.
    const std::string* in(bool utf8File) const {
        if (utf8File) return &utf8;
        return codePage ? &*codePage : nullptr;
    }
};

Needle needleOf(std::string_view text, int codePage) {
    Needle n;
    n.utf8 = fold(text);
    // The text is encoded first and folded after, so that the folding works on the bytes as a
    // code-page file holds them. A UserError from the encoder is no error of the query: it leaves
    // `codePage` unset, and UTF-8 files can still match.
    try {
        n.codePage = fold(i18n::encodeCodePage(text, codePage));
    } catch (const UserError&) {
    }
    return n;
}

// `term` points into the query, which must outlive the prepared terms and keep its list of terms
// unchanged.
struct PreparedTerm {
    const QueryTerm* term;
    Needle text;
    Needle key;
};

std::vector<PreparedTerm> prepare(const Query& query, const std::string& themePath, int codePage) {
    std::vector<PreparedTerm> terms;
    for (const QueryTerm& t : query.terms) {
        PreparedTerm p{&t, needleOf(t.text, codePage), needleOf(t.key, codePage)};
        // runQuery compares references for equality, not for a part, so the sought name must have
        // the same form as the references in the index. Each encoding is converted on its own.
        if (t.kind == QueryTerm::Kind::Uses) {
            p.text.utf8 = foldedReference(p.text.utf8, themePath);
            if (p.text.codePage) p.text.codePage = foldedReference(*p.text.codePage, themePath);
        }
        terms.push_back(std::move(p));
    }
    return terms;
}

// An empty needle is found in any text, which is what makes "KEY:" match a key whatever its value.
bool contains(std::string_view text, const std::string& needle) { return text.find(needle) != std::string_view::npos; }

// Cuts at the last dot: "a.b.ini" gives "a.b". A name without a dot is returned whole, since
// substr then takes npos as its length.
std::string baseName(std::string_view fileName) { return std::string(fileName.substr(0, fileName.rfind('.'))); }

// The line break keeps the two parts apart. Without it owner "ab" with section "c" would get the
// same key as owner "a" with section "bc".
std::string nodeKey(std::string_view owner, std::string_view section) {
    std::string key = fold(owner);
    key += '\n';
    key += fold(section);
    return key;
}

// The object tree is asked for its kinds by the image of a node. An image without a case gives
// None, which is not in the name table, so no kind a user types matches it.
NodeKind kindOfObjectImage(int img) {
    switch (img) {
    case image::Desktop: return NodeKind::Desktop;
    case image::Form: return NodeKind::Form;
    case image::Button: return NodeKind::Button;
    case image::TextButtonOnly: return NodeKind::TextButton;
    case image::Picture: return NodeKind::Picture;
    case image::Text: return NodeKind::TextBlock;
    case image::Shape: return NodeKind::Shape;
    case image::Html: return NodeKind::HtmlView;
    case image::Flash: return NodeKind::FlashView;
    case image::InputBox: return NodeKind::InputBox;
    case image::ThemeList: return NodeKind::ThemeList;
    case image::List: return NodeKind::List;
    case image::Calendar: return NodeKind::Calendar;
    case image::AnalogClock: return NodeKind::AnalogClock;
    case image::Timer: return NodeKind::Timer;
    case image::MenuFile: return NodeKind::MenuFile;
    case image::Script: return NodeKind::Script;
    case image::Plugin: return NodeKind::Plugin;
    default: return NodeKind::None;
    }
}

// Kept apart from the object images because the same image can mean something else here: Button
// stands for the hot keys, not for a button.
NodeKind kindOfThemeWideImage(int img) {
    switch (img) {
    case image::Program: return NodeKind::Program;
    case image::Panel: return NodeKind::Panel;
    case image::Tray: return NodeKind::Tray;
    case image::Taskbar: return NodeKind::Taskbar;
    case image::Clock: return NodeKind::Clock;
    case image::MainMenu: return NodeKind::MainMenu;
    case image::Sounds: return NodeKind::Sounds;
    case image::Button: return NodeKind::HotKeys;
    case image::AboutTheme: return NodeKind::About;
    default: return NodeKind::None;
    }
}

bool hasKind(const QueryTerm& term, NodeKind kind) {
    return std::find(term.kinds.begin(), term.kinds.end(), kind) != term.kinds.end();
}

}  // namespace

// Each round skips blanks and reads a word; a ':' directly after it makes the word a prefix,
// otherwise it is a name to look for. A ':' with a blank before it starts a term of its own and is
// refused for its empty prefix.
Query parseQuery(std::string_view expression) {
    Query query;
    size_t at = 0;
    while (true) {
        while (at < expression.size() && isSpace(expression[at])) ++at;
        if (at >= expression.size()) break;
        const size_t start = at;
        std::string word;
        bool quoted = false;
        if (expression[at] == '"') {
            word = readQuoted(expression, at);
            quoted = true;
        } else {
            while (at < expression.size() && !isSpace(expression[at]) && expression[at] != ':') word += expression[at++];
        }
        if (at < expression.size() && expression[at] == ':') {
            ++at;
            // An unquoted text runs to the next blank, so later colons belong to it: command:c:\x
            // has the key "command" and the text "c:\x".
            std::string text;
            if (at < expression.size() && expression[at] == '"') {
                text = readQuoted(expression, at);
                expectEndOfTerm(expression, at);
            } else {
                while (at < expression.size() && !isSpace(expression[at])) text += expression[at++];
            }
            query.terms.push_back(makeTerm(std::move(word), std::move(text), start + 1));
            continue;
        }
        // Checked only now, because a quoted word may also be followed by ':' and then be a key
        // name.
        if (quoted) expectEndOfTerm(expression, at);
        QueryTerm term;
        term.text = std::move(word);
        query.terms.push_back(std::move(term));
    }
    return query;
}

// The views point at string literals and stay valid as long as the program runs.
std::vector<std::string_view> queryKindNames() {
    std::vector<std::string_view> names;
    for (const KindName& k : kKindNames) names.push_back(k.name);
    return names;
}

std::string_view kindName(NodeKind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    return {};
}

std::vector<QueryRow> runQuery(const Query& query, const ThemeIndex& index, int codePage,
                               const std::atomic<bool>* cancel) {
    std::vector<QueryRow> rows;
    if (query.empty()) return rows;
    const std::vector<PreparedTerm> terms = prepare(query, index.themePath, codePage);
    // Keys matched in the current section, counted from its first key. All terms add to this one
    // list.
    std::vector<int32_t> hits;
    size_t visited = 0;
    for (uint32_t f = 0; f < index.files.size(); ++f) {
        const IndexedFile& file = index.files[f];
        // A text the file's encoding cannot hold finds nothing in it.
        bool possible = std::all_of(terms.begin(), terms.end(), [&](const PreparedTerm& t) {
            return t.text.in(file.utf8) && t.key.in(file.utf8);
        });
        // Every term must be found, so one that the encoding cannot hold rules out the whole file.
        // The test also allows the loop below to dereference in() without asking again.
        if (!possible) continue;
        for (uint32_t s = 0; s < file.sections.size(); ++s) {
            // The flag is read at every 256th section to keep the check cheap. Relaxed order is
            // enough, as nothing but the flag itself is read through it.
            if (cancel && (++visited & 255) == 0 && cancel->load(std::memory_order_relaxed)) return rows;
            const IndexedSection& section = file.sections[s];
            const IndexedKey* keys = file.keys.data() + section.firstKey;
            hits.clear();
            bool found = true;
            for (const PreparedTerm& t : terms) {
                const std::string& text = *t.text.in(file.utf8);
                // Earlier terms may have left hits already, so a key term counts as found only
                // when the list grows beyond this size.
                size_t before = hits.size();
                switch (t.term->kind) {
                case QueryTerm::Kind::Name: found = contains(file.foldedSectionName(section), text); break;
                case QueryTerm::Kind::KindIs:
                    found = hasKind(*t.term, section.kind);
                    // A section without a type key is still found; it just adds no key to show.
                    if (found && section.typeKey >= 0) hits.push_back(section.typeKey);
                    break;
                case QueryTerm::Kind::Key: {
                    const std::string& key = *t.key.in(file.utf8);
                    // Goes through all keys without stopping at the first, so a key that stands
                    // twice in a section can give two hits. Sizes are compared first to spare most
                    // text comparisons.
                    for (uint32_t k = 0; k < section.keyCount; ++k)
                        if (keys[k].nameSize == key.size() && file.foldedKeyName(keys[k]) == key &&
                            contains(file.foldedValue(keys[k]), text))
                            hits.push_back(int32_t(k));
                    found = hits.size() > before;
                    break;
                }
                case QueryTerm::Kind::AnyKey:
                    for (uint32_t k = 0; k < section.keyCount; ++k)
                        if (contains(file.foldedValue(keys[k]), text)) hits.push_back(int32_t(k));
                    found = hits.size() > before;
                    break;
                case QueryTerm::Kind::Uses:
                    for (uint32_t k = 0; k < section.keyCount; ++k)
                        if (keys[k].refSize == text.size() && file.reference(keys[k]) == text) hits.push_back(int32_t(k));
                    found = hits.size() > before;
                    break;
                }
                // Stands outside the switch, so it ends the loop over the terms: one failed term
                // settles the section.
                if (!found) break;
            }
            if (!found) continue;
            // Reached when the terms were names, or kinds of a section without a type key.
            if (hits.empty()) {
                rows.push_back({f, s, -1});
                continue;
            }
            // Terms add hits in their own order and can hit the same key. If "text:home" hits key
            // 3 and "*:ho" hits keys 1 and 3, the list 3, 1, 3 becomes 1, 3. unique drops only
            // neighbours, so the sort must come first.
            std::sort(hits.begin(), hits.end());
            hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
            for (int32_t k : hits) rows.push_back({f, s, k});
        }
    }
    return rows;
}

NodeLookup makeNodeLookup(const ObjectTree& objects, const ThemeWideTree& themeWide) {
    NodeLookup lookup;
    std::string_view owner;
    for (size_t i = 0; i < objects.nodes.size(); ++i) {
        const TreeNode& node = objects.nodes[i];
        // A node of depth 0 owns the nodes after it until the next such node, so the tree must
        // list owners before their children. The owner is also its own section in the key, which
        // is how nodeOfRow finds top-level nodes.
        if (node.depth == 0) owner = node.text;
        lookup.objects.emplace_back(nodeKey(owner, node.text), int(i));
        lookup.objectKinds.push_back(kindOfObjectImage(node.image));
        lookup.objectTexts.push_back(fold(node.text));
    }
    // Only this list is reordered, for the binary search in nodeOfRow. Each pair carries its node
    // index, while the kinds and texts stay in node order.
    std::sort(lookup.objects.begin(), lookup.objects.end());
    for (size_t i = 0; i < themeWide.nodes.size(); ++i) {
        NodeKind kind = kindOfThemeWideImage(themeWide.nodes[i].image);
        lookup.themeWide.emplace_back(kind, int(i));
        lookup.themeWideKinds.push_back(kind);
        lookup.themeWideTexts.push_back(fold(themeWide.nodes[i].text));
    }
    return lookup;
}

RowNode nodeOfRow(const ThemeIndex& index, const QueryRow& row, const NodeLookup& nodes) {
    RowNode node;
    const IndexedFile& file = index.files[row.file];
    const IndexedSection& section = file.sections[row.section];
    const std::string_view name = file.sectionName(section);
    auto object = [&](std::string_view owner, std::string_view text) {
        std::string key = nodeKey(owner, text);
        // -1 sorts before every real index, so the search lands on the first pair with this key;
        // of nodes with equal keys the lowest index wins. Without a match the node stays -1.
        auto it = std::lower_bound(nodes.objects.begin(), nodes.objects.end(), std::make_pair(key, -1));
        if (it != nodes.objects.end() && it->first == key) node.object = it->second;
    };
    // Takes the first node of the kind, in tree order.
    auto themeWide = [&](NodeKind kind) {
        for (const auto& [k, i] : nodes.themeWide)
            if (k == kind) {
                node.themeWide = i;
                return;
            }
    };
    switch (file.fileClass) {
    case IndexedFileClass::Objects:
        switch (section.kind) {
        case NodeKind::Taskbar:
        case NodeKind::Tray:
        case NodeKind::Clock:
        case NodeKind::MainMenu: themeWide(section.kind); break;
        case NodeKind::Panel: {
            // The theme's name, author and addresses are edited on the about page.
            bool about = false;
            if (row.key >= 0) {
                // row.key counts within the section, so the section's first key is added to reach
                // the file's list.
                std::string_view key = file.foldedKeyName(file.keys[section.firstKey + uint32_t(row.key)]);
                about = key == "name" || key == "author" || key == "email" || key == "homepage";
            }
            themeWide(about ? NodeKind::About : NodeKind::Panel);
            break;
        }
        // An analog clock is looked up as a top-level node under its own name. Other objects
        // belong to the file they stand in: section "button_1" of "desktop0.ini" is sought under
        // owner "desktop0".
        case NodeKind::AnalogClock: object(name, name); break;
        default: object(baseName(file.name), name); break;
        }
        break;
    case IndexedFileClass::Timers: object(name, name); break;
    case IndexedFileClass::DayScripts: themeWide(NodeKind::Clock); break;
    // The section plays no part here: each row of such a file leads to the one node named after
    // the file.
    case IndexedFileClass::Plugin: {
        std::string plugin = baseName(file.name);
        object(plugin, plugin);
        break;
    }
    case IndexedFileClass::Other: break;
    }
    return node;
}

NodeMatches matchNodes(const Query& query, const ThemeIndex& index, std::span<const QueryRow> rows,
                       const NodeLookup& nodes, int codePage) {
    NodeMatches matches;
    // One flag for each node, in node order. Several rows may lead to the same node and simply set
    // its flag again.
    matches.objects.assign(nodes.objectKinds.size(), 0);
    matches.themeWide.assign(nodes.themeWideKinds.size(), 0);
    for (const QueryRow& row : rows) {
        RowNode node = nodeOfRow(index, row, nodes);
        if (node.object >= 0) matches.objects[size_t(node.object)] = 1;
        if (node.themeWide >= 0) matches.themeWide[size_t(node.themeWide)] = 1;
    }
    // A query of names and kinds only is answered by the nodes themselves
    // too: menu files and scripts have no section, and the theme-wide nodes
    // show names of the interface language.
    bool nodesAnswer = !query.empty() && std::all_of(query.terms.begin(), query.terms.end(), [](const QueryTerm& t) {
        return t.kind == QueryTerm::Kind::Name || t.kind == QueryTerm::Kind::KindIs;
    });
    // all_of is true for an empty list, so without the empty() test above a blank query would mark
    // every node.
    if (nodesAnswer) {
        const std::vector<PreparedTerm> terms = prepare(query, index.themePath, codePage);
        // Applies the terms to a node as runQuery does to a section: all must hold. Object names
        // are tried in both encodings, theme-wide names in UTF-8 only.
        auto answers = [&](std::string_view text, NodeKind kind, bool fromFile) {
            for (const PreparedTerm& t : terms) {
                if (t.term->kind == QueryTerm::Kind::KindIs) {
                    if (!hasKind(*t.term, kind)) return false;
                } else if (!contains(text, t.text.utf8) &&
                           !(fromFile && t.text.codePage && contains(text, *t.text.codePage))) {
                    return false;
                }
            }
            return true;
        };
        for (size_t i = 0; i < nodes.objectKinds.size(); ++i)
            if (!matches.objects[i] && answers(nodes.objectTexts[i], nodes.objectKinds[i], true)) matches.objects[i] = 1;
        for (size_t i = 0; i < nodes.themeWideKinds.size(); ++i)
            if (!matches.themeWide[i] && answers(nodes.themeWideTexts[i], nodes.themeWideKinds[i], false))
                matches.themeWide[i] = 1;
    }
    // Counts marked nodes, not rows, so a node found by several keys counts once.
    matches.count = size_t(std::count(matches.objects.begin(), matches.objects.end(), 1)) +
                    size_t(std::count(matches.themeWide.begin(), matches.themeWide.end(), 1));
    return matches;
}

}  // namespace kae::theme
