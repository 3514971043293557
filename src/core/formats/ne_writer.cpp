/*
 * Builds a complete NE icon library in memory. The group resources are made first, because their
 * sizes count towards the layout, then a resource table whose offset and length slots are left
 * zero. Headers, table and module name go into the output, the alignment shift is chosen once all
 * sizes are known, and the resources are appended while their slots are filled in. put16 and put32
 * append, while set16 overwrites bytes that must already exist. Images and groups keep their input
 * order, and an image's number is its index plus 1.
 */
#include "core/formats/ne_writer.h"

#include <algorithm>

#include "core/error.h"

namespace kae::formats {

namespace {

constexpr size_t kNeHeader = 0x40;     // where the MZ header points
constexpr size_t kResourceTable = 0x80;  // right after the NE header
// The high bit marks a number; without it the NE reader takes an identifier as the offset of a
// name.
constexpr uint16_t kIconType = 0x8000 | 3;
constexpr uint16_t kGroupIconType = 0x8000 | 14;
constexpr uint16_t kMovableShareable = 0x1c30;  // the flags libraries give their resources
// Resource numbers are 15 bits, and the table's offsets from the NE header 16.
constexpr size_t kMostResources = 0x7fff;

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// The low half goes first: 0x12345678 is stored as 78 56 34 12.
void put32(std::vector<uint8_t>& out, uint32_t v) { put16(out, v & 0xffff), put16(out, v >> 16); }
void set16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

// With unit 16, 17 becomes 32 and 16 stays 16. The unit must not be 0.
size_t roundUp(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

// The group resource: a 6-byte header and a 14-byte entry for each image.
std::vector<uint8_t> groupBytes(const IconLibrary& library, const std::vector<size_t>& group, size_t groupNumber) {
    std::vector<uint8_t> out{0, 0, 1, 0};
    put16(out, uint32_t(group.size()));
    for (size_t index : group) {
        if (index >= library.images.size())
            throw FormatError("icon library: group " + std::to_string(groupNumber) + " names image " +
                              std::to_string(index) + " of " + std::to_string(library.images.size()));
        const IconLibraryImage& image = library.images[index];
        // A byte can't hold 256, so that size is stored as 0, which entryWidth turns back into
        // 256.
        out.push_back(uint8_t(image.width >= 256 ? 0 : image.width));
        out.push_back(uint8_t(image.height >= 256 ? 0 : image.height));
        put16(out, 0);  // colour count, reserved
        put16(out, 1), put16(out, image.bitCount), put32(out, uint32_t(image.bytes.size()));
        put16(out, uint32_t(index + 1));  // icon resources are numbered from 1
    }
    return out;
}

}  // namespace

IconLibraryImage iconImage32(const Image& picture) {
    if (picture.isNull()) throw FormatError("icon library: an icon image of no size");
    IconLibraryImage image;
    image.width = picture.width;
    image.height = picture.height;
    std::vector<uint8_t>& out = image.bytes;
    // The header gives twice the picture's height because it counts the colour rows and the mask
    // rows together.
    put32(out, 40), put32(out, uint32_t(picture.width)), put32(out, uint32_t(2 * picture.height));
    put16(out, 1), put16(out, 32);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& p = picture.at(x, y);
            for (uint8_t byte : {p.b, p.g, p.r, p.a}) out.push_back(byte);
        }
    // Mask rows hold one bit per pixel, padded to 4 bytes: a width of 48 gives 79 / 32 = 2 words,
    // so 8 bytes a row.
    out.insert(out.end(), size_t((picture.width + 31) / 32 * 4) * size_t(picture.height), 0);
    return image;
}

std::vector<uint8_t> writeIconLibrary(const IconLibrary& library, const std::string& moduleName) {
    // Keeps the number i + 1 within 15 bits, clear of the 0x8000 flag it is combined with below.
    if (library.images.size() > kMostResources || library.groups.size() > kMostResources)
        throw FormatError("icon library: at most 32767 images and 32767 groups, not " +
                          std::to_string(library.images.size()) + " and " + std::to_string(library.groups.size()));
    std::vector<std::vector<uint8_t>> groups;
    for (size_t g = 0; g < library.groups.size(); ++g) groups.push_back(groupBytes(library, library.groups[g], g));
    for (const IconLibraryImage& image : library.images)
        if (image.bytes.empty() || image.width <= 0 || image.height <= 0)
            throw FormatError("icon library: an icon image of no size");

    std::vector<uint8_t> table;
    std::vector<size_t> entries[2];  // where each resource's offset and length go
    const size_t counts[2] = {library.images.size(), groups.size()};
    put16(table, 0);  // the alignment shift, set below
    for (int block = 0; block < 2; ++block) {
        // A type without resources gets no block at all.
        if (counts[block] == 0) continue;
        put16(table, block == 0 ? kIconType : kGroupIconType), put16(table, uint32_t(counts[block])), put32(table, 0);
        for (size_t i = 0; i < counts[block]; ++i) {
            // Positions count from the start of the table; tableAt is added once the table lies in
            // the output.
            entries[block].push_back(table.size());
            table.insert(table.end(), 4, 0);
            put16(table, kMovableShareable), put16(table, 0x8000u | uint32_t(i + 1)), put32(table, 0);
        }
    }
    put16(table, 0);

    std::vector<uint8_t> out(kResourceTable, 0);
    out[0] = 'M', out[1] = 'Z', out[0x3c] = uint8_t(kNeHeader);
    out[kNeHeader] = 'N', out[kNeHeader + 1] = 'E';
    const size_t resident = kResourceTable + table.size();
    // The names' offset is a 16-bit field counted from the NE header. At 12 bytes a resource, this
    // limit is reached at about 5,450 images and groups together, well before the check on their
    // counts.
    if (resident - kNeHeader > 0xffff) throw FormatError("icon library: too many resources for one table");
    set16(out, kNeHeader + 0x24, uint32_t(kResourceTable - kNeHeader));
    set16(out, kNeHeader + 0x26, uint32_t(resident - kNeHeader));
    const size_t tableAt = out.size();
    out.resize(tableAt + table.size());
    std::copy(table.begin(), table.end(), out.begin() + ptrdiff_t(tableAt));
    // The name's length is stored in one byte, so longer names are cut.
    const std::string name = moduleName.substr(0, 255);
    out.push_back(uint8_t(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    put16(out, 0), out.push_back(0);  // the module name's ordinal, then the end of the names

    // The smallest unit from 16 bytes up in which the end of the file and
    // every resource's length are counted in 16 bits.
    size_t total = out.size(), longest = 0;
    auto account = [&](size_t size) {
        longest = std::max(longest, size);
        total += size + 4096;  // room for the padding at any unit tried
    };
    for (const IconLibraryImage& image : library.images) account(image.bytes.size());
    for (const std::vector<uint8_t>& group : groups) account(group.size());
    uint16_t shift = 4;
    // Raises the shift until both values fit. A total of 3,000,000 bytes is 187,500 units at shift
    // 4 and 93,750 at shift 5, both too many, but 46,875 at shift 6, so the unit becomes 64 bytes.
    while (((total >> shift) > 0xffff || (roundUp(longest, size_t(1) << shift) >> shift) > 0xffff) && shift < 16)
        ++shift;
    if ((total >> shift) > 0xffff) throw FormatError("icon library: the icons are too large for one library");
    // The table has already been copied, so the shift goes into the output, not into `table`.
    set16(out, tableAt, shift);

    const size_t unit = size_t(1) << shift;
    for (int block = 0; block < 2; ++block)
        for (size_t i = 0; i < counts[block]; ++i) {
            const std::vector<uint8_t>& bytes = block == 0 ? library.images[i].bytes : groups[i];
            // Padding comes before the offset is stored: the shift would drop any remainder and
            // the entry would point before the data.
            out.resize(roundUp(out.size(), unit), 0);
            const size_t entry = tableAt + entries[block][i];
            set16(out, entry, uint32_t(out.size() >> shift));
            // Lengths are rounded up to whole units: 100 bytes at shift 4 become 7 units, and the
            // reader sees 112 bytes.
            set16(out, entry + 2, uint32_t(roundUp(bytes.size(), unit) >> shift));
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    // Pads the last resource as well, so that its rounded length ends inside the file.
    out.resize(roundUp(out.size(), unit), 0);
    return out;
}

}  // namespace kae::formats
