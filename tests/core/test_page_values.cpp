// Integers from text fields, the font summary and the icon sizes of the states.

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/theme/page_values.h"

using namespace kae::theme;

TEST(PageValues, IntegerFromField) {
    EXPECT_EQ(integerFromField("12"), 12);
    EXPECT_EQ(integerFromField(" -5 "), -5);
    EXPECT_EQ(integerFromField("+7"), 7);
    // Spaces around a number pass, but hexadecimal does not, although the registry reads " 0x10 "
    // as 16; the last entry is beyond the 32-bit range.
    for (const char* bad : {"abc", "", "1.5", "0x10", "12a", "99999999999"}) {
        SCOPED_TRACE(bad);
        // Caught by hand because the message must quote the field's text unchanged.
        try {
            integerFromField(bad);
            ADD_FAILURE() << "converted";
        } catch (const kae::UserError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
}

TEST(PageValues, FontSummary) {
    // Empty braces leave both flags false, giving "normal"; the two leading spaces belong to the
    // result.
    EXPECT_EQ(fontSummary("Arial", 8, {}), "  Arial, 8, normal");
    EXPECT_EQ(fontSummary("Tahoma", 10, {true, false}), "  Tahoma, 10, bold");
    EXPECT_EQ(fontSummary("Tahoma", 10, {false, true}), "  Tahoma, 10, italic");
    EXPECT_EQ(fontSummary("Tahoma", 12, {true, true}), "  Tahoma, 12, bold-italic");
}

TEST(PageValues, IconSizesOfTheStates) {
    struct Case {
        const char* stored;  // nullptr: key absent
        int normal, other;   // read as smallicon, and as iconsize2 with Normal 48
    } cases[] = {
        {nullptr, 32, 48}, {"0", 32, 48}, {"1", 16, 16}, {"24", 24, 24}, {"128", 128, 128},
    };
    // Absent and "0" both fall back, to 32 or to the Normal size passed in; "1" gives 16, and 24
    // and 128 stand for themselves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        std::string text = c.stored ? c.stored : "";
        // A null pointer, not an empty text, marks the absent key.
        EXPECT_EQ(normalIconSizeFromText(c.stored ? &text : nullptr), c.normal);
        EXPECT_EQ(stateIconSizeFromText(c.stored ? &text : nullptr, 48), c.other);
    }
    std::string bad = "big";
    EXPECT_THROW(normalIconSizeFromText(&bad), kae::UserError);
}
