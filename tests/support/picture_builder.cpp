/*
 * Builds test pictures in memory: pixel patterns, PNG and JPEG streams through libpng and libjpeg,
 * and BMP files field by field. The PNG and JPEG builders ask the recipe's pixel function for the
 * colour at x and y, lay the samples out in rows and let the library encode them; without a pixel
 * function they use a default Rgba. The BMP builder takes its pixel bytes as they come, so rows
 * need their padding and order beforehand, which bmpRows gives. The three builders return the
 * finished file as bytes, ready for writeBytes.
 */
#include "support/picture_builder.h"

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace kae::test {

// The casts keep the low eight bits, so values wrap: x = 7, y = 0 gives alpha 259 - 256 = 3.
Image patternImage(int width, int height, bool opaque) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = Rgba{uint8_t(x * 7 + y), uint8_t(y * 5 + 3), uint8_t(x ^ y),
                                  opaque ? uint8_t(255) : uint8_t(x * 37 + y * 11)};
    return image;
}

namespace {
// The io pointer is the vector that makePng hands to png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Given a null flush function, libpng would use its own, which takes the io pointer for a FILE*.
void noFlush(png_structp) {}

// Samples per pixel as the rows store them: a palette index counts as one, and the default serves
// type 6.
int channelsOf(int colorType) {
    switch (colorType) {
        case 0: case 3: return 1;
        case 4: return 2;
        case 2: return 3;
        default: return 4;
    }
}
}  // namespace

std::vector<uint8_t> makePng(const PngSpec& recipe) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so it is set before the calls that
    // write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("test PNG could not be made");
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(recipe.width), png_uint_32(recipe.height), recipe.bitDepth, recipe.colorType,
                 recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(256);
    std::vector<png_byte> alpha(256);
    for (int i = 0; i < 256; ++i) {
        palette[size_t(i)] = png_color{png_byte(i), png_byte(255 - i), png_byte(i / 2)};
        alpha[size_t(i)] = png_byte(255 - i);
    }
    if (recipe.colorType == 3) {
        // The table is as long as the depth can index: depth 2 gives 1 << 2 = 4 entries. Both
        // tables must be set before png_write_info, which writes them out.
        png_set_PLTE(png, info, palette.data(), 1 << std::min(recipe.bitDepth, 8));
        if (recipe.paletteAlpha) png_set_tRNS(png, info, alpha.data(), 1 << std::min(recipe.bitDepth, 8), nullptr);
    }
    png_write_info(png, info);
    // The rows below hold one byte per sample even at depths under 8; this makes libpng squeeze
    // them, eight to a byte at depth 1.
    if (recipe.bitDepth < 8) png_set_packing(png);

    int channels = channelsOf(recipe.colorType);
    int sampleBytes = recipe.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<uint8_t>> rows(size_t(recipe.height),
                                           std::vector<uint8_t>(size_t(recipe.width * channels * sampleBytes)));
    for (int y = 0; y < recipe.height; ++y) {
        for (int x = 0; x < recipe.width; ++x) {
            Rgba p = recipe.pixel ? recipe.pixel(x, y) : Rgba{};
            uint8_t samples[4];
            switch (recipe.colorType) {
                case 0: case 3: samples[0] = p.r; break;
                case 4: samples[0] = p.r; samples[1] = p.a; break;
                case 2: samples[0] = p.r; samples[1] = p.g; samples[2] = p.b; break;
                default: samples[0] = p.r; samples[1] = p.g; samples[2] = p.b; samples[3] = p.a; break;
            }
            for (int c = 0; c < channels; ++c) {
                uint8_t* at = &rows[size_t(y)][size_t((x * channels + c) * sampleBytes)];
                // With both bytes equal, the byte order of 16-bit samples does not matter: 0x80
                // becomes 0x8080.
                at[0] = samples[c];
                if (sampleBytes == 2) at[1] = samples[c];  // 16-bit value v * 257
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // Takes the whole picture at once, because an interlaced one is gone over in several passes.
    // The pointers lead into `rows`, which must stay unchanged until this returns.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> makeJpeg(const JpegSpec& recipe) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);  // our own fixtures: the default exit is acceptable here
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // Starting from a null buffer, libjpeg allocates the memory itself and leaves it to the caller
    // to free.
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = JDIMENSION(recipe.width);
    cinfo.image_height = JDIMENSION(recipe.height);
    cinfo.input_components = recipe.components;
    cinfo.in_color_space = recipe.components == 1 ? JCS_GRAYSCALE : recipe.components == 4 ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space and overwrite quality and scan settings, so this call
    // stands after the first and before the others.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, recipe.quality, TRUE);
    if (recipe.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(recipe.width * recipe.components));
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = int(cinfo.next_scanline);
        for (int x = 0; x < recipe.width; ++x) {
            Rgba p = recipe.pixel ? recipe.pixel(x, y) : Rgba{};
            uint8_t samples[4] = {p.r, p.g, p.b, p.a};
            for (int c = 0; c < recipe.components; ++c) row[size_t(x * recipe.components + c)] = samples[c];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // `buffer` and `length` are final once jpeg_finish_compress has run; copy first, then free.
    std::vector<uint8_t> out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

// Low byte first: 0x1234 is stored as 34 12.
void putLe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void putLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> makeBmp(const BmpSpec& recipe) {
    // Masks behind a 40-byte header are written for compression 3 alone; otherwise they add
    // neither bytes nor size.
    bool maskBlock = recipe.compression == 3 && !recipe.masksInHeader;
    uint32_t infoSize = recipe.masksInHeader ? 56 : 40;
    uint32_t maskBytes = maskBlock ? uint32_t(recipe.masks.size() * 4) : 0;
    // Where the pixels start: a 40-byte header with three masks and no palette gives 14 + 40 + 12
    // = 66. It must agree with what is written below.
    uint32_t offset = 14 + infoSize + maskBytes + uint32_t(recipe.palette.size() * 4);
    uint32_t fileSize = offset + uint32_t(recipe.pixelData.size());
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The sum wraps modulo 2^32, so a negative delta subtracts: size 62 with delta -10 is stored
    // as 52, while the bytes themselves stay complete.
    putLe32(out, fileSize + uint32_t(recipe.fileSizeDelta));
    putLe32(out, 0);
    putLe32(out, offset);
    putLe32(out, infoSize);
    putLe32(out, uint32_t(recipe.width));
    putLe32(out, uint32_t(recipe.height));
    putLe16(out, 1);
    putLe16(out, recipe.bitCount);
    putLe32(out, recipe.compression);
    putLe32(out, uint32_t(recipe.pixelData.size()));
    putLe32(out, 2835);
    putLe32(out, 2835);
    putLe32(out, uint32_t(recipe.palette.size()));
    putLe32(out, 0);
    if (recipe.masksInHeader) {
        // The 56-byte header has room for exactly four masks, so a missing alpha mask becomes 0
        // and a fifth would be dropped.
        for (size_t i = 0; i < 4; ++i) putLe32(out, i < recipe.masks.size() ? recipe.masks[i] : 0);
    } else if (maskBlock) {
        for (uint32_t m : recipe.masks) putLe32(out, m);
    }
    // Little-endian order turns 0x00RRGGBB into the bytes blue, green, red, 0 of a BMP colour
    // table.
    for (uint32_t c : recipe.palette) putLe32(out, c);
    out.insert(out.end(), recipe.pixelData.begin(), recipe.pixelData.end());
    return out;
}

std::vector<uint8_t> bmpRows(const std::vector<std::vector<uint8_t>>& topDownRows, bool bottomUp) {
    std::vector<uint8_t> out;
    // Padding by the total size works because earlier rows already ended on a multiple of four: a
    // 5-byte row gets three zeros.
    auto add = [&](const std::vector<uint8_t>& row) {
        out.insert(out.end(), row.begin(), row.end());
        while (out.size() % 4) out.push_back(0);
    };
    if (bottomUp) {
        for (auto it = topDownRows.rbegin(); it != topDownRows.rend(); ++it) add(*it);
    } else {
        for (const auto& row : topDownRows) add(row);
    }
    return out;
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Catches a failed open as well, since the stream stays in its failed state.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Throws when the file cannot be opened, unlike readFile, which then gives an empty string.
std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace kae::test
