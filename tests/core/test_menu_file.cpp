// Menu and list files: the rows the grid shows, and saving them back so that
// nothing the grid does not stand for is lost.

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/theme/menu_file.h"
#include "support/temp_folder.h"

using namespace kae::theme;

namespace {

std::vector<MenuItem> itemsOf(std::string_view bytes) {
    std::vector<MenuItem> items;
    for (const MenuRow& row : menuRows(parseMenuFile(bytes))) items.push_back(row.item);
    return items;
}

// The rows read, with row `index` edited.
std::vector<MenuRow> edited(std::string_view bytes, size_t index, MenuItem item) {
    std::vector<MenuRow> rows = menuRows(parseMenuFile(bytes));
    rows.at(index).item = std::move(item);
    return rows;
}

std::string saved(std::string_view bytes, const std::vector<MenuRow>& rows) {
    MenuFile file = parseMenuFile(bytes);
    return menuFileBytes(file, menuRows(file), rows).value_or("<unchanged>");
}

}  // namespace

TEST(MenuFile, ReadsTheRowsOfTheGrid) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<MenuItem> items;  // icon, caption, command
    } const cases[] = {
        {"two items, the second with an icon", "[menu]\r\nEditor=edit.exe\r\nFiles=files.exe$icon$files.ico\r\n",
         {{"", "Editor", "edit.exe"}, {"files.ico", "Files", "files.exe"}}},
        {"percent signs are double quotes", "[menu]\r\nRun=%C:\\a b\\x.exe% -o\r\n", {{"", "Run", "\"C:\\a b\\x.exe\" -o"}}},
        {"a line without '=' is a caption", "[menu]\r\n-\r\nJust text\r\n", {{"", "-", ""}, {"", "Just text", ""}}},
        {"a bracketed name before '='", "[menu]\r\n[Programs]=\r\n", {{"", "[Programs]", ""}}},
        {"an empty line is an empty row", "[menu]\r\nA=a\r\n\r\nB=b\r\n", {{"", "A", "a"}, {}, {"", "B", "b"}}},
        {"the first '=' splits", "[menu]\r\nA=x=y\r\n", {{"", "A", "x=y"}}},
        {"the first $icon$ splits", "[menu]\r\nA=x$icon$i.ico$icon$j\r\n", {{"i.ico$icon$j", "A", "x"}}},
        {"an empty icon", "[menu]\r\nA=x$icon$\r\n", {{"", "A", "x"}}},
        {"a lone LF and a lone CR end lines", "[menu]\nA=a\nB=b\rC=c", {{"", "A", "a"}, {"", "B", "b"}, {"", "C", "c"}}},
        {"the first line is skipped whatever it holds", "Z=z\r\nA=a\r\n", {{"", "A", "a"}}},
        {"only the header", "[menu]\r\n", {{}}},
        {"an empty file", "", {{}}},
        {"bytes above 0x7F stay as they are", "[menu]\r\n\xC4nderung=\xE9\xFF.exe$icon$\xFC.ico\r\n",
         {{"\xFC.ico", "\xC4nderung", "\xE9\xFF.exe"}}},
        {"settings between two item blocks", "[menu]\r\nA=a\r\n[menusettings]\r\nfont=Arial\r\ncolor=5\r\n[Sub]=\r\nB=b\r\n",
         {{"", "A", "a"}, {"", "[Sub]", ""}, {"", "B", "b"}}},
        {"only the first settings block is left out",
         "[menu]\r\n[menusettings]\r\nx=1\r\n[menusettings]\r\ny=2\r\n",
         {{"", "[menusettings]", ""}, {"", "y", "2"}}},
        {"settings to the end of the file", "[menu]\r\nA=a\r\n[menusettings]\r\nheight=20", {{"", "A", "a"}}},
        {"settings as the first line", "[menusettings]\r\nx=1\r\n[menu]\r\nA=a\r\n", {{"", "A", "a"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(itemsOf(c.bytes), c.items);
    }
}

// Rows as read save as the file's very bytes, whatever the file holds; a
// file without items (whose one row no line backs) is not written either
// while its rows are the rows read.
TEST(MenuFile, RowsAsReadChangeNothing) {
    const std::string files[] = {
        "[menu]\r\nA=a\r\n",
        "[menu]\nA=%a%\nB\n\n=\r\nC=c$icon$\r\nD=\"d\"",
        "[Menu] made by hand\r\n[menusettings]\r\nfont=Arial\r\n[Sub]=\r\nx=y\r\n[menusettings]\r\nz=1\r\n",
        "\xEF\xBB\xBF[menu]\r\nA=\xC3\xA4\r\n",
        "[menu]\rA=a\r\r\nB=b\n",
        "[menusettings]\r\nx=1\r\n[menu]\r\nA=a",
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(bytes);
        MenuFile file = parseMenuFile(bytes);
        EXPECT_EQ(menuFileBytes(file, {}, menuRows(file)), std::nullopt);
    }
    for (const std::string bytes : {"", "[menu]", "[menu]\r\n", "[menu]\r\n[menusettings]\r\nx=1\r\n"}) {
        SCOPED_TRACE(bytes);
        MenuFile file = parseMenuFile(bytes);
        EXPECT_EQ(menuFileBytes(file, menuRows(file), menuRows(file)), std::nullopt);
    }
}

// An edited row is written in the item form with the file's line end (its
// first line's); every other line stays as it was read, with its own.
TEST(MenuFile, AnEditKeepsWhatTheGridDoesNotShow) {
    const std::string file =
        "[menu] v2\n"                       // the first line, whatever it holds
        "Plain\n"                           // no '='
        "Quoted=run \"a b\"\n"              // a stored '"' reads as '"' but is written as '%'
        "Percent=run %a b%\r\n"
        "Empty icon=x$icon$\n"              // the marker without a name
        "Edit me=old\r\n"
        "[menusettings]\r\nfont=Arial\nheight=20\r\n"
        "[Sub]=\n"
        "\xE4\xF6=\xFC\n"
        "[menusettings]\r\n"                // a second block: rows of the grid
        "last=no line end";
    EXPECT_EQ(saved(file, edited(file, 4, {"new.ico", "Edited", "go \"x\""})),
              "[menu] v2\nPlain\nQuoted=run \"a b\"\nPercent=run %a b%\r\nEmpty icon=x$icon$\n"
              "Edited=go %x%$icon$new.ico\n"
              "[menusettings]\r\nfont=Arial\nheight=20\r\n[Sub]=\n\xE4\xF6=\xFC\n[menusettings]\r\nlast=no line end");
}

// Files as others write them: with one row edited, only that row's line
// differs, written with the file's own line end.
TEST(MenuFile, OneRowEditedChangesOnlyItsLine) {
    struct Case {
        const char* name;
        std::string before;
        size_t row;
        std::string after;
    } const cases[] = {
        {"lone LF, no last line end", "[menu]\nA=a\nB=b", 0, "[menu]\nA=z\nB=b"},
        {"a line without '='", "[Menu]\r\nTitle\r\nA=a\r\n", 1, "[Menu]\r\nTitle\r\nA=z\r\n"},
        {"a stored '\"' and a '%' in an icon", "[menu]\r\nQ=\"q\"\r\nI=i$icon$50%.ico\r\nA=a\r\n", 2,
         "[menu]\r\nQ=\"q\"\r\nI=i$icon$50%.ico\r\nA=z\r\n"},
        {"an empty icon after the marker", "[menu]\r\nE=e$icon$\r\nA=a\r\n", 1, "[menu]\r\nE=e$icon$\r\nA=z\r\n"},
        {"a list file with an appearance block", "[menu]\r\n[menusettings]\r\nfont=Arial\r\n[A]=a\r\nB=b\r\n", 1,
         "[menu]\r\n[menusettings]\r\nfont=Arial\r\n[A]=a\r\nB=z\r\n"},
        {"a second appearance block", "[menu]\r\n[menusettings]\r\nx=1\r\n[A]=a\r\n[menusettings]\r\nB=b\r\n", 2,
         "[menu]\r\n[menusettings]\r\nx=1\r\n[A]=a\r\n[menusettings]\r\nB=z\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MenuRow> rows = menuRows(parseMenuFile(c.before));
        MenuItem item = rows.at(c.row).item;
        item.command = "z";
        EXPECT_EQ(saved(c.before, edited(c.before, c.row, item)), c.after);
    }
}

TEST(MenuFile, MovedAddedAndDeletedRows) {
    const std::string file = "[menu]\r\nA=a\nB=b\r\nC=c";
    std::vector<MenuRow> rows = menuRows(parseMenuFile(file));
    // Rows keep their own lines wherever they go; a line that was last
    // without a line end gets one when it is no longer last.
    std::swap(rows[0], rows[2]);
    EXPECT_EQ(saved(file, rows), "[menu]\r\nC=c\r\nB=b\r\nA=a\n");
    rows.insert(rows.begin() + 1, MenuRow{});
    EXPECT_EQ(saved(file, rows), "[menu]\r\nC=c\r\n=\r\nB=b\r\nA=a\n");
    rows.erase(rows.begin());
    rows.erase(rows.begin());
    EXPECT_EQ(saved(file, rows), "[menu]\r\nB=b\r\nA=a\n");
    // Moving a row back where it was changes nothing.
    rows = menuRows(parseMenuFile(file));
    std::swap(rows[0], rows[1]);
    std::swap(rows[0], rows[1]);
    EXPECT_EQ(saved(file, rows), "<unchanged>");
    // An edit that gives the row back its own item writes nothing.
    rows[1].item.command = "x";
    rows[1].item.command = "b";
    EXPECT_EQ(saved(file, rows), "<unchanged>");
    // Rows that differ but save as the file's own bytes write nothing either.
    const std::string both = "[menu]\r\nA=a\r\nA=a\n";
    rows = menuRows(parseMenuFile(both));
    rows[1].stored->end = "\r\n";
    std::swap(rows[0], rows[1]);
    EXPECT_NE(rows, menuRows(parseMenuFile(both)));
    rows[0].stored->end = "\n";
    rows[1].stored->end = "\r\n";
    std::swap(rows[0], rows[1]);
    EXPECT_EQ(saved(both, rows), "<unchanged>");
}

// The settings block stays before the row it stood before; when that row
// is gone or no longer ends the block, it goes where a reader still finds it
// whole and first, and the rows read back as the grid shows them.
TEST(MenuFile, TheSettingsBlockStaysWhole) {
    const std::string block = "[menusettings]\r\nfont=Arial\r\n";
    const std::string file = "[menu]\r\nA=a\r\n" + block + "[Sub]=\r\nB=b\r\n";
    struct Case {
        const char* what;
        std::function<void(std::vector<MenuRow>&)> edit;
        std::string bytes;
    } const cases[] = {
        {"a row before it deleted",
         [](std::vector<MenuRow>& r) { r.erase(r.begin()); },
         "[menu]\r\n" + block + "[Sub]=\r\nB=b\r\n"},
        {"its row moved up", [](std::vector<MenuRow>& r) { std::swap(r[0], r[1]); },
         "[menu]\r\n" + block + "[Sub]=\r\nA=a\r\nB=b\r\n"},
        {"its row deleted", [](std::vector<MenuRow>& r) { r.erase(r.begin() + 1); },
         "[menu]\r\nA=a\r\nB=b\r\n" + block},
        {"its row renamed without a bracket",
         [](std::vector<MenuRow>& r) { r[1].item.caption = "Sub"; },
         "[menu]\r\nA=a\r\nSub=\r\nB=b\r\n" + block},
        {"its row deleted and a row reading [menusettings] moved in",
         [](std::vector<MenuRow>& r) {
             r.erase(r.begin() + 1);
             r.push_back({parseMenuLine("[menusettings]"), MenuLine{"[menusettings]", "\r\n"}});
             r.push_back({{"", "x", "1"}, std::nullopt});
         },
         "[menu]\r\nA=a\r\nB=b\r\n" + block + "[menusettings]\r\nx=1\r\n"},
        {"a row that only looks like a settings header",
         [](std::vector<MenuRow>& r) { r.push_back({{"", "[menusettings]", ""}, std::nullopt}); },
         "[menu]\r\nA=a\r\n" + block + "[Sub]=\r\nB=b\r\n[menusettings]=\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MenuRow> rows = menuRows(parseMenuFile(file));
        c.edit(rows);
        std::string bytes = saved(file, rows);
        EXPECT_EQ(bytes, c.bytes);
        MenuFile back = parseMenuFile(bytes);
        std::vector<MenuItem> shown, read;
        for (const MenuRow& row : rows) shown.push_back(row.item);
        for (const MenuRow& row : menuRows(back)) read.push_back(row.item);
        EXPECT_EQ(read, shown);
        ASSERT_EQ(back.settingsEnd - back.settingsBegin, 2u);
        EXPECT_EQ(back.lines[back.settingsBegin + 1].text, "font=Arial");
    }
    // The block made the first line: it stays before the header.
    const std::string first = block + "[menu]\r\nA=a\r\n";
    EXPECT_EQ(saved(first, edited(first, 0, {"", "A", "b"})), block + "[menu]\r\nA=b\r\n");
}

TEST(MenuFile, SavingIntoAnEmptyOrNewFile) {
    std::vector<MenuRow> rows = {{{"i.ico", "A", "a \"b\""}, std::nullopt}, {}};
    EXPECT_EQ(menuFileBytes(parseMenuFile(""), {}, rows).value_or("<unchanged>"), "[menu]\r\nA=a %b%$icon$i.ico\r\n=\r\n");
    // A file with only its header gives one empty row, written back as "=".
    std::vector<MenuRow> one = menuRows(parseMenuFile("[menu]\r\n"));
    ASSERT_EQ(one.size(), 1u);
    one[0].item.caption = "";
    EXPECT_EQ(menuFileBytes(parseMenuFile("[menu]\r\n[menusettings]\r\n"), {{{"", "x", ""}, std::nullopt}}, one),
              "[menu]\r\n=\r\n[menusettings]\r\n");
    // A header without a line end gets one when rows follow.
    EXPECT_EQ(menuFileBytes(parseMenuFile("[menu]"), {}, rows).value_or("<unchanged>"), "[menu]\r\nA=a %b%$icon$i.ico\r\n=\r\n");
}

// A lone CR followed by an empty LF line would read back as one CR LF.
TEST(MenuFile, ALoneCarriageReturnKeepsTheEmptyLineAfterIt) {
    const std::string file = "[menu]\r\nA=a\r\n\nB=b\r";
    std::vector<MenuRow> rows = menuRows(parseMenuFile(file));
    ASSERT_EQ(rows.size(), 3u);
    std::swap(rows[1], rows[2]);  // B (lone CR) before the empty line (LF)
    std::string bytes = saved(file, rows);
    EXPECT_EQ(bytes, "[menu]\r\nA=a\r\nB=b\r\n\n");
    EXPECT_EQ(itemsOf(bytes), (std::vector<MenuItem>{{"", "A", "a"}, {"", "B", "b"}, {}}));
}

TEST(MenuFile, ALineBreakInACellIsRefused) {
    for (std::string bad : {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3)}) {
        EXPECT_THROW(formatMenuLine({"", bad, ""}), kae::UserError);
        EXPECT_THROW(formatMenuLine({"", "", bad}), kae::UserError);
        EXPECT_THROW(formatMenuLine({bad, "", ""}), kae::UserError);
    }
}

TEST(MenuFile, TheExport) {
    EXPECT_EQ(menuItemText({{"", "A", "x \"y\""}, {}, {"i.icl,2", "[Sub]", ""}}),
              "[menu]\r\nA=x %y%\r\n=\r\n[Sub]=$icon$i.icl,2\r\n");
    struct Case {
        const char* chosen;
        const char* extension;
        const char* name;
    } const cases[] = {
        {"/t/menu", ".mnu", "/t/menu.mnu"},
        {"/t/menu.mnu", ".mnu", "/t/menu.mnu"},  // not doubled
        {"/t/Menu.MNU", ".mnu", "/t/Menu.MNU"},
        {"/t/list.txt", ".vlst", "/t/list.txt.vlst"},
        {"/t/list.vlst", ".mnu", "/t/list.vlst.mnu"},
    };
    for (const Case& c : cases) EXPECT_EQ(exportFileName(c.chosen, c.extension), c.name) << c.chosen;
}

TEST(MenuFile, TheListFileOfAList) {
    kae::test::TempFolder theme;
    theme.write("mine.vlst", "[menu]\r\n");
    theme.write("lists/other.vlst", "[menu]\r\n");
    const std::string t = theme.folder();
    EXPECT_EQ(listFileName(t, "mine.vlst", "desktop0", "list_1"), "mine.vlst");
    EXPECT_EQ(listFileName(t, "MINE.VLST", "desktop0", "list_1"), "MINE.VLST");
    EXPECT_EQ(listFileName(t, "lists\\other.vlst", "desktop0", "list_1"), "lists\\other.vlst");
    EXPECT_EQ(listFileName(t, "", "desktop0", "list_1"), "desktop0.list_1.vlst");
    EXPECT_EQ(listFileName(t, "gone.vlst", "form2", "list_3"), "form2.list_3.vlst");
    EXPECT_EQ(listFileName(t, "lists", "desktop0", "list_1"), "desktop0.list_1.vlst");  // a folder
    EXPECT_EQ(listFileName(t, "desktop", "desktop0", "list_1"), "desktop0.list_1.vlst");  // a folder keyword
    EXPECT_EQ(listFileName(t, t + "mine.vlst", "desktop0", "list_1"), "desktop0.list_1.vlst");
}
