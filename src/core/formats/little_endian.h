#pragma once
// The exchange files store their numbers least significant byte first,
// whatever the machine's own order.

#include <cstdint>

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

}  // namespace kae::formats
