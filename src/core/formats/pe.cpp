#include "core/formats/pe.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/error.h"
#include "core/text/utf8.h"

namespace kae::formats {

namespace {

constexpr uint32_t kGroupIconType = 14;
constexpr uint32_t kIconType = 3;
constexpr uint32_t kHighBit = 0x80000000u;
// A resource directory holds a few thousand entries in the largest real
// modules; far more means a damaged or hostile file, refused before the
// work grows with the square of the file size.
constexpr uint64_t kMaxDirectoryEntries = 1u << 20;

struct Section {
    uint32_t virtualAddress = 0;
    uint32_t virtualSize = 0;
    uint32_t rawSize = 0;
    uint32_t rawOffset = 0;
};

struct FileSpan {
    uint64_t offset = 0;
    uint64_t available = 0;  // bytes of the section (and file) from offset on
};

// Maps a relative virtual address to the file, through the section that
// holds it; nullopt when no section stores bytes for it.
std::optional<FileSpan> mapAddress(const std::vector<Section>& sections, uint32_t rva, uint64_t fileSize) {
    for (const Section& s : sections) {
        uint64_t extent = std::max(s.virtualSize, s.rawSize);
        if (rva < s.virtualAddress || rva - s.virtualAddress >= extent) continue;
        uint64_t delta = rva - s.virtualAddress;
        if (delta >= s.rawSize) return std::nullopt;  // zero-filled, not in the file
        uint64_t offset = uint64_t(s.rawOffset) + delta;
        if (offset >= fileSize) return std::nullopt;
        uint64_t available = std::min<uint64_t>(s.rawSize - delta, fileSize - offset);
        return FileSpan{offset, available};
    }
    return std::nullopt;
}

// UTF-16LE code units to UTF-8; unpaired surrogates become U+FFFD.
std::string utf8FromUtf16(const std::vector<uint16_t>& units) {
    std::string out;
    auto put = [&out](uint32_t c) { appendUtf8(out, c); };
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        if (u >= 0xd800 && u < 0xdc00 && i + 1 < units.size() && units[i + 1] >= 0xdc00 && units[i + 1] < 0xe000) {
            put(0x10000 + ((u - 0xd800) << 10) + (units[i + 1] - 0xdc00));
            ++i;
        } else if (u >= 0xd800 && u < 0xe000) {
            put(0xfffd);
        } else {
            put(u);
        }
    }
    return out;
}

struct DirectoryEntry {
    uint32_t nameField = 0;
    uint32_t dataField = 0;
    bool isDirectory() const { return (dataField & kHighBit) != 0; }
    uint32_t target() const { return dataField & ~kHighBit; }
};

// Reads the resource directory tree below its root. Offsets inside it are
// relative to the root; every directory is read at most once, so a
// directory that points back at itself or an ancestor ends the walk.
class ResourceWalker {
public:
    ResourceWalker(Bytes resources, const std::string& name) : in_(resources, name) {}

    // The entries of the directory at `offset`; empty when it was read before.
    std::vector<DirectoryEntry> entries(uint32_t offset) {
        if (!visited_.insert(offset).second) return {};
        uint16_t named = in_.u16(uint64_t(offset) + 12, "resource directory");
        uint16_t numbered = in_.u16(uint64_t(offset) + 14, "resource directory");
        uint64_t count = uint64_t(named) + numbered;
        in_.require(uint64_t(offset) + 16, count * 8, "resource directory");
        total_ += count;
        if (total_ > kMaxDirectoryEntries)
            throw FormatError(in_.name() + ": damaged resource directory: more than " +
                              std::to_string(kMaxDirectoryEntries) + " entries");
        std::vector<DirectoryEntry> out(count);
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t at = uint64_t(offset) + 16 + i * 8;
            out[i] = {in_.u32(at, "resource directory"), in_.u32(at + 4, "resource directory")};
        }
        return out;
    }

    ResourceName name(uint32_t nameField) const {
        ResourceName result;
        if (!(nameField & kHighBit)) {
            result.number = uint16_t(nameField);
            return result;
        }
        uint64_t at = nameField & ~kHighBit;
        uint16_t length = in_.u16(at, "resource name");
        in_.require(at + 2, uint64_t(length) * 2, "resource name");
        std::vector<uint16_t> units(length);
        for (uint16_t i = 0; i < length; ++i) units[i] = in_.u16(at + 2 + uint64_t(i) * 2, "resource name");
        result.named = true;
        result.text = utf8FromUtf16(units);
        return result;
    }

    // The data entry at `offset`: address and size of the resource bytes.
    std::pair<uint32_t, uint32_t> dataEntry(uint32_t offset) const {
        return {in_.u32(offset, "resource data entry"), in_.u32(uint64_t(offset) + 4, "resource data entry")};
    }

private:
    ByteReader in_;
    std::set<uint32_t> visited_;
    uint64_t total_ = 0;
};

}  // namespace

ModuleIcons readPeIcons(Bytes file, uint32_t peHeader, const std::string& name) {
    ByteReader in(file, name);
    const char* what = "module header";
    uint64_t coff = uint64_t(peHeader) + 4;
    uint16_t sectionCount = in.u16(coff + 2, what);
    uint16_t optionalSize = in.u16(coff + 16, what);
    uint64_t optional = coff + 20;
    uint16_t magic = in.u16(optional, what);
    uint64_t countField, directories;
    if (magic == 0x10b) {
        countField = optional + 92;
        directories = optional + 96;
    } else if (magic == 0x20b) {
        countField = optional + 108;
        directories = optional + 112;
    } else {
        throw FormatError(name + ": damaged module header: unknown optional header magic " + std::to_string(magic));
    }

    std::vector<Section> sections(sectionCount);
    uint64_t sectionTable = optional + optionalSize;
    in.require(sectionTable, uint64_t(sectionCount) * 40, "section table");
    for (uint16_t i = 0; i < sectionCount; ++i) {
        uint64_t at = sectionTable + uint64_t(i) * 40;
        sections[i] = {in.u32(at + 12, "section table"), in.u32(at + 8, "section table"),
                       in.u32(at + 16, "section table"), in.u32(at + 20, "section table")};
    }

    ModuleIcons icons;
    // The resource directory is the third data directory; a module without one has no icons.
    if (in.u32(countField, what) < 3 || directories + 24 > optional + optionalSize) return icons;
    uint32_t resourceRva = in.u32(directories + 16, what);
    if (resourceRva == 0) return icons;
    std::optional<FileSpan> root = mapAddress(sections, resourceRva, file.size());
    if (!root)
        throw FormatError(name + ": damaged module: the resource directory lies outside the file");
    Bytes resources = file.subspan(size_t(root->offset), size_t(root->available));
    ResourceWalker walker(resources, name);

    // type -> name -> language -> data entry
    for (const DirectoryEntry& type : walker.entries(0)) {
        if ((type.nameField & kHighBit) || !type.isDirectory()) continue;
        uint32_t typeId = type.nameField;
        if (typeId != kGroupIconType && typeId != kIconType) continue;
        for (const DirectoryEntry& named : walker.entries(type.target())) {
            ResourceName resourceName = walker.name(named.nameField);
            std::vector<DirectoryEntry> languages;
            if (named.isDirectory()) languages = walker.entries(named.target());
            else languages.push_back({0, named.dataField});  // a data entry without a language level
            bool listed = false;
            for (const DirectoryEntry& language : languages) {
                if (language.isDirectory()) continue;
                auto [rva, size] = walker.dataEntry(language.dataField);
                std::optional<ResourceSpan> span;
                if (std::optional<FileSpan> data = mapAddress(sections, rva, file.size()))
                    span = ResourceSpan{data->offset, std::min<uint64_t>(size, data->available),
                                        uint16_t(language.nameField)};
                if (typeId == kGroupIconType) {
                    addGroupLanguage(icons, resourceName, span);
                    listed = true;
                } else if (span && !resourceName.named) {
                    icons.icons.push_back({resourceName.number, *span});
                }
            }
            if (typeId == kGroupIconType && !listed) addGroupLanguage(icons, resourceName, std::nullopt);
        }
    }
    return icons;
}

}  // namespace kae::formats
