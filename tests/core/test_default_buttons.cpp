// The default button layouts of forms and lists.

#include <gtest/gtest.h>

#include "core/theme/default_buttons.h"

using namespace kae::theme;

TEST(DefaultButtons, FormListCodeIsThePosition) {
    // The code of a form layout is its index here, so inserting or moving an item would change
    // what stored codes mean; the first, an inner and the last item pin the order.
    const auto& items = formButtonLayouts();
    ASSERT_EQ(items.size(), 19u);
    EXPECT_EQ(items[0], "Icon with text 32x32");
    EXPECT_EQ(items[10], "Zoomer 72/128");
    EXPECT_EQ(items[18], "Icon 128x128");
}

TEST(DefaultButtons, ListPositionsCodesAndCells) {
    const auto& items = listButtonLayouts();
    ASSERT_EQ(items.size(), 19u);
    for (int position = 0; position < int(items.size()); ++position) {
        SCOPED_TRACE(items[size_t(position)].caption);
        EXPECT_EQ(listLayoutCode(position), items[size_t(position)].code);
        EXPECT_EQ(listLayoutPosition(items[size_t(position)].code), position);
    }
    const ListButtonLayout& zoomer = items[size_t(listLayoutPosition(17))];
    EXPECT_EQ(zoomer.caption, "Zoomer 72/128");
    EXPECT_EQ(zoomer.cellWidth, 129);
    EXPECT_EQ(zoomer.cellHeight, 129);
    EXPECT_FALSE(items[4].cellWidth);  // "Button" writes no cell size
    EXPECT_EQ(listLayoutPosition(kDefaultListLayoutCode), 1);
    // The list ends at position 18, so 26 cannot be used as an index; whoever looks up an unknown
    // code has to check the range first.
    EXPECT_EQ(listLayoutPosition(25), 26);  // unknown codes above 10: code + 1, past the list
}
