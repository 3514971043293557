/*
 * Translates alignment between a sum of bits, six toggles and a number with one decimal digit per
 * toggle. Both readers take off full height first and full width second, so that the remainder
 * speaks for the four anchors alone. No value is refused with an error.
 */
#include "core/theme/align.h"

namespace kae::theme {

AlignToggles alignTogglesFromFlags(int value) {
    AlignToggles t;
    int v = value;
    if (v >= 32) {
        t.fullHeight = true;
        v -= 32;
    }
    // Value 37 loses 32 for full height; the remaining 5 is not above 15, and 5 = 1 + 4 presses
    // left and right.
    if (v > 15) {
        t.fullWidth = true;
        v -= 16;
    }
    if (v == 0 || v == 1) {
        t.left = true;
    } else if (v >= 2 && v <= 15) {
        t.left = (v & alignbit::Left) != 0;
        t.top = (v & alignbit::Top) != 0;
        t.right = (v & alignbit::Right) != 0;
        t.bottom = (v & alignbit::Bottom) != 0;
    }
    return t;
}

int alignFlags(const AlignToggles& t, bool anchorsOnly) {
    int v = (t.left ? alignbit::Left : 0) + (t.top ? alignbit::Top : 0) + (t.right ? alignbit::Right : 0) +
            (t.bottom ? alignbit::Bottom : 0);
    if (!anchorsOnly) v += (t.fullWidth ? alignbit::FullWidth : 0) + (t.fullHeight ? alignbit::FullHeight : 0);
    return v;
}

int decimalAlignForm(const AlignToggles& t) {
    return (t.left ? 1 : 0) + (t.top ? 10 : 0) + (t.right ? 100 : 0) + (t.bottom ? 1000 : 0) +
           (t.fullWidth ? 10000 : 0) + (t.fullHeight ? 100000 : 0);
}

int alignFlagsFromDecimal(int a) {
    int b = a >= 100000 ? a - 100000 : a;
    int c = b >= 10000 ? b - 10000 : b;
    int high = (a > 99999 ? alignbit::FullHeight : 0) + (b > 9999 ? alignbit::FullWidth : 0);
    int low = 0;
    if (c >= 0 && c <= 1111) {
        const int bits[4] = {alignbit::Left, alignbit::Top, alignbit::Right, alignbit::Bottom};
        int rest = c;
        for (int place = 0; place < 4; ++place, rest /= 10) {
            int digit = rest % 10;
            if (digit > 1) {
                // A digit above 1 also drops anchors already added: 1021 adds left for its last
                // digit, then the 2 clears it.
                low = 0;
                break;
            }
            if (digit == 1) low += bits[place];
        }
    }
    return high + low;
}

}  // namespace kae::theme
