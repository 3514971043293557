#pragma once
// Picture arithmetic rounds to the nearest integer and halves to the even
// neighbour (2.5 gives 2, 3.5 gives 4), the way the shell draws, so that the
// editor's previews and files match it pixel for pixel.

#include <cmath>
#include <cstdint>

namespace kae {

// Rounds a real value, halves to even.
inline int64_t roundHalfEven(double value) {
    double lower = std::floor(value);
    double rest = value - lower;
    int64_t result = int64_t(lower);
    if (rest > 0.5 || (rest == 0.5 && (result & 1) != 0)) ++result;
    return result;
}

// The exact quotient numerator / denominator rounded, halves to even, without
// going through floating point (denominator must not be 0).
inline int64_t divideRoundHalfEven(int64_t numerator, int64_t denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    int64_t quotient = numerator / denominator;
    int64_t remainder = numerator % denominator;
    if (remainder < 0) {  // make it floor division
        --quotient;
        remainder += denominator;
    }
    int64_t twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && (quotient & 1) != 0)) ++quotient;
    return quotient;
}

}  // namespace kae
