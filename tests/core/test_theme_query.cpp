// The query language over a theme held in memory: expressions in, the keys
// and nodes they find out, and bad expressions refused with a clear message.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/error.h"
#include "core/theme/object_tree.h"
#include "core/theme/theme_index.h"
#include "core/theme/theme_query.h"
#include "support/temp_folder.h"

using namespace kae::theme;
using kae::test::TempFolder;

namespace {

// The code page handed to the query functions. A query is typed in UTF-8 while the theme's values
// are raw bytes, so é typed as C3 A9 must be matched against the single byte E9.
constexpr int kWestern = 1252;

// The text_1 value is stored as a bare E9 byte, and logo.png is spelled three ways. The hint of
// Button_2 holds that file name too, but hint is no file key, so a uses: query must pass it by.
void writeTheme(const TempFolder& t) {
    t.write("desktop0.ini",
            "[desktop0]\r\ntype=0\r\nwallpaper=pics\\Wall.JPG\r\n"
            "[button_1]\r\ntype=1\r\ntext=Home\r\ncommand=%c:\\tools\\notepad.exe% -n\r\nicon=shell32.dll,4\r\n"
            "picture=Logo.PNG\r\n"
            "[Button_2]\r\nTYPE=1\r\ntext=\"Go home\"\r\nhint=logo.png\r\n"
            "[picture_1]\r\ntype=3\r\npicture=./logo.png\r\n"
            "[text_1]\r\ntype=18\r\ntext=caf\xE9\r\n"
            "[taskbar]\r\ntype=11\r\nx=0\r\n"
            "[theme]\r\ntype=15\r\nname=Home theme\r\n"
            "[aclock]\r\ntype=27\r\nx=4\r\n");
    // Repeats the section name button_1 of desktop0.ini, so results must tell files apart, not
    // just sections.
    t.write("form1.ini", "[form1]\r\ntype=10\r\n[button_1]\r\ntype=1\r\ncommand=mail.exe\r\n");
    // The section has no type key: kind:timer still finds it, and reports the section without a
    // key.
    t.write("timers.ini", "[timer_1]\r\ninterval=1000\r\ncommand=%notepad%\r\n");
    t.write("weather.ini", "[plugin]\r\ntype=25\r\nskin=logo.png\r\n");
    // Here home is a key name, not a value, so *:home must not return this row.
    t.write("other.ini", "[a]\r\nhome=1\r\n");
    t.write("logo.png", "");
}

// Turns a row into "file section key=value". The row's file and section are direct indexes, but
// its key counts from the section's first key, so firstKey has to be added. A negative key means
// the section as a whole was found, and the text then ends after the section name.
std::string rowText(const ThemeIndex& index, const QueryRow& row) {
    const IndexedFile& file = index.files[row.file];
    const IndexedSection& section = file.sections[row.section];
    std::string text = file.name + " " + std::string(file.sectionName(section));
    if (row.key >= 0) {
        const IndexedKey& key = file.keys[section.firstKey + uint32_t(row.key)];
        text += " " + std::string(file.keyName(key)) + "=" + std::string(file.value(key));
    }
    return text;
}

// Keeps the rows in the order runQuery gives them, which the order test below depends on.
std::vector<std::string> find(const ThemeIndex& index, const std::string& expression) {
    std::vector<std::string> found;
    for (const QueryRow& row : runQuery(parseQuery(expression), index, kWestern)) found.push_back(rowText(index, row));
    return found;
}

using Rows = std::vector<std::string>;

}  // namespace

// Terms narrow each other per section: "button kind:button command:mail" leaves only button_1 of
// form1.ini, because no button of desktop0.ini has "mail" in its command. The rows left are the
// keys that matched, here type and command; the bare word adds none of its own. A uses: term wants
// the whole file name, so "uses:logo" finds nothing, while the ",4" after shell32.dll does not get
// in the way.
TEST(ThemeQuery, FindsKeysAndSections) {
    TempFolder t;
    writeTheme(t);
    const ThemeIndex index = indexTheme(t.folder());
    struct Case {
        const char* expression;
        Rows rows;
    } const cases[] = {
        {"text:home",
         {"desktop0.ini button_1 text=Home", "desktop0.ini Button_2 text=Go home"}},
        {"TEXT:\"go h\"", {"desktop0.ini Button_2 text=Go home"}},
        // A command is sought as the page shows it, '"' where '%' is stored.
        {"command:\"\\\"c:\\\\tools\"", {"desktop0.ini button_1 command=%c:\\tools\\notepad.exe% -n"}},
        {"command:c:/tools/notepad", {"desktop0.ini button_1 command=%c:\\tools\\notepad.exe% -n"}},
        // Timers keep commands as typed.
        {"command:%notepad", {"timers.ini timer_1 command=%notepad%"}},
        {"command:\"notepad.exe\\\"\"", {"desktop0.ini button_1 command=%c:\\tools\\notepad.exe% -n"}},
        {"kind:button",
         {"desktop0.ini button_1 type=1", "desktop0.ini Button_2 TYPE=1", "form1.ini button_1 type=1"}},
        {"kind:clock", {"desktop0.ini aclock type=27"}},
        {"kind:plugin", {"weather.ini plugin type=25"}},
        {"kind:timer", {"timers.ini timer_1"}},
        {"button kind:button command:mail", {"form1.ini button_1 type=1", "form1.ini button_1 command=mail.exe"}},
        {"BUTTON_1", {"desktop0.ini button_1", "form1.ini button_1"}},
        {"\"ton_2\"", {"desktop0.ini Button_2"}},
        {"text:", {"desktop0.ini button_1 text=Home", "desktop0.ini Button_2 text=Go home",
                   "desktop0.ini text_1 text=caf\xE9"}},
        // Text beyond ASCII, in the theme's code page.
        {"text:caf\xC3\xA9", {"desktop0.ini text_1 text=caf\xE9"}},
        {"*:home", {"desktop0.ini Button_2 text=Go home", "desktop0.ini button_1 text=Home",
                    "desktop0.ini theme name=Home theme"}},
        // Files by the keys that name them, as the resolver finds them.
        {"uses:LOGO.png",
         {"desktop0.ini button_1 picture=Logo.PNG", "desktop0.ini picture_1 picture=./logo.png",
          "weather.ini plugin skin=logo.png"}},
        {"uses:pics/wall.jpg", {"desktop0.ini desktop0 wallpaper=pics\\Wall.JPG"}},
        {"uses:SHELL32.DLL", {"desktop0.ini button_1 icon=shell32.dll,4"}},
        {"uses:logo", {}},
        {"nothing-like-this", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Rows rows = find(index, c.expression);
        Rows expected = c.rows;
        // Both sides are sorted so that a case may list its rows in any order. The sort goes by
        // bytes, which puts Button_2 before button_1.
        std::sort(rows.begin(), rows.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rows, expected) << c.expression;
    }
}

// Compares without sorting, unlike the test above.
TEST(ThemeQuery, RowsComeInFileSectionAndKeyOrder) {
    TempFolder t;
    writeTheme(t);
    const ThemeIndex index = indexTheme(t.folder());
    EXPECT_EQ(find(index, "*:home"), Rows({"desktop0.ini button_1 text=Home", "desktop0.ini Button_2 text=Go home",
                                           "desktop0.ini theme name=Home theme"}));
    // Within a section the type row comes first because that key stands first in the file. The
    // icon row is missing since shell32.dll,4 has no "o", and form1.ini drops out because neither
    // of its button's values has one.
    EXPECT_EQ(find(index, "kind:button *:o"),
              Rows({"desktop0.ini button_1 type=1", "desktop0.ini button_1 text=Home",
                    "desktop0.ini button_1 command=%c:\\tools\\notepad.exe% -n",
                    "desktop0.ini button_1 picture=Logo.PNG", "desktop0.ini Button_2 TYPE=1",
                    "desktop0.ini Button_2 text=Go home", "desktop0.ini Button_2 hint=logo.png"}));
}

TEST(ThemeQuery, RefusesBadExpressions) {
    struct Case {
        const char* expression;
        const char* message;
    } const cases[] = {
        {"text:\"home", "the quote at column 6 is not closed"},
        {"\"a\"b", "a blank must follow the closing quote"},
        {":home", "a key name must stand before ':'"},
        {"kind:", "'kind:' needs a kind"},
        {"kind:spaceship", "no kind 'spaceship'; the kinds are desktop, form, button"},
        {"uses:", "'uses:' needs a file name"},
    };
    // Messages are compared by a part of their text, so the list of kinds may go on after
    // "button". Columns count from 1: in text:"home the quote is the sixth character.
    for (const Case& c : cases) {
        try {
            parseQuery(c.expression);
            // Does not throw, so the remaining cases still run.
            ADD_FAILURE() << c.expression << " was taken";
        } catch (const kae::UserError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.expression << ": " << e.what();
        }
    }
}

TEST(ThemeQuery, KindNamesAreTheCataloguesWithOrWithoutSpaces) {
    struct Case {
        const char* typed;
        std::vector<NodeKind> kinds;
    } const cases[] = {
        {"text block", {NodeKind::TextBlock}},
        {"TextBlock", {NodeKind::TextBlock}},
        {"list", {NodeKind::List}},  // a whole name: not the theme list too
        {"clock", {NodeKind::AnalogClock, NodeKind::Clock}},
        {"tray", {NodeKind::Tray}},
        {"plug-in", {NodeKind::Plugin}},
        {"text", {NodeKind::TextButton, NodeKind::TextBlock}},
    };
    for (const Case& c : cases) {
        // The quotes keep a name with a blank, such as "text block", together as one term.
        Query q = parseQuery("kind:\"" + std::string(c.typed) + "\"");
        // Must stop the test on failure, as the next line reads the first term.
        ASSERT_EQ(q.terms.size(), 1u);
        EXPECT_EQ(q.terms[0].kinds, c.kinds) << c.typed;
    }
}

// Goes from an expression to tree nodes: the rows of runQuery are passed to matchNodes, which
// flags nodes in the object tree and in the theme-wide tree.
TEST(ThemeQuery, FindsTheNodesOfBothTrees) {
    TempFolder t;
    writeTheme(t);
    // A menu file gives a node that no indexed section stands behind, so only its name or kind can
    // find it.
    t.write("extra.mnu", "[menu]\r\n");
    const ThemeIndex index = indexTheme(t.folder());
    int selector = 0;
    ObjectTree objects = buildObjectTree(t.folder(), "desktop0.ini", selector);
    ThemeWideTexts texts{"Program", "Panel", "Tray", "Taskbar", "Clock", "Main menu", "Sounds", "Hot keys", "About"};
    ThemeWideTree themeWide = buildThemeWideTree(texts);
    NodeLookup lookup = makeNodeLookup(objects, themeWide);
    auto nodes = [&](const std::string& expression) {
        Query q = parseQuery(expression);
        NodeMatches m = matchNodes(q, index, runQuery(q, index, kWestern), lookup, kWestern);
        std::vector<std::string> names;
        // The flags run parallel to the tree's nodes, so the same index gives the node's text.
        for (size_t i = 0; i < m.objects.size(); ++i)
            if (m.objects[i]) names.push_back(objects.nodes[i].text);
        // Brackets mark the nodes of the theme-wide tree, to keep them apart from object nodes in
        // one list.
        for (size_t i = 0; i < m.themeWide.size(); ++i)
            if (m.themeWide[i]) names.push_back("(" + themeWide.nodes[i].text + ")");
        // The count covers both trees together.
        EXPECT_EQ(m.count, names.size());
        return names;
    };
    // One node comes from desktop0.ini and the other from form1.ini.
    EXPECT_EQ(nodes("button_1"), Rows({"button_1", "button_1"}));
    // The plugin section of weather.ini is shown under the name of its file.
    EXPECT_EQ(nodes("uses:logo.png"), Rows({"button_1", "picture_1", "weather"}));
    // The match in the theme section, name=Home theme, lands on the About node.
    EXPECT_EQ(nodes("*:home"), Rows({"button_1", "Button_2", "(About)"}));
    EXPECT_EQ(nodes("kind:taskbar"), Rows({"(Taskbar)"}));
    EXPECT_EQ(nodes("command:notepad"), Rows({"button_1", "timer_1"}));
    // Names and kinds alone find the nodes that have no section.
    EXPECT_EQ(nodes("kind:menu"), Rows({"extra.mnu", "(Main menu)"}));
    EXPECT_EQ(nodes("hot"), Rows({"(Hot keys)"}));
}

TEST(ThemeQuery, RefreshReadsOnlyWhatChanged) {
    TempFolder t;
    writeTheme(t);
    ThemeIndex index = indexTheme(t.folder());
    EXPECT_FALSE(refreshThemeIndex(index));
    // The new text has the same length as the old one, so file size alone would not reveal the
    // change.
    t.write("form1.ini", "[form1]\r\ntype=10\r\n[button_9]\r\ntype=1\r\ncommand=mail.exe\r\n");
    std::filesystem::remove(t.file("other.ini"));
    t.write("form2.ini", "[form2]\r\ntype=10\r\n[button_3]\r\ntype=1\r\ncommand=mail.exe\r\n");
    EXPECT_TRUE(refreshThemeIndex(index));
    // Covers the changed file and the added one; a stale index would still give button_1 here.
    EXPECT_EQ(find(index, "command:mail"),
              Rows({"form1.ini button_9 command=mail.exe", "form2.ini button_3 command=mail.exe"}));
    // A key name with nothing after the colon asks for that key with any value. Only the removed
    // other.ini had one called home.
    EXPECT_EQ(find(index, "home:"), Rows());
}

// The mark makes the file UTF-8 even though find still passes the Western code page. The value
// comes back as the bytes C3 A9, not turned into E9, and the mark does not spoil the first
// section's header.
TEST(ThemeQuery, ReadsFilesWithAByteOrderMark) {
    TempFolder t;
    t.write("desktop0.ini", "\xEF\xBB\xBF[desktop0]\r\ntype=0\r\n[button_1]\r\ntype=1\r\ntext=caf\xC3\xA9\r\n");
    const ThemeIndex index = indexTheme(t.folder());
    EXPECT_EQ(find(index, "text:caf\xC3\xA9"), Rows({"desktop0.ini button_1 text=caf\xC3\xA9"}));
}
