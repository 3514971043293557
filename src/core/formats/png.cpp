// PNG through libpng on memory buffers.
//
// libpng reports errors by calling our error function, which must not return.
// We leave by longjmp back into the function that called setjmp. To keep that
// sound in C++, every object with a destructor lives in a state record created
// before setjmp, and the code between setjmp and the libpng calls creates none;
// the callbacks never leave C++ objects behind when they call png_error.

#include "core/formats/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/error.h"

namespace kae::formats {

static_assert(sizeof(Rgba) == 4, "Rgba must be four bytes so that rows can be decoded in place");

namespace {

struct CodecState {
    char message[256] = {};  // libpng's error text, when it failed
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<CodecState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}  // warnings are not the user's concern

struct ReadState : CodecState {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

void readFromBuffer(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (length > state->size - state->position) png_error(png, "the file ends inside the image");
    std::memcpy(out, state->data + state->position, length);
    state->position += length;
}

struct WriteState : CodecState {
    std::vector<uint8_t> bytes;
    bool outOfMemory = false;
};

void writeToBuffer(png_structp png, png_bytep in, png_size_t length) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    try {
        state->bytes.insert(state->bytes.end(), in, in + length);
    } catch (const std::bad_alloc&) {
        state->outOfMemory = true;
    }
    // Raised outside the try block, so that no exception machinery is active.
    if (state->outOfMemory) png_error(png, "out of memory");
}

void flushBuffer(png_structp) {}

struct Header {
    png_uint_32 width = 0, height = 0;
    int colorType = -1;
};

// Reads the chunks up to the first IDAT; nothing large is allocated yet, so
// the size can be checked before the pixels are. Returns false when libpng
// failed; the message is in state.
bool readHeader(png_structp png, png_infop info, ReadState& state, Header& header) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &state, readFromBuffer);
    png_set_chunk_malloc_max(png, 16 * 1024 * 1024);
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.colorType = png_get_color_type(png, info);
    return true;
}

// Decodes the pixels into rows (already sized) and reads on to IEND.
bool readPixels(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    int bitDepth = png_get_bit_depth(png, info);
    int colorType = png_get_color_type(png, info);
    // Every colour type becomes 8-bit RGBA; a picture without alpha is opaque.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_get_image_width(png, info) * 4) png_error(png, "unexpected row layout");
    png_read_image(png, rows);
    png_read_end(png, nullptr);  // reads up to and including IEND, and no further
    return true;
}

PngColorType toColorType(int type) {
    switch (type) {
        case PNG_COLOR_TYPE_GRAY: return PngColorType::Gray;
        case PNG_COLOR_TYPE_RGB: return PngColorType::Rgb;
        case PNG_COLOR_TYPE_PALETTE: return PngColorType::Palette;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return PngColorType::GrayAlpha;
        case PNG_COLOR_TYPE_RGB_ALPHA: return PngColorType::RgbAlpha;
        default: return PngColorType::Unknown;
    }
}

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

bool writeAll(png_structp png, png_infop info, WriteState& state, const Image& image, bool alpha,
              png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &state, writeToBuffer, flushBuffer);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

Image decodePng(const uint8_t* data, size_t size, const std::string& name, size_t* consumed) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0)
        throw FormatError(name + ": " + (size == 0 ? "a PNG image is missing (the file ends)" : "not a PNG image"));

    ReadState state;
    state.data = data;
    state.size = size;
    ReadStructs structs;
    structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    if (!structs.png) throw FormatError(name + ": the PNG decoder could not start");
    structs.info = png_create_info_struct(structs.png);
    if (!structs.info) throw FormatError(name + ": the PNG decoder could not start");

    Header header;
    if (!readHeader(structs.png, structs.info, state, header))
        throw FormatError(name + ": damaged PNG image: " + state.message);
    checkImageSize(header.width, header.height, name, "PNG");

    Image image(int(header.width), int(header.height));
    image.source = ImageSource::Png;
    image.pngColorType = toColorType(header.colorType);
    std::vector<png_bytep> rows(size_t(image.height));
    for (int y = 0; y < image.height; ++y) rows[size_t(y)] = reinterpret_cast<png_bytep>(&image.at(0, y));

    if (!readPixels(structs.png, structs.info, rows.data()))
        throw FormatError(name + ": damaged PNG image: " + state.message);
    if (consumed) *consumed = state.position;
    return image;
}

std::vector<uint8_t> encodePng(const Image& image, PngChannels channels) {
    if (image.isNull() || image.pixels.size() != size_t(image.width) * size_t(image.height))
        throw UserError("an empty picture cannot be saved as a PNG image");
    bool alpha = channels == PngChannels::Rgba;

    // Rows without alpha need a packed copy; rows with alpha are the pixels themselves.
    std::vector<uint8_t> packed;
    if (!alpha) {
        packed.resize(image.pixels.size() * 3);
        for (size_t i = 0; i < image.pixels.size(); ++i) {
            packed[i * 3] = image.pixels[i].r;
            packed[i * 3 + 1] = image.pixels[i].g;
            packed[i * 3 + 2] = image.pixels[i].b;
        }
    }
    std::vector<png_bytep> rows(size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        rows[size_t(y)] = alpha ? reinterpret_cast<png_bytep>(const_cast<Rgba*>(&image.at(0, y)))
                                : packed.data() + size_t(y) * size_t(image.width) * 3;
    }

    WriteState state;
    WriteStructs structs;
    structs.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    if (!structs.png) throw UserError("the PNG encoder could not start");
    structs.info = png_create_info_struct(structs.png);
    if (!structs.info) throw UserError("the PNG encoder could not start");
    if (!writeAll(structs.png, structs.info, state, image, alpha, rows.data()))
        throw UserError(std::string("the PNG image could not be written: ") + state.message);
    return std::move(state.bytes);
}

}  // namespace kae::formats
