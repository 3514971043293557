#pragma once
// The exchange files store their numbers least significant byte first,
// whatever the machine's own order.

#include <cstdint>
#include <string>

#include "core/error.h"

namespace kae::formats {

inline uint16_t get16(const uint8_t* at) { return uint16_t(at[0] | (at[1] << 8)); }
inline uint32_t get32(const uint8_t* at) {
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}
inline void put16(uint8_t* at, uint16_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}
inline void put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

// A number a writer puts into a field of `lowest` to `highest`: one the
// field cannot hold is refused, naming the field ("the calendar's width
// 70000 does not fit the calendar file (0 to 65535)"), before anything is
// written, never cut to the field's bits.
inline int64_t fieldValue(int64_t value, int64_t lowest, int64_t highest, const std::string& owner,
                          const std::string& field) {
    if (value < lowest || value > highest)
        throw FieldRangeError("the " + owner + "'s " + field + " " + std::to_string(value) + " does not fit the " + owner +
                        " file (" + std::to_string(lowest) + " to " + std::to_string(highest) + ")");
    return value;
}
inline uint16_t unsigned16Field(int64_t value, const std::string& owner, const std::string& field) {
    return uint16_t(fieldValue(value, 0, 65535, owner, field));
}
inline int16_t signed16Field(int64_t value, const std::string& owner, const std::string& field) {
    return int16_t(fieldValue(value, -32768, 32767, owner, field));
}
inline uint8_t byteField(int64_t value, const std::string& owner, const std::string& field) {
    return uint8_t(fieldValue(value, 0, 255, owner, field));
}

}  // namespace kae::formats
