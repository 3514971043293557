// libjpeg reports fatal errors through error_exit, which must not return; its
// default calls exit(). Ours longjmps back into the function that called
// setjmp. As in the PNG reader, every object with a destructor is created
// before setjmp, so the jump skips no destructor.

#include "core/formats/jpeg.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <vector>

#include "core/error.h"

namespace kae::formats {

namespace {

// Working memory libjpeg may take (coefficient buffers of progressive
// files): enough for the largest picture we accept.
constexpr long kMaxDecoderMemory = 1024L * 1024 * 1024;

// Progressive files can carry any number of scans, each a full pass over the
// picture; more than this is a damaged or hostile file, not a photograph.
constexpr int kMaxScans = 1000;

struct ErrorManager {
    jpeg_error_mgr base;  // first, so that the library's pointer is ours
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool endOfData = false;
};

[[noreturn]] void onError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr cinfo, int level) {
    // Level -1 is a warning about damaged data; only the end of the data
    // inside the image matters to us, the rest libjpeg repairs.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<ErrorManager*>(cinfo->err)->endOfData = true;
}

void onProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxScans);
        std::longjmp(errors->jump, 1);
    }
}

struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors;
    jpeg_progress_mgr progress{};
    bool created = false;
    ~Decoder() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

// Reads the header; false when libjpeg failed.
bool readHeader(Decoder& d, const uint8_t* data, size_t size) {
    if (setjmp(d.errors.jump)) return false;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    d.cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    d.progress.progress_monitor = onProgress;
    d.cinfo.progress = &d.progress;
    jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d.cinfo, TRUE);
    return true;
}

// Decodes every row into the image (already sized); false when libjpeg failed.
bool readPixels(Decoder& d, Image& image, std::vector<uint8_t>& cmykRow) {
    if (setjmp(d.errors.jump)) return false;
    bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&d.cinfo);
    // Adobe writes CMYK inverted (0 is full ink); others store it plainly.
    bool inverted = d.cinfo.saw_Adobe_marker;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        int y = int(d.cinfo.output_scanline);
        JSAMPROW row = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(&image.at(0, y));
        if (jpeg_read_scanlines(&d.cinfo, &row, 1) != 1 || d.errors.endOfData) break;
        if (cmyk) {
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* s = &cmykRow[size_t(x) * 4];
                int c = s[0], m = s[1], yel = s[2], k = s[3];
                if (!inverted) { c = 255 - c; m = 255 - m; yel = 255 - yel; k = 255 - k; }
                image.at(x, y) = Rgba{uint8_t(c * k / 255), uint8_t(m * k / 255), uint8_t(yel * k / 255), 255};
            }
        }
    }
    return true;
}

}  // namespace

Image decodeJpeg(const uint8_t* data, size_t size, const std::string& name) {
    if (size < 3 || data[0] != 0xff || data[1] != 0xd8) throw FormatError(name + ": not a JPEG image");
    Decoder d;
    d.cinfo.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = onError;
    d.errors.base.emit_message = onMessage;
    if (!readHeader(d, data, size)) throw FormatError(name + ": damaged JPEG image: " + d.errors.message);
    if (d.errors.endOfData) throw FormatError(name + ": damaged JPEG image: the file ends inside the header");
    checkImageSize(d.cinfo.image_width, d.cinfo.image_height, name, "JPEG");

    Image image(int(d.cinfo.image_width), int(d.cinfo.image_height), Rgba{0, 0, 0, 255});
    image.source = ImageSource::Jpeg;
    image.jpegComponents = d.cinfo.num_components;
    std::vector<uint8_t> cmykRow(size_t(image.width) * 4);
    if (!readPixels(d, image, cmykRow)) throw FormatError(name + ": damaged JPEG image: " + d.errors.message);
    if (d.errors.endOfData || d.cinfo.output_scanline < d.cinfo.output_height)
        throw FormatError(name + ": damaged JPEG image: the file ends inside the image");
    return image;
}

}  // namespace kae::formats
