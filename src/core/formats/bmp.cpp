/*
 * Turns bitmap bytes into a picture and a picture back into bitmap bytes. For reading, `decodeBmp`
 * has `readLayout` check the headers and collect sizes, masks, palette and offsets in a `Layout`;
 * then either `decodeRunLength` or `decodeRows` fills the picture from it. Both decoders rely on
 * those checks having run first and bound their reads by `Layout::end`, not by the size of the
 * stream. `encodeBmp` goes the other way without a `Layout`, writing header fields at fixed
 * offsets into a buffer sized in advance.
 */
#include "core/formats/bmp.h"
#include "core/formats/little_endian.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/error.h"
#include "core/image/rounding.h"

namespace kae::formats {

namespace {

// Values of the header's compression field, compared as read; `readLayout` refuses a number that
// is not listed here.
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };


[[noreturn]] void fail(const std::string& name, const std::string& what) {
    throw FormatError(name + ": damaged bitmap: " + what);
}

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    // A zero mask means the channel is absent and skips the scan, because counting its trailing
    // zeros gives 32 and a shift by 32 is undefined. The mask 0x03e0 gives shift 5 and max 31.
    explicit Channel(uint32_t m) : mask(m) {
        if (mask) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    uint8_t extract(uint32_t pixel, uint8_t whenAbsent) const {
        if (!mask) return whenAbsent;
        uint32_t value = (pixel & mask) >> shift;
        // An 8-bit channel needs no scaling, so the division is skipped.
        if (max == 255) return uint8_t(value);
        // Maps 0..max onto 0..255: for a 5-bit channel, 16 becomes 16 * 255 / 31 = 131.6, rounded
        // to 132. The product is taken in 64 bits because a wide mask can hold values that
        // overflow 32 bits when multiplied by 255.
        return uint8_t(divideRoundHalfEven(int64_t(value) * 255, max));
    }
};

// What the decoders need to know of the headers. Once `readLayout` returns it, `pixelOffset` is
// not past `end`, and the compression and bit count are a pair the decoders handle.
struct Layout {
    int64_t width = 0, height = 0;  // height as a positive count
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    std::vector<Rgba> palette;
    size_t pixelOffset = 0;
    size_t end = 0;  // where this file ends in the stream
};

// Reads the fields in file order and moves `paletteStart` along as optional parts turn up. Each
// block is compared with `layout.end` before it is read, so a cut file ends in an exception.
Layout readLayout(const uint8_t* data, size_t size, const std::string& name) {
    // 18 bytes cover the 14-byte file header and the 4-byte size of the info header, which are
    // read before anything else is known.
    if (size < 18) fail(name, size == 0 ? "the file is empty" : "the file is too short for a bitmap header");
    if (data[0] != 'B' || data[1] != 'M') throw FormatError(name + ": not a bitmap file");
    Layout layout;
    uint32_t fileSize = get32(data + 2);
    if (fileSize > size)
        fail(name, "the header says the file holds " + std::to_string(fileSize) + " bytes, but only " +
                       std::to_string(size) + " are there");
    // A zero size field is taken as "to the end of the data", as Windows does.
    layout.end = fileSize == 0 ? size : fileSize;
    uint32_t pixelOffset = get32(data + 10);
    uint32_t infoSize = get32(data + 14);
    // 12 is the old core header; the others start at 40 bytes, which covers the fields read below
    // up to the palette count at offset 32.
    if (infoSize != 12 && (infoSize < 40 || infoSize > 1024)) fail(name, "unknown header size " + std::to_string(infoSize));
    if (14 + size_t(infoSize) > layout.end) fail(name, "the file ends inside the header");
    const uint8_t* info = data + 14;

    size_t paletteStart = 14 + size_t(infoSize);
    size_t entrySize = 4;
    uint32_t colorsUsed = 0;
    if (infoSize == 12) {  // the old core header: 16-bit sizes, 3-byte palette entries
        layout.width = get16(info + 4);
        layout.height = get16(info + 6);
        layout.bitCount = get16(info + 10);
        entrySize = 3;
    } else {
        layout.width = int32_t(get32(info + 4));
        // Widened to 64 bits before the sign is dropped, since the lowest 32-bit value has no
        // positive 32-bit counterpart. A negative height means the rows are stored top to bottom.
        int64_t height = int32_t(get32(info + 8));
        layout.topDown = height < 0;
        layout.height = height < 0 ? -height : height;
        layout.bitCount = get16(info + 14);
        layout.compression = get32(info + 16);
        colorsUsed = get32(info + 32);
        if (layout.compression == kBitFields || layout.compression == kAlphaBitFields) {
            // Headers of 52 bytes or more hold the masks inside themselves, with an alpha mask
            // only from 56 bytes on. A shorter header has them right behind it, so the palette
            // start moves past them.
            if (infoSize >= 52) {
                for (int i = 0; i < (infoSize >= 56 ? 4 : 3); ++i) layout.masks[i] = get32(info + 40 + 4 * i);
            } else {
                int count = layout.compression == kAlphaBitFields ? 4 : 3;
                if (paletteStart + 4 * size_t(count) > layout.end) fail(name, "the file ends inside the colour masks");
                for (int i = 0; i < count; ++i) layout.masks[i] = get32(data + paletteStart + 4 * size_t(i));
                paletteStart += 4 * size_t(count);
            }
        }
    }
    // Must come before the row sizes are computed and the picture is allocated, as both use these
    // dimensions.
    checkImageSize(layout.width, layout.height, name, "bitmap");

    // Settles which bit counts can reach the decoders: run-length data comes only with 8 or 4
    // bits, bit fields only with 16 or 32. The `default` branch in `decodeRows` can stand for 16
    // bits because of this.
    bool valid = false;
    switch (layout.compression) {
        case kRgb: valid = layout.bitCount == 1 || layout.bitCount == 4 || layout.bitCount == 8 ||
                           layout.bitCount == 16 || layout.bitCount == 24 || layout.bitCount == 32; break;
        case kRle8: valid = layout.bitCount == 8; break;
        case kRle4: valid = layout.bitCount == 4; break;
        case kBitFields:
        case kAlphaBitFields: valid = layout.bitCount == 16 || layout.bitCount == 32; break;
        default:
            throw FormatError(name + ": bitmap compression " + std::to_string(layout.compression) + " is not supported");
    }
    if (!valid)
        fail(name, std::to_string(layout.bitCount) + " bits per pixel do not go with compression " +
                       std::to_string(layout.compression));
    // Plain 16-bit and 32-bit files carry no masks, so the usual ones are filled in: five bits per
    // channel, or one byte each. The alpha mask stays zero, which makes these pixels opaque.
    if (layout.compression == kRgb && layout.bitCount == 16) {
        layout.masks[0] = 0x7c00; layout.masks[1] = 0x03e0; layout.masks[2] = 0x001f;
    } else if (layout.compression == kRgb && layout.bitCount == 32) {
        layout.masks[0] = 0xff0000; layout.masks[1] = 0xff00; layout.masks[2] = 0xff;
    }

    if (layout.bitCount <= 8) {
        uint32_t most = 1u << layout.bitCount;
        // A count of zero means a full palette, and one too large is cut to what the bit count can
        // index: 4 bits with a count of 300 gives 16 entries.
        uint32_t count = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
        if (paletteStart + size_t(count) * entrySize > layout.end) fail(name, "the file ends inside the colour table");
        layout.palette.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = data + paletteStart + size_t(i) * entrySize;
            // Entries are stored blue, green, red. A fourth byte, where there is one, is ignored
            // and the colour is made opaque.
            layout.palette[i] = Rgba{e[2], e[1], e[0], 255};
        }
    }
    if (pixelOffset < 14 + size_t(infoSize) || pixelOffset > layout.end)
        fail(name, "the pixel data offset " + std::to_string(pixelOffset) + " lies outside the file");
    layout.pixelOffset = pixelOffset;
    return layout;
}

// The image row that the n-th row of the file fills.
int imageRow(const Layout& layout, int64_t fileRow) {
    return int(layout.topDown ? fileRow : layout.height - 1 - fileRow);
}

// Pixel data may name an index beyond a short palette; it is drawn as opaque black instead of
// reading past the vector.
Rgba paletteColor(const Layout& layout, unsigned index) {
    return index < layout.palette.size() ? layout.palette[index] : Rgba{0, 0, 0, 255};
}

// Decodes uncompressed rows. The length of the pixel data is checked once for the whole picture,
// so the loops below index rows without checks of their own.
void decodeRows(const uint8_t* data, const Layout& layout, const std::string& name, Image& image) {
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits make 72 bits, so `rowBytes`
    // is 12 while `lastRowBytes` is 9.
    int64_t rowBytes = (layout.width * layout.bitCount + 31) / 32 * 4;
    int64_t lastRowBytes = (layout.width * layout.bitCount + 7) / 8;  // the last row's padding may be missing
    int64_t needed = rowBytes * (layout.height - 1) + lastRowBytes;
    if (int64_t(layout.end - layout.pixelOffset) < needed)
        fail(name, "the file ends inside the pixel data (" + std::to_string(needed) + " bytes needed, " +
                       std::to_string(layout.end - layout.pixelOffset) + " there)");
    Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]), alpha(layout.masks[3]);
    // The common 32-bit order is copied byte by byte; other mask sets go through the slower
    // `Channel::extract`.
    bool plain32 = layout.bitCount == 32 && layout.masks[0] == 0xff0000 && layout.masks[1] == 0xff00 &&
                   layout.masks[2] == 0xff && (layout.masks[3] == 0 || layout.masks[3] == 0xff000000u);
    int width = int(layout.width);
    for (int64_t r = 0; r < layout.height; ++r) {
        const uint8_t* row = data + layout.pixelOffset + size_t(r * rowBytes);
        Rgba* out = &image.at(0, imageRow(layout, r));
        switch (layout.bitCount) {
            case 1:
            case 4:
            case 8: {
                int bits = layout.bitCount;
                unsigned mask = (1u << bits) - 1;
                for (int x = 0; x < width; ++x) {
                    int bit = x * bits;
                    // The leftmost pixel sits in the highest bits of a byte. With 4 bits and x =
                    // 3, `bit` is 12, so the low half of `row[1]` is taken with a shift of 0.
                    unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
                    out[x] = paletteColor(layout, index);
                }
                break;
            }
            case 24:
                for (int x = 0; x < width; ++x) out[x] = Rgba{row[3 * x + 2], row[3 * x + 1], row[3 * x], 255};
                break;
            case 32:
                if (plain32) {
                    bool withAlpha = layout.masks[3] != 0;
                    for (int x = 0; x < width; ++x)
                        out[x] = Rgba{row[4 * x + 2], row[4 * x + 1], row[4 * x], withAlpha ? row[4 * x + 3] : uint8_t(255)};
                    // Leaves the switch, not the row loop, so the mask-based loop below is skipped
                    // for this row.
                    break;
                }
                for (int x = 0; x < width; ++x) {
                    uint32_t p = get32(row + 4 * x);
                    out[x] = Rgba{red.extract(p, 0), green.extract(p, 0), blue.extract(p, 0), alpha.extract(p, 255)};
                }
                break;
            default:  // 16
                for (int x = 0; x < width; ++x) {
                    uint32_t p = get16(row + 2 * x);
                    out[x] = Rgba{red.extract(p, 0), green.extract(p, 0), blue.extract(p, 0), alpha.extract(p, 255)};
                }
                break;
        }
    }
}

// Run-length data (RLE8 and RLE4) into a picture filled with colour 0 of the
// palette, which the pixels the data skips keep; a run past the right edge is
// cut; data ending without its end-of-bitmap mark leaves the rest as it is.
void decodeRunLength(const uint8_t* data, const Layout& layout, const std::string& name, Image& image) {
    bool four = layout.compression == kRle4;
    size_t p = layout.pixelOffset;
    const size_t end = layout.end;
    int64_t x = 0, r = 0;
    auto put = [&](unsigned index) {
        // Pixels outside the picture are dropped but `x` still advances, so a run that is too long
        // never wraps into the next row.
        if (x < layout.width && r < layout.height) image.at(int(x), imageRow(layout, r)) = paletteColor(layout, index);
        ++x;
    };
    // Each pass consumes at least two bytes, so the loop ends even when the data never moves to
    // another row.
    while (r < layout.height && p + 2 <= end) {
        uint8_t count = data[p], value = data[p + 1];
        p += 2;
        if (count > 0) {
            // In RLE4 the value byte holds two colours that alternate, high half first: count 5
            // with value 0x12 draws 1, 2, 1, 2, 1.
            for (unsigned i = 0; i < count; ++i) put(four ? (i % 2 ? value & 15u : value >> 4) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++r;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // move right and up
            if (p + 2 > end) break;
            // The two bytes are offsets from the current position, and `x` is not reset as it is
            // at an end of line.
            x += data[p];
            r += data[p + 1];
            p += 2;
        } else {  // a run of literal pixels, padded to an even number of bytes
            size_t bytes = four ? (size_t(value) + 1) / 2 : value;
            if (p + bytes > end) fail(name, "the run-length data ends inside a run");
            for (unsigned i = 0; i < value; ++i) put(four ? (i % 2 ? data[p + i / 2] & 15u : data[p + i / 2] >> 4) : data[p + i]);
            // Five literal RLE4 pixels take 3 bytes, so 4 are skipped. If the padding byte is
            // missing at the very end, the loop condition stops the decoding.
            p += bytes + (bytes & 1);
        }
    }
}

}  // namespace

Image decodeBmp(const uint8_t* data, size_t size, const std::string& name, size_t* consumed) {
    Layout layout = readLayout(data, size, name);
    const bool runLength = layout.compression == kRle4 || layout.compression == kRle8;
    // Filled once: with the colour skipped pixels keep, or with what the rows overwrite.
    Image image(int(layout.width), int(layout.height), runLength ? paletteColor(layout, 0) : Rgba{});
    image.source = ImageSource::Bmp;
    image.bmpBitDepth = layout.bitCount;
    if (runLength)
        decodeRunLength(data, layout, name, image);
    else
        decodeRows(data, layout, name, image);
    // With a size field of zero this is the whole of `size`, so nothing is left for a following
    // bitmap.
    if (consumed) *consumed = layout.end;
    return image;
}

// The buffer starts out zeroed, so row padding and header fields not set here are zero without
// being written.
std::vector<uint8_t> encodeBmp(const Image& image, BmpDepth depth) {
    if (image.isNull() || image.pixels.size() != size_t(image.width) * size_t(image.height))
        throw UserError("an empty picture cannot be saved as a bitmap");
    bool alpha = depth == BmpDepth::Bits32;
    // 32-bit files carry a version 4 header with bit fields, so that readers
    // know the fourth byte is alpha.
    uint32_t infoSize = alpha ? 108 : 40;
    // 24-bit rows are rounded up to four bytes, so a width of 5 gives 15 bytes of pixels in a row
    // of 16.
    size_t rowBytes = alpha ? size_t(image.width) * 4 : (size_t(image.width) * 3 + 3) / 4 * 4;
    size_t pixelBytes = rowBytes * size_t(image.height);
    uint32_t offset = 14 + infoSize;
    std::vector<uint8_t> out(offset + pixelBytes, 0);
    // Both helpers write the low byte first whatever the byte order of the machine.
    auto put16 = [&](size_t at, uint16_t v) { out[at] = uint8_t(v); out[at + 1] = uint8_t(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i)); };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, uint32_t(out.size()));
    put32(10, offset);
    put32(14, infoSize);
    put32(18, uint32_t(image.width));
    put32(22, uint32_t(image.height));  // bottom-up, as most readers expect
    put16(26, 1);
    put16(28, alpha ? 32 : 24);
    put32(30, alpha ? kBitFields : kRgb);
    put32(34, uint32_t(pixelBytes));
    put32(38, 2835);  // 72 dots per inch
    put32(42, 2835);
    if (alpha) {
        // Offset 54 is 14 + 40, the place where `readLayout` looks for masks in headers of 52
        // bytes or more. The order is red, green, blue, alpha.
        put32(54, 0x00ff0000);
        put32(58, 0x0000ff00);
        put32(62, 0x000000ff);
        put32(66, 0xff000000);
        put32(70, 0x73524742);  // colour space "sRGB"
    }
    for (int y = 0; y < image.height; ++y) {
        // The positive height in the header promises bottom-up rows, so picture row 0 goes last in
        // the file.
        uint8_t* row = out.data() + offset + size_t(image.height - 1 - y) * rowBytes;
        const Rgba* in = &image.at(0, y);
        if (alpha) {
            for (int x = 0; x < image.width; ++x) {
                row[4 * x] = in[x].b; row[4 * x + 1] = in[x].g; row[4 * x + 2] = in[x].r; row[4 * x + 3] = in[x].a;
            }
        } else {
            for (int x = 0; x < image.width; ++x) {
                row[3 * x] = in[x].b; row[3 * x + 1] = in[x].g; row[3 * x + 2] = in[x].r;
            }
        }
    }
    return out;
}

}  // namespace kae::formats
