// The input box's command kinds and the stored form of its password.

#include <gtest/gtest.h>

#include "core/theme/input_box.h"

using namespace kae::theme;

// Two ways of matching show in the table: "run" and "calculator" need the exact text, while the
// htmlurl and "enter password" forms match in any case. "htmlurl enter password" is a password box
// although it begins with htmlurl, so the password test has to win over the prefix.
TEST(InputBox, TheKindAStoredCommandSelects) {
    struct Case {
        const char* command;
        int kind;
    } const cases[] = {
        {"run", inputbox::Run},
        {"Run", inputbox::Free},
        {"calculator", inputbox::Calculator},
        {"Calculator", inputbox::Free},  // only the exact text selects the calculator
        {"calculator ", inputbox::Free},
        {"htmlurl desktop0.html_1", inputbox::EnterUrl},
        {"HtmlUrl form1.html_2", inputbox::EnterUrl},
        {"enter password", inputbox::EnterPassword},
        {"Enter Password", inputbox::EnterPassword},
        {"htmlurl enter password", inputbox::EnterPassword},
        {"enter URL", inputbox::Free},
        {"https://www.google.com/search?q=[value][replace: +]", inputbox::Free},
        {"", inputbox::Free},
    };
    for (const Case& c : cases) EXPECT_EQ(inputBoxKindOfCommand(c.command), c.kind) << c.command;
    // The text built here is the same one the table above reads back as EnterUrl, which keeps
    // writer and reader in step.
    EXPECT_EQ(htmlUrlCommand("desktop0.html_1"), "htmlurl desktop0.html_1");
}

TEST(InputBox, SearchPresetsEndInTheShellsTemplates) {
    const char* const endings[] = {"/search?q=[value][replace: +]", "/search?p=[value][replace: +]",
                                   "/results.aspx?q=[value][replace: +]"};
    // Presets and endings are paired by position, so a preset added or moved needs its ending at
    // the same index.
    for (size_t i = 0; i < kSearchPresets.size(); ++i) {
        std::string_view t = kSearchPresets[i].urlTemplate;
        EXPECT_EQ(t.substr(0, 8), "https://");
        EXPECT_TRUE(t.ends_with(endings[i])) << t;
        EXPECT_TRUE(kSearchPresets[i].caption.ends_with(" Search"));
    }
}

// Every byte shifts by the offset, wrapping at 256, and back.
TEST(InputBox, PasswordScrambling) {
    EXPECT_EQ(scramblePassword("abc"), std::string({char('a' + kPasswordShift), char('b' + kPasswordShift),
                                                    char('c' + kPasswordShift)}));
    std::string all;
    for (int b = 0; b < 256; ++b) all += char(b);
    std::string stored = scramblePassword(all);
    // The cast matters where char is signed: a stored byte of 128 or more would otherwise compare
    // as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(stored[255]), (255 + kPasswordShift) % 256);
    EXPECT_EQ(unscramblePassword(stored), all);
    EXPECT_EQ(scramblePassword(""), "");
}
