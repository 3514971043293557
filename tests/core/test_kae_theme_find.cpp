// kae-theme find from outside: its lines agree with a scan of the INI files
// of its own, the exit status tells found, nothing and a bad expression
// apart, and --json gives the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/run_tool.h"
#include "support/temp_folder.h"

using kae::test::TempFolder;

namespace {

// Changes ASCII letters only and leaves other bytes as they are, so the result does not depend on
// the locale.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// A blank text finds no begin and gives an empty string. For a tab, "Mail box 3" and a tab, begin
// is 1 and end is 10, so ten characters are kept. A carriage return is not trimmed here; scan
// removes it first.
std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t"), end = text.find_last_not_of(" \t");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

// FILE<TAB>SECTION<TAB>KEY<TAB>VALUE of every key line named `key` whose
// value holds `part` (both without regard to case), the files taken by
// name without regard to case and each read line by line.
std::string scan(std::vector<std::pair<std::string, std::string>> files, const std::string& key,
                 const std::string& part) {
    // Sorts the function's own copy. Without regard to case desktop4.ini comes before Form1.ini;
    // by plain bytes the capital F would come first.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return lower(a.first) < lower(b.first); });
    std::string out;
    for (const auto& [file, bytes] : files) {
        std::istringstream in(bytes);
        std::string line, section;
        // Kept apart from the section name because a header such as [] gives an empty name yet
        // still opens a section. Key lines before the first header are passed over.
        bool inSection = false;
        while (std::getline(in, line)) {
            // getline takes off the line feed only, and the files end their lines with CR LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string visible = trim(line);
            if (visible.starts_with("[") && visible.find(']') != std::string::npos) {
                // The name runs to the last bracket, so [a]b] gives "a]b", and whatever follows
                // that bracket is dropped.
                section = trim(visible.substr(1, visible.rfind(']') - 1));
                inSection = true;
                continue;
            }
            size_t eq = visible.find('=');
            // This has to come before the split: without an equals sign, eq + 1 wraps to 0 and the
            // whole line would be taken as a value.
            if (!inSection || visible.starts_with(";") || eq == std::string::npos) continue;
            // Splits at the first equals sign, so a value may hold more of them.
            std::string name = trim(visible.substr(0, eq)), value = trim(visible.substr(eq + 1));
            // Takes off one pair of quotes, and spaces inside them stay. The size check keeps a
            // lone quote from counting as both ends of a pair.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            // The key must match whole, the value only in part. The line is written with the
            // file's own spelling, so HINT stays HINT.
            if (lower(name) == lower(key) && lower(value).find(lower(part)) != std::string::npos)
                out += file + "\t" + section + "\t" + name + "\t" + value + "\n";
        }
    }
    return out;
}

}  // namespace

// The same text goes to disk for the tool and in memory to scan, and the two outputs must match
// byte for byte, order included.
TEST(KaeThemeFind, AgreesWithAScanOfTheFiles) {
    TempFolder root;
    std::vector<std::pair<std::string, std::string>> files;
    for (int f = 0; f < 6; ++f) {
        // Names alternate in case, so the order in which the files are made differs from the order
        // expected in the output.
        std::string name = (f % 2 ? "Form" : "desktop") + std::to_string(f) + ".ini";
        std::string text = "[" + name.substr(0, name.size() - 4) + "]\r\ntype=" + (f % 2 ? "10" : "0") + "\r\n";
        for (int o = 0; o < 40; ++o) {
            text += "[button_" + std::to_string(o) + "]\r\ntype=1\r\n";
            // Every third hint is quoted and every fourth says web: button_0 gets "Close the web"
            // in quotes, button_1 gets Open the Mail without them.
            text += "hint = " + std::string(o % 3 ? "Open the " : "\"Close the ") + (o % 4 ? "Mail" : "web") +
                    (o % 3 ? "" : "\"") + "\r\n";
            // The comment must not be reported, while the second key must be, on a line of its
            // own: button_5 gives one line for hint and one for HINT.
            if (o % 5 == 0) text += "; hint=mail in a comment\r\nHINT=second mail\r\n";
            text += "text=\tMail box " + std::to_string(o) + "\t\r\n";
        }
        files.emplace_back(name, text);
        root.write(name, text);
    }
    // "box 1" also matches boxes 10 to 19, which makes eleven lines a file and 66 in all.
    for (const auto& [key, part] : std::vector<std::pair<std::string, std::string>>{{"hint", "mail"}, {"TEXT", "box 1"}}) {
        kae::test::ToolRun run = kae::test::runKaeTheme(root, {"find", root.folder(), key + ":\"" + part + "\""});
        std::string expected = scan(files, key, part);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, expected) << key;
        // Two empty outputs would agree as well, so the scan must have found something.
        EXPECT_FALSE(expected.empty());
    }
}

// Status 0 means a match, 1 none, and 2 that the search could not be made. With --json a search
// without matches still prints an empty array, so its output can be parsed either way.
TEST(KaeThemeFind, ExitsByWhatItFound) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } const cases[] = {
        {{"kind:picture"}, 0, "desktop0.ini\tpicture_1\ttype\t3\n", ""},
        {{"picture_"}, 0, "desktop0.ini\tpicture_1\t\t\n", ""},
        {{"uses:A.PNG", "--json"}, 0,
         "[\n {\"file\": \"desktop0.ini\", \"section\": \"picture_1\", \"key\": \"picture\", \"value\": "
         "\"a.png\"}\n]\n",
         ""},
        {{"kind:shape"}, 1, "", ""},
        {{"--json", "kind:shape"}, 1, "[]\n", ""},
        {{"kind:rocket"}, 2, "", "no kind 'rocket'"},
        {{"text:\"open"}, 2, "", "is not closed"},
        {{"  "}, 2, "", "the expression is empty"},
    };
    TempFolder root;
    root.write("desktop0.ini", "[desktop0]\r\ntype=0\r\n[picture_1]\r\ntype=3\r\npicture=a.png\r\n");
    for (const Case& c : cases) {
        std::vector<std::string> args{"find", root.folder()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Moves a leading --json in front of the folder, giving find --json FOLDER kind:shape, so
        // the option is tried in both places.
        if (c.args.front() == "--json") std::swap(args[1], args[2]);
        kae::test::ToolRun run = kae::test::runKaeTheme(root, args);
        EXPECT_EQ(run.status, c.status) << c.args.front() << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.args.front();
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    EXPECT_EQ(kae::test::runKaeTheme(root, {"find", root.folder()}).status, 2);
    // A missing folder exits with 2 and not 1, so a script does not mistake it for a search
    // without matches.
    EXPECT_EQ(kae::test::runKaeTheme(root, {"find", root.folder() + "gone", "x"}).status, 2);
}

TEST(KaeThemeFind, FindsInTheSampleTheme) {
    TempFolder root;
    kae::test::ToolRun run = kae::test::runKaeTheme(root, {"find", KAE_SOURCE_DIR "/examples/sample", "kind:timer"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Asks only for some line from timers.ini, so the sample's timers can change without breaking
    // the test.
    EXPECT_NE(run.out.find("timers.ini\t"), std::string::npos) << run.out;
}
