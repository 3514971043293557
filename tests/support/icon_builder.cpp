/*
 * Builds icon images, and the icon files and modules that hold them, in memory, so that tests need
 * no binary samples. An IconPixels recipe becomes one image, which either goes into an ICO file
 * through makeIco or is collected under a number in a ModuleRecipe. A finished ModuleRecipe is
 * flattened by resourcesOf into one list of resources, from which makePe and makeNe lay out a
 * module. The writers compute offsets before or apart from the bytes they point to, so sizes and
 * writing order must stay in step. The seed corpus is made from these same builders.
 */
#include "support/icon_builder.h"

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/formats/ico.h"
#include "core/formats/png.h"

namespace kae::test {

namespace {

// Low byte first, whatever the host's byte order: 0x1234 is appended as 34 12. Bits above the
// sixteenth are dropped without an error.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
// Overwrites in place and grows the buffer with zeros if the field lies past its end, so a wrong
// offset lengthens the output instead of failing.
void set16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    if (out.size() < at + 2) out.resize(at + 2);
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}
void set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    set16(out, at, v & 0xffff);
    set16(out, at + 2, v >> 16);
}
// Adds nothing when the size is already a multiple. The alignment must not be 0, as it is the
// divisor.
void padTo(std::vector<uint8_t>& out, size_t alignment) {
    while (out.size() % alignment) out.push_back(0);
}

}  // namespace

// The result is a bitmap as icons store it, without a file header: a 40-byte info header, the
// palette for depths up to 8, the colour rows and then the mask rows.
std::vector<uint8_t> makeIconImage(const IconPixels& recipe) {
    std::vector<uint8_t> out;
    bool palette = recipe.bitCount <= 8;
    put32(out, 40);
    put32(out, uint32_t(recipe.width));
    // The header counts the colour rows and the mask rows together, so a 16-pixel icon says 32
    // here, while its directory entry says 16.
    put32(out, uint32_t(recipe.height * 2));
    put16(out, 1);
    put16(out, uint32_t(recipe.bitCount));
    put32(out, 0);  // BI_RGB
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Written as given and not derived from the palette. A reader takes 0 as the full palette of
    // the depth, so a recipe with a shorter palette has to set the count itself.
    put32(out, recipe.colorsUsed);
    put32(out, 0);
    if (palette) {
        std::vector<Rgba> colours = recipe.palette;
        // Without a palette the full number of default colours is written, 16 of them at 4 bits,
        // so that the pixel rows start where a reader expects them.
        if (colours.empty()) colours.resize(size_t(1) << recipe.bitCount);
        for (const Rgba& c : colours) {
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
            out.push_back(0);
        }
    }
    auto pixel = [&](int x, int y) { return recipe.pixel ? recipe.pixel(x, y) : Rgba{}; };
    for (int y = recipe.height - 1; y >= 0; --y) {  // bottom-up
        // Rows are padded to whole 32-bit units: 9 pixels at 24 bits are 216 bits, and (216 + 31)
        // / 32 * 4 gives 28 bytes.
        std::vector<uint8_t> row((size_t(recipe.width) * size_t(recipe.bitCount) + 31) / 32 * 4, 0);
        for (int x = 0; x < recipe.width; ++x) {
            Rgba p = pixel(x, y);
            switch (recipe.bitCount) {
            case 1: case 4: case 8: {
                size_t bit = size_t(x) * size_t(recipe.bitCount);
                // At these depths the red channel carries the palette index, and the leftmost
                // pixel takes the highest bits. At 4 bits, index 5 at x = 0 is shifted by 4 to
                // 0x50, and at x = 1 by 0. An index too large for the depth would spill into its
                // left neighbour.
                row[bit / 8] |= uint8_t(p.r << (8 - recipe.bitCount - bit % 8));
                break;
            }
            case 16: {
                // Five bits per channel with the top bit left clear; the low three bits of each
                // channel are lost. Pure red becomes 31 << 10, or 0x7c00.
                uint32_t v = (uint32_t(p.r >> 3) << 10) | (uint32_t(p.g >> 3) << 5) | uint32_t(p.b >> 3);
                row[size_t(x) * 2] = uint8_t(v);
                row[size_t(x) * 2 + 1] = uint8_t(v >> 8);
                break;
            }
            case 24:
                row[size_t(x) * 3] = p.b, row[size_t(x) * 3 + 1] = p.g, row[size_t(x) * 3 + 2] = p.r;
                break;
            case 32:
                row[size_t(x) * 4] = p.b, row[size_t(x) * 4 + 1] = p.g, row[size_t(x) * 4 + 2] = p.r;
                row[size_t(x) * 4 + 3] = p.a;
                break;
            default:
                // The depth is checked here, per pixel, so a depth of 2 throws only if the image
                // has at least one pixel.
                throw std::invalid_argument("unsupported bit count");
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = recipe.height - 1; y >= 0; --y) {
        // The mask has one bit per pixel at any colour depth, and its rows are padded to 32 bits
        // too: 8 pixels still take 4 bytes.
        std::vector<uint8_t> row((size_t(recipe.width) + 31) / 32 * 4, 0);
        // A set bit keeps the background at that pixel, which makes it transparent. Without a keep
        // function the mask stays 0, and the icon is opaque as far as the mask goes.
        for (int x = 0; x < recipe.width; ++x)
            if (recipe.keep && recipe.keep(x, y)) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> solidIconImage(int width, int height, int bitCount, Rgba colour) {
    IconPixels recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.bitCount = bitCount;
    // For palette depths the colour sits at index 1, which even a 1-bit palette has, and the pixel
    // function returns that index in red. The colour's alpha is not stored in this case.
    if (bitCount <= 8) {
        recipe.palette.resize(size_t(1) << bitCount);
        recipe.palette[1] = colour;
        recipe.pixel = [](int, int) { return Rgba{1, 0, 0, 0}; };
    } else {
        recipe.pixel = [colour](int, int) { return colour; };
    }
    return makeIconImage(recipe);
}

std::vector<uint8_t> pngIconImage(int width, int height, Rgba colour) {
    return formats::encodePng(Image(width, height, colour));
}

formats::IconDirEntry entryFor(int width, int height, int bitCount, size_t byteSize, uint32_t imageRef) {
    formats::IconDirEntry e;
    // The size fields are one byte wide, and the format writes 256 as 0; larger sizes end up as 0
    // as well.
    e.width = uint8_t(width >= 256 ? 0 : width);
    e.height = uint8_t(height >= 256 ? 0 : height);
    // At 4 bits this is 16. From 8 bits on it is 0, because 256 colours do not fit in the byte.
    e.colorCount = uint8_t(bitCount < 8 ? 1 << bitCount : 0);
    e.planes = 1;
    e.bitCount = uint16_t(bitCount);
    e.byteSize = uint32_t(byteSize);
    // The meaning depends on the container: makeIco writes a file offset in this place, while a
    // module's group holds the number of the icon resource.
    e.imageRef = imageRef;
    return e;
}

IcoImage icoImage(std::vector<uint8_t> image, int width, int height, int bitCount) {
    IcoImage result;
    // The size has to be taken before the next line moves the image away.
    result.entry = entryFor(width, height, bitCount, image.size());
    result.image = std::move(image);
    return result;
}

std::vector<uint8_t> makeIco(const std::vector<IcoImage>& images) {
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, uint32_t(images.size()));
    // The image data starts behind the 6-byte header and the 16-byte entries, at 38 for two
    // images.
    size_t offset = 6 + 16 * images.size();
    for (const IcoImage& img : images) {
        const formats::IconDirEntry& e = img.entry;
        out.push_back(e.width);
        out.push_back(e.height);
        out.push_back(e.colorCount);
        out.push_back(e.reserved);
        put16(out, e.planes);
        put16(out, e.bitCount);
        // The size comes from the entry, while the running offset grows by the real image length.
        // An entry altered by the caller therefore reaches the file without shifting the images
        // after it.
        put32(out, e.byteSize);
        put32(out, img.keepOffset ? e.imageRef : uint32_t(offset));
        offset += img.image.size();
    }
    for (const IcoImage& img : images) out.insert(out.end(), img.image.begin(), img.image.end());
    return out;
}

formats::ResourceName named(const std::string& text) {
    formats::ResourceName n;
    n.named = true;
    n.text = text;
    return n;
}

formats::ResourceName numbered(uint16_t number) {
    formats::ResourceName n;
    n.number = number;
    return n;
}

// Numbers the images upward from firstNumber and records each twice, as a group entry and as an
// icon resource, which the number ties together. Groups of one recipe need separate number ranges,
// or two icons would share a number.
void ModuleRecipe::addGroup(formats::ResourceName name, uint16_t firstNumber,
                          const std::vector<std::pair<std::vector<uint8_t>, IconPixels>>& images) {
    ModuleGroup group;
    group.name = std::move(name);
    uint16_t number = firstNumber;
    for (const auto& [bytes, recipe] : images) {
        group.entries.push_back(entryFor(recipe.width, recipe.height, recipe.bitCount, bytes.size(), number));
        icons.push_back({number, group.language, bytes});
        ++number;
    }
    groups.push_back(std::move(group));
}

void ModuleRecipe::addSolidGroup(formats::ResourceName name, uint16_t firstNumber, const std::vector<int>& widths,
                               Rgba colour) {
    std::vector<std::pair<std::vector<uint8_t>, IconPixels>> images;
    for (int w : widths) {
        // This recipe is not drawn; addGroup reads its size and bit count for the directory entry.
        IconPixels recipe;
        recipe.width = recipe.height = w;
        images.push_back({solidIconImage(w, w, 32, colour), recipe});
    }
    addGroup(std::move(name), firstNumber, images);
}

std::vector<uint8_t> groupIconBytes(const std::vector<formats::IconDirEntry>& entries) {
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, uint32_t(entries.size()));
    for (const formats::IconDirEntry& e : entries) {
        out.push_back(e.width);
        out.push_back(e.height);
        out.push_back(e.colorCount);
        out.push_back(e.reserved);
        put16(out, e.planes);
        put16(out, e.bitCount);
        put32(out, e.byteSize);
        // The one difference from an ICO directory: a 16-bit icon number replaces the 32-bit
        // offset, so an entry takes 14 bytes instead of 16.
        put16(out, e.imageRef);
    }
    return out;
}

namespace {

// One resource of a module: its type, name, language and bytes.
struct Resource {
    uint16_t type = 0;
    formats::ResourceName name;
    uint16_t language = 0;
    std::vector<uint8_t> bytes;
};

std::vector<Resource> resourcesOf(const ModuleRecipe& recipe) {
    std::vector<Resource> all;
    // Type 3 is an icon image and type 14 an icon group. Icons come first, which also puts the
    // types in rising order in both kinds of module.
    for (const ModuleIcon& icon : recipe.icons) all.push_back({3, numbered(icon.number), icon.language, icon.image});
    for (const ModuleGroup& g : recipe.groups) all.push_back({14, g.name, g.language, groupIconBytes(g.entries)});
    return all;
}

// The PE resource section: root -> type -> name -> language -> data entry,
// names in the order first given, laid out one level after the other.
std::vector<uint8_t> peResourceSection(const ModuleRecipe& recipe, uint32_t sectionRva) {
    std::vector<Resource> all = resourcesOf(recipe);
    struct Name {
        formats::ResourceName name;
        std::vector<size_t> resources;
    };
    struct Type {
        uint16_t id;
        std::vector<Name> names;
    };
    std::vector<Type> types;
    // Groups the resources by type and then by name, keeping indexes into the flat list. Two
    // resources with the same type and name but different languages meet under one name. The
    // iterators are taken again from insert, since growing the vector invalidates the old ones.
    for (size_t i = 0; i < all.size(); ++i) {
        auto t = std::find_if(types.begin(), types.end(), [&](const Type& x) { return x.id == all[i].type; });
        if (t == types.end()) t = types.insert(types.end(), Type{all[i].type, {}});
        auto n = std::find_if(t->names.begin(), t->names.end(),
                              [&](const Name& x) { return x.name.sameAs(all[i].name); });
        if (n == t->names.end()) n = t->names.insert(t->names.end(), Name{all[i].name, {}});
        n->resources.push_back(i);
    }

    auto directorySize = [](size_t entries) { return 16 + 8 * entries; };
    // First pass: fixes every offset before a byte is written, because directories point forward
    // to later levels. A root with two types takes 16 + 2 * 8 = 32 bytes, so the first type
    // directory starts at 32.
    size_t at = directorySize(types.size());
    std::vector<size_t> typeAt, nameAt;
    for (const Type& t : types) typeAt.push_back(at), at += directorySize(t.names.size());
    for (const Type& t : types)
        for (const Name& n : t.names) nameAt.push_back(at), at += directorySize(n.resources.size());
    std::vector<size_t> dataEntryAt(all.size());
    for (size_t i = 0; i < all.size(); ++i) dataEntryAt[i] = at, at += 16;
    std::vector<size_t> stringAt;
    // Numbered names get an offset too, with no space behind it, so that stringAt and nameAt can
    // share one index. A named one takes a 2-byte length and 2 bytes per character.
    for (const Type& t : types)
        for (const Name& n : t.names)
            stringAt.push_back(at), at += n.name.named ? 2 + 2 * n.name.text.size() : 0;
    at = (at + 7) / 8 * 8;
    std::vector<size_t> bytesAt(all.size());
    // Each resource starts on a multiple of 8: 10 bytes placed at 96 end at 106, and the next
    // start is 112.
    for (size_t i = 0; i < all.size(); ++i) bytesAt[i] = at, at = (at + all[i].bytes.size() + 7) / 8 * 8;

    std::vector<uint8_t> out(at, 0);
    auto directory = [&](size_t where, uint32_t namedCount, uint32_t idCount) {
        set16(out, where + 12, namedCount);
        set16(out, where + 14, idCount);
    };
    directory(0, 0, uint32_t(types.size()));
    // Counts names across the types, in the order in which nameAt and stringAt were filled.
    // Changing the order of either walk would attach names to the wrong directories.
    size_t nameIndex = 0;
    for (size_t ti = 0; ti < types.size(); ++ti) {
        const Type& t = types[ti];
        set32(out, 16 + 8 * ti, t.id);
        // The high bit says that the offset leads to another directory. Offsets inside the tree
        // count from the start of the section.
        set32(out, 16 + 8 * ti + 4, 0x80000000u | uint32_t(typeAt[ti]));
        // The header gives named entries first and numbered ones second, but entries are written
        // in the order added. A recipe that mixes them should add its named groups first, as the
        // seed recipe does.
        uint32_t namedCount = uint32_t(std::count_if(t.names.begin(), t.names.end(),
                                                     [](const Name& n) { return n.name.named; }));
        directory(typeAt[ti], namedCount, uint32_t(t.names.size()) - namedCount);
        for (size_t ni = 0; ni < t.names.size(); ++ni, ++nameIndex) {
            const Name& n = t.names[ni];
            size_t entry = typeAt[ti] + 16 + 8 * ni;
            if (n.name.named) {
                set32(out, entry, 0x80000000u | uint32_t(stringAt[nameIndex]));
                set16(out, stringAt[nameIndex], uint32_t(n.name.text.size()));
                // Characters are widened to 16 bits one by one. The cast to uint8_t keeps a byte
                // such as 0xe9 from being sign-extended to 0xffe9.
                for (size_t c = 0; c < n.name.text.size(); ++c)
                    set16(out, stringAt[nameIndex] + 2 + 2 * c, uint8_t(n.name.text[c]));
            } else {
                set32(out, entry, n.name.number);
            }
            set32(out, entry + 4, 0x80000000u | uint32_t(nameAt[nameIndex]));
            directory(nameAt[nameIndex], 0, uint32_t(n.resources.size()));
            for (size_t li = 0; li < n.resources.size(); ++li) {
                size_t r = n.resources[li];
                set32(out, nameAt[nameIndex] + 16 + 8 * li, all[r].language);
                // Without the high bit the offset leads to a data entry, which ends the tree.
                set32(out, nameAt[nameIndex] + 16 + 8 * li + 4, uint32_t(dataEntryAt[r]));
                // Unlike the offsets in the tree, this is an address in the loaded module: bytes
                // at 0x200 of a section at 0x1000 are given as 0x1200.
                set32(out, dataEntryAt[r], sectionRva + uint32_t(bytesAt[r]));
                set32(out, dataEntryAt[r] + 4, uint32_t(all[r].bytes.size()));
                std::copy(all[r].bytes.begin(), all[r].bytes.end(), out.begin() + long(bytesAt[r]));
            }
        }
    }
    return out;
}

}  // namespace

std::vector<uint8_t> makePe(const ModuleRecipe& recipe, bool pe64) {
    const uint32_t sectionRva = 0x1000;
    std::vector<uint8_t> resources = peResourceSection(recipe, sectionRva);
    std::vector<uint8_t> out(0x40, 0);
    out[0] = 'M', out[1] = 'Z';
    set32(out, 0x3c, 0x40);
    out.insert(out.end(), {'P', 'E', 0, 0});
    // The 64-bit optional header is 16 bytes longer, which is also why the directory count and the
    // directories sit 16 bytes further on below.
    uint16_t optionalSize = pe64 ? 240 : 224;
    put16(out, pe64 ? 0x8664 : 0x14c);  // machine
    put16(out, 1);                      // one section
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put16(out, optionalSize);
    put16(out, 0x2102);  // a DLL
    size_t optional = out.size();
    out.resize(optional + optionalSize, 0);
    set16(out, optional, pe64 ? 0x20b : 0x10b);
    set32(out, optional + (pe64 ? 108 : 92), 16);  // number of data directories
    size_t directories = optional + (pe64 ? 112 : 96);
    // Resources are the third data directory; at 8 bytes each, its address is at 16 and its size
    // at 20.
    set32(out, directories + 16, sectionRva);
    set32(out, directories + 20, uint32_t(resources.size()));
    size_t section = out.size();
    out.resize(section + 40, 0);
    std::copy_n(".rsrc", 5, out.begin() + long(section));
    // The size in the file is rounded up to 0x200, so 0x201 bytes take 0x400, while the virtual
    // size stays exact. The final resize supplies the padding promised here.
    uint32_t rawSize = uint32_t((resources.size() + 0x1ff) / 0x200 * 0x200);
    set32(out, section + 8, uint32_t(resources.size()));
    set32(out, section + 12, sectionRva);
    set32(out, section + 16, rawSize);
    set32(out, section + 20, uint32_t(kPeResourceOffset));
    // Fills the gap up to the fixed start of the section. The headers must end before that offset,
    // because resize would otherwise cut them off.
    out.resize(kPeResourceOffset, 0);
    out.insert(out.end(), resources.begin(), resources.end());
    out.resize(kPeResourceOffset + rawSize, 0);
    return out;
}

std::vector<uint8_t> makeNe(const ModuleRecipe& recipe, uint16_t alignShift) {
    std::vector<Resource> all = resourcesOf(recipe);
    // The resource table: shift, one block for icons and one for groups, the
    // terminating 0, then the names.
    std::vector<uint16_t> typeOrder;
    for (const Resource& r : all)
        if (std::find(typeOrder.begin(), typeOrder.end(), r.type) == typeOrder.end()) typeOrder.push_back(r.type);
    // Two bytes for the shift and two for the closing 0, then 8 per type and 12 per resource. Six
    // icons and three groups give 4 + 16 + 108 = 128.
    size_t tableSize = 2 + 2;
    for (uint16_t type : typeOrder)
        tableSize += 8 + 12 * size_t(std::count_if(all.begin(), all.end(), [&](const Resource& r) { return r.type == type; }));
    std::vector<uint8_t> table(tableSize, 0);
    std::vector<uint8_t> names;
    std::vector<uint8_t> data;
    size_t unit = size_t(1) << alignShift;

    set16(table, 0, alignShift);
    size_t at = 2;
    struct Pending {
        size_t entry;
        size_t resource;
    };
    std::vector<Pending> pending;
    for (uint16_t type : typeOrder) {
        // The high bit marks a number instead of an offset to a name; the resource numbers below
        // use the same mark.
        set16(table, at, 0x8000u | type);
        set16(table, at + 2, uint32_t(std::count_if(all.begin(), all.end(), [&](const Resource& r) { return r.type == type; })));
        at += 8;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].type != type) continue;
            set16(table, at + 4, 0x1c30);  // moveable, shareable, discardable
            if (all[i].name.named) {
                // Name offsets count from the start of the table, and the names are appended right
                // behind it. The length is a single byte, so a name may have at most 255
                // characters.
                set16(table, at + 6, uint32_t(tableSize + names.size()));
                names.push_back(uint8_t(all[i].name.text.size()));
                names.insert(names.end(), all[i].name.text.begin(), all[i].name.text.end());
            } else {
                set16(table, at + 6, 0x8000u | all[i].name.number);
            }
            // Where the bytes will lie is known only after the table and the names are in place,
            // so the entry is remembered and filled in by the last loop.
            pending.push_back({at, i});
            at += 12;
        }
    }
    table.insert(table.end(), names.begin(), names.end());

    std::vector<uint8_t> out(0x40, 0);
    out[0] = 'M', out[1] = 'Z';
    set32(out, 0x3c, 0x40);
    out.resize(kNeResourceTable, 0);
    out[0x40] = 'N', out[0x41] = 'E';
    // Both table offsets count from the NE header at 0x40, not from the start of the file.
    set16(out, 0x40 + 0x24, uint32_t(kNeResourceTable - 0x40));
    size_t resident = kNeResourceTable + table.size();
    set16(out, 0x40 + 0x26, uint32_t(resident - 0x40));
    out.insert(out.end(), table.begin(), table.end());
    // Resident names: the module name, then the end.
    const std::string moduleName = "ICONS";
    out.push_back(uint8_t(moduleName.size()));
    out.insert(out.end(), moduleName.begin(), moduleName.end());
    // The ordinal that follows a resident name; the single 0 after it is the empty name that ends
    // the table.
    put16(out, 0);
    out.push_back(0);
    padTo(out, unit);
    for (const Pending& p : pending) {
        const Resource& r = all[p.resource];
        size_t offset = out.size();
        out.insert(out.end(), r.bytes.begin(), r.bytes.end());
        padTo(out, unit);
        // Offset and length are stored in units of 1 << alignShift, and the padding makes both
        // divide evenly. With a shift of 4, 100 bytes are padded to 112 and stored as length 7.
        // Both fields have 16 bits, so a small shift limits the size of the file.
        set16(out, kNeResourceTable + p.entry, uint32_t(offset >> alignShift));
        set16(out, kNeResourceTable + p.entry + 2, uint32_t((out.size() - offset) >> alignShift));
    }
    return out;
}

// Returns file names with their bytes for one container kind; an unknown kind gives an empty list.
std::vector<std::pair<std::string, std::vector<uint8_t>>> iconSeedCorpus(const std::string& kind) {
    auto gradient = [](int width, int bitCount) {
        IconPixels recipe;
        recipe.width = recipe.height = width;
        recipe.bitCount = bitCount;
        if (bitCount <= 8) {
            // An 8-bit image also gets just 16 colours, so colorsUsed is set below and the pixel
            // indexes stay under 16, or under 2 for a 1-bit image.
            recipe.palette.resize(size_t(1) << std::min(bitCount, 4));
            for (size_t i = 0; i < recipe.palette.size(); ++i) recipe.palette[i] = {uint8_t(i * 16), uint8_t(255 - i * 16), 9, 0};
            recipe.colorsUsed = uint32_t(recipe.palette.size());
            recipe.pixel = [bitCount](int x, int y) { return Rgba{uint8_t((x + y) % (bitCount == 1 ? 2 : 16)), 0, 0, 0}; };
        } else {
            recipe.pixel = [](int x, int y) { return Rgba{uint8_t(x * 30), uint8_t(y * 30), 128, uint8_t(x * 16 + y)}; };
        }
        // A checkerboard mask: pixels whose x and y differ in parity keep the background.
        recipe.keep = [](int x, int y) { return (x ^ y) & 1; };
        return std::make_pair(makeIconImage(recipe), recipe);
    };
    auto ico = [&](const std::vector<std::pair<int, int>>& images) {
        std::vector<IcoImage> list;
        for (auto [w, bits] : images) list.push_back(icoImage(gradient(w, bits).first, w, w, bits));
        return makeIco(list);
    };
    auto recipe = [&](bool names) {
        ModuleRecipe m;
        // Each group holds two images, so starting at 1, 3 and 5 keeps the icon numbers apart.
        m.addGroup(names ? named("MAINICON") : numbered(1), 1, {gradient(8, 32), gradient(16, 4)});
        m.addGroup(numbered(2), 3, {gradient(8, 1), gradient(8, 24)});
        m.addGroup(numbered(7), 5, {gradient(8, 16), gradient(8, 8)});
        return m;
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    if (kind == "ico") {
        seeds.push_back({"depths.ico", ico({{8, 1}, {16, 4}, {8, 8}, {8, 16}, {8, 24}})});
        seeds.push_back({"alpha.ico", ico({{16, 32}, {8, 32}})});
        // The entry says 256 by 256, stored as 0, while the PNG itself is 16 by 16, so the two
        // sizes differ in this seed.
        std::vector<IcoImage> png = {icoImage(pngIconImage(16, 16, {1, 2, 3, 200}), 256, 256, 32),
                                     icoImage(gradient(8, 32).first, 8, 8, 32)};
        seeds.push_back({"png.ico", makeIco(png)});
    } else if (kind == "pe") {
        seeds.push_back({"named32.dll", makePe(recipe(true), false)});
        seeds.push_back({"numbered64.exe", makePe(recipe(false), true)});
        ModuleRecipe languages = recipe(false);
        // Adds group 1 and icon 1 again in language 0x407, which gives the resource tree names
        // with two languages beneath them.
        languages.groups.push_back({numbered(1), 0x407, languages.groups[0].entries});
        languages.icons.push_back({1, 0x407, gradient(8, 4).first});
        seeds.push_back({"languages.dll", makePe(languages, false)});
    } else if (kind == "ne") {
        seeds.push_back({"shift4.icl", makeNe(recipe(true), 4)});
        seeds.push_back({"shift0.icl", makeNe(recipe(false), 0)});
        seeds.push_back({"shift9.icl", makeNe(recipe(true), 9)});
    }
    return seeds;
}

// Each case must throw a FormatError whose text holds the file name. A case that reads without an
// error is reported and the loop goes on, but an exception of another type leaves the function.
void expectModuleErrors(const DamagedModules& cases, const std::string& fileName) {
    for (const auto& [what, bytes] : cases) {
        try {
            formats::readModuleIcons(bytes, fileName);
            ADD_FAILURE() << what << ": no error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(fileName), std::string::npos) << what;
        }
    }
}

}  // namespace kae::test
