// kae-theme info FILE: what a picture, button, calendar file or shape skin holds, one
// name=value a line. kae-theme convert IN OUT: a picture between PNG and BMP.

#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/formats/file_io.h"
#include "core/formats/jpeg.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/formats/vcal.h"
#include "info_vcal.h"
#include "core/formats/vshape.h"
#include "core/theme/theme_folder.h"

namespace kae::tool {

namespace {

enum class Kind { Vbtn, Vcal, Vshape, Btn3, Bmp, Png, Jpeg };

// Button files and shape skins carry no signature, so they are known by their
// extension; the codecs are known by their first bytes, a strip by its
// extension as well.
Kind kindOf(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (theme::endsWithIgnoringCase(path, ".vbtn")) return Kind::Vbtn;
    if (theme::endsWithIgnoringCase(path, ".vcal")) return Kind::Vcal;
    if (theme::endsWithIgnoringCase(path, ".vshape")) return Kind::Vshape;
    if (bytes.size() >= 8 && bytes[0] == 0x89 && std::memcmp(&bytes[1], "PNG", 3) == 0) return Kind::Png;
    if (bytes.size() >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8) return Kind::Jpeg;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return theme::endsWithIgnoringCase(path, ".btn3") ? Kind::Btn3 : Kind::Bmp;
    throw FormatError(path + ": not a button file, shape skin, bitmap, PNG or JPEG image");
}

Image decodePicture(const std::string& path, const std::vector<uint8_t>& bytes) {
    switch (kindOf(path, bytes)) {
        case Kind::Png: return formats::decodePng(bytes.data(), bytes.size(), path);
        case Kind::Jpeg: return formats::decodeJpeg(bytes.data(), bytes.size(), path);
        case Kind::Btn3:
        case Kind::Bmp: return formats::decodeBmp(bytes.data(), bytes.size(), path);
        case Kind::Vbtn: throw UserError(path + ": a button file holds three pictures; convert takes a single picture");
        case Kind::Vcal: throw UserError(path + ": a calendar file holds more than a picture; convert takes a single picture");
        case Kind::Vshape: break;
    }
    throw UserError(path + ": a shape skin holds nine pictures; convert takes a single picture");
}

std::string sizeText(const Image& image) { return std::to_string(image.width) + "x" + std::to_string(image.height); }

void printButtonFile(const formats::ButtonFile& file) {
    const formats::ButtonFileHeader& h = file.header;
    std::printf("format=vbtn\nwidth=%u\nheight=%u\n", unsigned(h.width), unsigned(h.height));
    for (int i = 0; i < 3; ++i) std::printf("fontcolor%d=%u\n", i + 1, unsigned(h.fontColors[size_t(i)]));
    std::printf("shadow=%u\n", unsigned(h.shadowColor));
    for (int i = 0; i < 3; ++i) std::printf("iconsize%d=%d\n", i + 1, int(h.iconSizes[size_t(i)]));
    std::printf("showicon=%u\ntextflags=%u\n", unsigned(h.showIcon), unsigned(h.textFlags));
    std::printf("iconx=%d\nicony=%d\ntextx=%d\ntexty=%d\n", h.iconX, h.iconY, h.textX, h.textY);
    std::printf("fontsize=%u\nfontstyle=%u\nfontname=%s\n", unsigned(h.fontSize), unsigned(h.fontStyle),
                h.fontName.c_str());
    for (int i = 0; i < 3; ++i) std::printf("state%d=%s\n", i + 1, sizeText(file.states[size_t(i)]).c_str());
}

void printShapeSkin(const formats::ShapeSkin& skin) {
    std::printf("format=vshape\npieces=%s\n", skin.pieceFormat == formats::ShapePieceFormat::Bmp ? "bmp" : "png");
    for (size_t i = 0; i < skin.pieces.size(); ++i) std::printf("piece%zu=%s\n", i + 1, sizeText(skin.pieces[i]).c_str());
}

int pngColorTypeNumber(PngColorType type) { return int(type); }

}  // namespace

int runInfo(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: kae-theme info FILE\n");
        return 2;
    }
    const std::string& path = args[0];
    std::vector<uint8_t> bytes = formats::readFile(path);
    Kind kind = kindOf(path, bytes);
    if (kind == Kind::Vbtn) {
        printButtonFile(formats::decodeButtonFile(bytes.data(), bytes.size(), path));
        return 0;
    }
    if (kind == Kind::Vcal) {
        printCalendarFile(formats::decodeCalendarFile(bytes.data(), bytes.size(), path));
        return 0;
    }
    if (kind == Kind::Vshape) {
        printShapeSkin(formats::decodeShapeSkin(bytes.data(), bytes.size(), path));
        return 0;
    }
    Image image = decodePicture(path, bytes);
    switch (kind) {
        case Kind::Btn3:
        case Kind::Bmp: {
            std::printf("format=%s\nwidth=%d\nheight=%d\nbits=%d\n", kind == Kind::Btn3 ? "btn3" : "bmp",
                        image.width, image.height, image.bmpBitDepth);
            auto states = formats::splitButtonStrip(image);
            for (int i = 0; i < 3; ++i) std::printf("state%d=%s\n", i + 1, sizeText(states[size_t(i)]).c_str());
            break;
        }
        case Kind::Png:
            std::printf("format=png\nwidth=%d\nheight=%d\ncolortype=%d\n", image.width, image.height,
                        pngColorTypeNumber(image.pngColorType));
            break;
        default:
            std::printf("format=jpeg\nwidth=%d\nheight=%d\nbits=%d\n", image.width, image.height,
                        8 * image.jpegComponents);
            break;
    }
    return 0;
}

int runConvert(const Args& args) {
    std::vector<std::string> files;
    int bits = 24;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--bits" && i + 1 < args.size()) {
            std::string value = args[++i];
            if (value != "24" && value != "32") throw UserError("--bits takes 24 or 32, not '" + value + "'");
            bits = std::stoi(value);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: kae-theme convert IN OUT [--bits 24|32]\n");
        return 2;
    }
    const std::string& out = files[1];
    bool toPng = theme::endsWithIgnoringCase(out, ".png");
    bool toBmp = theme::endsWithIgnoringCase(out, ".bmp");
    if (!toPng && !toBmp) throw UserError(out + ": the output must end in .png or .bmp");
    std::vector<uint8_t> bytes = formats::readFile(files[0]);
    Image image = decodePicture(files[0], bytes);
    formats::writeFileAtomically(
        out, toPng ? formats::encodePng(image)
                   : formats::encodeBmp(image, bits == 32 ? formats::BmpDepth::Bits32 : formats::BmpDepth::Bits24));
    return 0;
}

}  // namespace kae::tool
