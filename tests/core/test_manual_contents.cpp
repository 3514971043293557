// The manual (data/help/index.html) and the README against what is so: the
// manual's contents link every section and every link finds its section, and
// every option kae-theme's help names is described in both.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

std::set<std::string> matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.insert((*it)[1]);
    return found;
}

TEST(ManualContents, ListsEverySectionAndEveryLinkFindsOne) {
    const std::string manual = kae::test::readFile(KAE_SOURCE_DIR "/data/help/index.html");
    const size_t navEnd = manual.find("</nav>");
    ASSERT_NE(navEnd, std::string::npos);
    const std::string contents = manual.substr(0, navEnd);
    const std::set<std::string> ids = matches(manual, std::regex(" id=\"([^\"]+)\""));
    const std::set<std::string> listed = matches(contents, std::regex("href=\"#([^\"]+)\""));
    for (const std::string& id : ids) EXPECT_TRUE(listed.count(id)) << "not in the contents: " << id;
    for (const std::string& link : matches(manual, std::regex("href=\"#([^\"]+)\"")))
        EXPECT_TRUE(ids.count(link)) << "no section " << link;
    // Each section once: the help window's contents list every heading.
    std::multiset<std::string> every;
    const std::regex id(" id=\"([^\"]+)\"");
    for (std::sregex_iterator it(manual.begin(), manual.end(), id), end; it != end; ++it) every.insert((*it)[1]);
    for (const std::string& i : ids) EXPECT_EQ(every.count(i), 1u) << "more than one section " << i;
    // The pages and windows the editor's help opens by id.
    for (const char* id : {"panel", "about", "canvas", "check", "script", "plugin", "undo", "mainmenu", "commands"})
        EXPECT_TRUE(listed.count(id)) << id;
}

TEST(ManualContents, EveryOptionOfKaeThemeIsDescribed) {
    kae::test::TempFolder scratch;
    kae::test::ToolRun help = kae::test::runKaeTheme(scratch, {"--help"});
    ASSERT_EQ(help.status, 0);
    const std::set<std::string> options = matches(help.out, std::regex("\\[(--[a-z0-9]+)"));
    ASSERT_FALSE(options.empty());
    for (const char* file : {"/data/help/index.html", "/README.md"}) {
        const std::string text = kae::test::readFile(std::string(KAE_SOURCE_DIR) + file);
        for (const std::string& option : options)
            EXPECT_NE(text.find(option), std::string::npos) << option << " is not described in " << file;
    }
}

}  // namespace
