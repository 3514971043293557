/*
 * Holds the two layout lists and converts between list position and stored code for the second
 * one. Both lists are function-local statics, built on first call and kept until the program ends,
 * so the returned references stay valid.
 */
#include "core/theme/default_buttons.h"

namespace kae::theme {

const std::vector<std::string>& formButtonLayouts() {
    static const std::vector<std::string> items = {
        "Icon with text 32x32", "Icon with text 16x16", "Button",        "Text Button",   "Zoomer 16/32",
        "Zoomer 32/48",         "Zoomer 48/64",         "Zoomer 64/72",  "Zoomer 64/96",  "Zoomer 72/96",
        "Zoomer 72/128",        "Zoomer 96/128",        "Icon 16x16",    "Icon 32x32",    "Icon 48x48",
        "Icon 64x64",           "Icon 72x72",           "Icon 96x96",    "Icon 128x128",
    };
    return items;
}

// Row order is the list position. Code 17 sits at position 11, which shifts codes 11 to 16 one
// place down; 18 lines up again. listLayoutCode and listLayoutPosition repeat this order as
// arithmetic, so a moved or added row means changing them too.
const std::vector<ListButtonLayout>& listButtonLayouts() {
    static const std::vector<ListButtonLayout> items = {
        {"Icon 16x16", 0, 22, 22},
        {"Icon 16x16 with text", 1, 140, 22},
        {"Icon 32x32", 2, 40, 40},
        {"Icon 32x32 with text", 3, 75, 74},
        {"Button", 4, std::nullopt, std::nullopt},
        {"Zoomer 16/32", 5, 33, 33},
        {"Zoomer 32/48", 6, 49, 49},
        {"Zoomer 48/64", 7, 65, 65},
        {"Zoomer 64/72", 8, 73, 73},
        {"Zoomer 64/96", 9, 97, 97},
        {"Zoomer 72/96", 10, 97, 97},
        {"Zoomer 72/128", 17, 129, 129},
        {"Zoomer 96/128", 11, 129, 129},
        {"Icon 48x48", 12, 56, 56},
        {"Icon 64x64", 13, 72, 72},
        {"Icon 72x72", 14, 80, 80},
        {"Icon 96x96", 15, 104, 104},
        {"Icon 128x128", 16, 136, 136},
        {"Icon 48x48 with text", 18, 75, 77},
    };
    return items;
}

int listLayoutCode(int position) {
    if (position == 11) return 17;
    if (position >= 12 && position <= 17) return position - 1;
    return position;
}

// Undoes listLayoutCode for positions 0 to 18: position 12 stores code 11, and code 11 leads back
// to 12.
int listLayoutPosition(int code) {
    if (code <= 10 || code == 18) return code;
    if (code == 17) return 11;
    return code + 1;
}

}  // namespace kae::theme
