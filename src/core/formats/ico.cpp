/*
 * Decodes icon directories from raw bytes and picks the reader for a module's icons. The integer
 * reads and slices of ByteReader pass through its bounds check before they touch the bytes. One
 * parser serves both directory layouts, told apart by the entry size. For modules, the signature
 * behind the MZ header selects the PE or NE reader; both list their groups through
 * addGroupLanguage, and findIcon then resolves an icon number and language against the result.
 */
#include "core/formats/ico.h"

#include "core/error.h"
#include "core/formats/ne.h"
#include "core/formats/pe.h"

namespace kae::formats {

void ByteReader::require(uint64_t offset, uint64_t length, const char* what) const {
    // With 10 bytes, a 4-byte read at offset 8 fails: the offset is inside, but only 2 bytes
    // remain.
    if (!fits(offset, length)) throw FormatError(name_ + ": damaged " + what + ": the file is truncated");
}

uint8_t ByteReader::u8(uint64_t offset, const char* what) const {
    require(offset, 1, what);
    return bytes_[offset];
}

uint16_t ByteReader::u16(uint64_t offset, const char* what) const {
    require(offset, 2, what);
    return uint16_t(bytes_[offset] | (bytes_[offset + 1] << 8));
}

uint32_t ByteReader::u32(uint64_t offset, const char* what) const {
    require(offset, 4, what);
    // Each byte is widened to unsigned before the shift; as an int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return uint32_t(bytes_[offset]) | (uint32_t(bytes_[offset + 1]) << 8) | (uint32_t(bytes_[offset + 2]) << 16) |
           (uint32_t(bytes_[offset + 3]) << 24);
}

Bytes ByteReader::slice(uint64_t offset, uint64_t length, const char* what) const {
    require(offset, length, what);
    return bytes_.subspan(size_t(offset), size_t(length));
}

namespace {

// The 6-byte header and n entries of `entrySize` bytes; the last field of an
// entry is 4 bytes (file offset) in .ico files and 2 (icon number) in groups.
std::vector<IconDirEntry> parseDirectory(Bytes bytes, const std::string& name, size_t entrySize, const char* what) {
    ByteReader in(bytes, name);
    uint16_t count = in.u16(4, what);
    // The whole table is checked before the vector is allocated, so a false count fails early: 3
    // entries of 16 bytes need 6 + 48 = 54 bytes.
    in.require(6, uint64_t(count) * entrySize, what);
    std::vector<IconDirEntry> entries(count);
    for (size_t i = 0; i < count; ++i) {
        uint64_t at = 6 + i * entrySize;
        IconDirEntry& e = entries[i];
        e.width = in.u8(at, what);
        e.height = in.u8(at + 1, what);
        e.colorCount = in.u8(at + 2, what);
        e.reserved = in.u8(at + 3, what);
        e.planes = in.u16(at + 4, what);
        e.bitCount = in.u16(at + 6, what);
        e.byteSize = in.u32(at + 8, what);
        e.imageRef = entrySize == 16 ? in.u32(at + 12, what) : in.u16(at + 12, what);
    }
    return entries;
}

}  // namespace

std::vector<IconDirEntry> parseIcoDirectory(Bytes file, const std::string& name) {
    return parseDirectory(file, name, 16, "icon file");
}

Bytes icoImageBytes(Bytes file, const IconDirEntry& entry, const std::string& name) {
    // An offset equal to the file size is refused too, so the span returned holds at least one
    // byte.
    if (entry.imageRef >= file.size())
        throw FormatError(name + ": damaged icon file: an image starts at offset " + std::to_string(entry.imageRef) +
                          ", past the end of the file (" + std::to_string(file.size()) + " bytes)");
    return file.subspan(entry.imageRef);
}

std::vector<IconDirEntry> parseIconGroup(Bytes group, const std::string& name) {
    return parseDirectory(group, name, 14, "group icon");
}

std::optional<ResourceSpan> ModuleIcons::findIcon(uint16_t number, uint16_t language) const {
    std::optional<ResourceSpan> any;
    for (const Icon& icon : icons) {
        if (icon.number != number) continue;
        if (icon.span.language == language) return icon.span;
        // Keeps the first match as the fallback while the search goes on. With languages 9 and 7
        // stored in that order, asking for 7 gives 7 and asking for 12 gives 9.
        if (!any) any = icon.span;
    }
    return any;
}

void addGroupLanguage(ModuleIcons& icons, const ResourceName& name, const std::optional<ResourceSpan>& span) {
    ModuleIcons::Group* found = nullptr;
    for (ModuleIcons::Group& group : icons.groups) {
        if (group.name.sameAs(name)) {
            found = &group;
            break;
        }
    }
    if (!found) {
        icons.groups.push_back({name, {}});
        // The pointer is taken after push_back, which may move the groups in memory.
        found = &icons.groups.back();
    }
    if (span) found->languages.push_back(*span);
}

ModuleIcons readModuleIcons(Bytes file, const std::string& name) {
    ByteReader in(file, name);
    // 0x40 bytes are exactly enough for the 4-byte header offset at 0x3c.
    if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z')
        throw FormatError(name + ": not a program module or icon library (no MZ header)");
    uint32_t header = in.u32(0x3c, "module header");
    // The header offset comes from the file and can be any 32-bit value, so fits() must come
    // before the indexing.
    if (in.fits(header, 4) && file[header] == 'P' && file[header + 1] == 'E' && file[header + 2] == 0 &&
        file[header + 3] == 0)
        return readPeIcons(file, header, name);
    if (in.fits(header, 2) && file[header] == 'N' && file[header + 1] == 'E') return readNeIcons(file, header, name);
    throw FormatError(name + ": a DOS program without Windows resources (neither a PE nor an NE header)");
}

}  // namespace kae::formats
