#pragma once
// Icon directories: the directory of an .ico file and the group-icon resource
// of a module (same 6-byte header, 16- or 14-byte entries), plus what the PE
// and NE readers share: resource names, resource spans and the icons of a
// module. Everything is read from bytes with bounds checks; nothing in a file
// is trusted before it is checked against the bytes that are really there.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kae::formats {

using Bytes = std::span<const uint8_t>;

// Little-endian reads that fail with a FormatError naming the file instead of
// reading past the end.
class ByteReader {
public:
    ByteReader(Bytes bytes, std::string name) : bytes_(bytes), name_(std::move(name)) {}
    size_t size() const { return bytes_.size(); }
    bool fits(uint64_t offset, uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    // Throws "NAME: damaged WHAT: truncated" unless [offset, offset + length) lies inside.
    void require(uint64_t offset, uint64_t length, const char* what) const;
    uint8_t u8(uint64_t offset, const char* what) const;
    uint16_t u16(uint64_t offset, const char* what) const;
    uint32_t u32(uint64_t offset, const char* what) const;
    Bytes slice(uint64_t offset, uint64_t length, const char* what) const;
    const std::string& name() const { return name_; }

private:
    Bytes bytes_;
    std::string name_;
};

// One directory entry, raw as stored. In an .ico file `imageRef` is the file
// offset of the image; in a group icon it is the resource number of the icon.
struct IconDirEntry {
    uint8_t width = 0;  // 0 usually means 256
    uint8_t height = 0;
    uint8_t colorCount = 0;
    uint8_t reserved = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t byteSize = 0;
    uint32_t imageRef = 0;
};

// The width the choosing rules compare: a width byte of 0 stands for 256.
inline int entryWidth(const IconDirEntry& e) { return e.width == 0 ? 256 : e.width; }

// The directory of an .ico file. Reserved and type fields are not checked.
std::vector<IconDirEntry> parseIcoDirectory(Bytes file, const std::string& name);
// The bytes of one image of an .ico file: from its offset to the end of the
// file (the stored byte size may be wrong; the image decoder reads only what
// the image's own header asks for).
Bytes icoImageBytes(Bytes file, const IconDirEntry& entry, const std::string& name);

// The entries of a group-icon resource.
std::vector<IconDirEntry> parseIconGroup(Bytes group, const std::string& name);

// A resource name or number as a module stores it.
struct ResourceName {
    bool named = false;
    uint16_t number = 0;  // when !named
    std::string text;     // when named (UTF-8)
    // The name, or '#' and the number: "ZAPP", "#7".
    std::string display() const { return named ? text : "#" + std::to_string(number); }
    bool sameAs(const ResourceName& other) const {
        return named == other.named && (named ? text == other.text : number == other.number);
    }
};

// Where a resource's bytes lie in the module file, and its language (0 in NE).
struct ResourceSpan {
    uint64_t offset = 0;
    uint64_t size = 0;
    uint16_t language = 0;
};

// The icons of a module, in stored order.
struct ModuleIcons {
    struct Group {
        ResourceName name;
        std::vector<ResourceSpan> languages;  // stored order; the first is used
    };
    struct Icon {
        uint16_t number = 0;
        ResourceSpan span;
    };
    std::vector<Group> groups;  // each group once
    std::vector<Icon> icons;    // every language of every numbered icon

    // The icon resource of that number, in `language` when it exists there,
    // else in the first language stored; nullopt when there is none.
    std::optional<ResourceSpan> findIcon(uint16_t number, uint16_t language) const;
};

// Adds a group or joins it to the group of the same name already listed
// (a group stored in several languages counts once). A group whose data lies
// outside the file is listed all the same (nullopt), so that the numbers of
// the groups after it stay right; reading it then fails.
void addGroupLanguage(ModuleIcons& icons, const ResourceName& name, const std::optional<ResourceSpan>& span);

// Reads the group icons and icons of a PE or NE module (told apart by the
// header the MZ header points to). Throws FormatError.
ModuleIcons readModuleIcons(Bytes file, const std::string& name);

}  // namespace kae::formats
