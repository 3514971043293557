#include "core/formats/ne.h"

#include <algorithm>
#include <optional>

#include "core/error.h"

namespace kae::formats {

namespace {

constexpr uint16_t kIntegerId = 0x8000;
constexpr uint16_t kGroupIconType = kIntegerId | 14;
constexpr uint16_t kIconType = kIntegerId | 3;
// Real libraries use shifts up to 9 or so; 16 already lets one unit span
// 64 KB, so anything above is a damaged header.
constexpr uint16_t kMaxAlignShift = 16;

}  // namespace

ModuleIcons readNeIcons(Bytes file, uint32_t neHeader, const std::string& name) {
    ByteReader in(file, name);
    const char* what = "resource table";
    uint64_t table = uint64_t(neHeader) + in.u16(uint64_t(neHeader) + 0x24, "module header");
    uint64_t residentNames = uint64_t(neHeader) + in.u16(uint64_t(neHeader) + 0x26, "module header");
    ModuleIcons icons;
    if (table == residentNames) return icons;  // an empty resource table

    uint16_t shift = in.u16(table, what);
    if (shift > kMaxAlignShift)
        throw FormatError(name + ": damaged resource table: alignment shift " + std::to_string(shift) +
                          " is too large");

    auto span = [&](uint16_t offsetUnits, uint16_t lengthUnits) -> std::optional<ResourceSpan> {
        uint64_t offset = uint64_t(offsetUnits) << shift;
        if (offset == 0 || offset >= file.size()) return std::nullopt;
        uint64_t length = std::min<uint64_t>(uint64_t(lengthUnits) << shift, file.size() - offset);
        return ResourceSpan{offset, length, 0};
    };
    // A name is a length-prefixed string inside the table, at an offset from its start.
    auto resourceName = [&](uint16_t id) {
        ResourceName result;
        if (id & kIntegerId) {
            result.number = uint16_t(id & ~kIntegerId);
            return result;
        }
        uint8_t length = in.u8(table + id, "resource name");
        Bytes text = in.slice(table + id + 1, length, "resource name");
        result.named = true;
        result.text.assign(text.begin(), text.end());
        return result;
    };

    // Each type block advances at least 8 bytes and is checked against the
    // file, so the walk ends at the terminating 0 or at the end of the file.
    uint64_t at = table + 2;
    for (;;) {
        uint16_t type = in.u16(at, what);
        if (type == 0) break;
        uint16_t count = in.u16(at + 2, what);
        at += 8;
        in.require(at, uint64_t(count) * 12, what);
        for (uint16_t i = 0; i < count; ++i, at += 12) {
            if (type != kGroupIconType && type != kIconType) continue;
            std::optional<ResourceSpan> data = span(in.u16(at, what), in.u16(at + 2, what));
            ResourceName resource = resourceName(in.u16(at + 6, what));
            if (type == kGroupIconType) addGroupLanguage(icons, resource, data);
            else if (data && !resource.named) icons.icons.push_back({resource.number, *data});
        }
    }
    return icons;
}

}  // namespace kae::formats
