#pragma once
// The layouts a form, desktop or list gives the buttons it creates, stored as
// a code in its "defbutton" key. The form list's code is its list position;
// the list's own list stores other codes and writes an item cell size at once.

#include <optional>
#include <string>
#include <vector>

namespace kae::theme {

// The items of the form layout list (code = position), in English.
const std::vector<std::string>& formButtonLayouts();

// One item of the list layout list.
struct ListButtonLayout {
    std::string caption;
    int code = 0;
    std::optional<int> cellWidth, cellHeight;  // written into "width"/"height" on choice
};
const std::vector<ListButtonLayout>& listButtonLayouts();

// Position in the list layout list to the stored code, and back. A code the
// table does not name above 10 gives code + 1, which may lie past the list's
// end; the list then shows no item (as it does for a negative code).
int listLayoutCode(int position);
int listLayoutPosition(int code);
// An absent "defbutton" of a list reads as this code.
inline constexpr int kDefaultListLayoutCode = 1;

}  // namespace kae::theme
