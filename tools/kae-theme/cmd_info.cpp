// kae-theme info FILE [--json]: what a picture, button, calendar file or shape
// skin holds, one name=value a line (or one JSON object). kae-theme convert IN OUT: a picture between PNG and BMP.

#include <cstdio>
#include <cstring>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/files/file_io.h"
#include "core/formats/jpeg.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/formats/vcal.h"
#include "core/formats/vclock.h"
#include "core/formats/vshape.h"
#include "core/files/theme_folder.h"
#include "info_vcal.h"
#include "info_vclock.h"
#include "output.h"

namespace kae::tool {

namespace {

// The first three and Vclock are containers with decoders of their own; the other four go through
// decodePicture as a single image.
enum class Kind { Vbtn, Vcal, Vshape, Btn3, Bmp, Png, Jpeg, Vclock };

// Button files and shape skins carry no signature, so they are known by their
// extension; the codecs are known by their first bytes, a strip by its
// extension as well.
Kind kindOf(const std::string& path, const std::vector<uint8_t>& bytes) {
    // These extensions are tested before any content, so a .vbtn file that begins like a PNG is
    // still taken as a button file.
    if (theme::endsWithIgnoringCase(path, ".vbtn")) return Kind::Vbtn;
    if (theme::endsWithIgnoringCase(path, ".vcal")) return Kind::Vcal;
    if (theme::endsWithIgnoringCase(path, ".vshape")) return Kind::Vshape;
    if (theme::endsWithIgnoringCase(path, ".vclock")) return Kind::Vclock;
    // The size test comes first so that the byte reads stay inside the vector; an empty file falls
    // through to the error below.
    if (bytes.size() >= 8 && bytes[0] == 0x89 && std::memcmp(&bytes[1], "PNG", 3) == 0) return Kind::Png;
    if (bytes.size() >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8) return Kind::Jpeg;
    // The extension matters only once the "BM" bytes are there: a .btn3 file that starts as a JPEG
    // has already been returned as Jpeg.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return theme::endsWithIgnoringCase(path, ".btn3") ? Kind::Btn3 : Kind::Bmp;
    throw FormatError(path + ": not a button file, shape skin, bitmap, PNG or JPEG image");
}

// Decodes a single picture and refuses the containers with a message of their own. runInfo sends
// containers elsewhere beforehand, so those messages come up through runConvert.
Image decodePicture(const std::string& path, const std::vector<uint8_t>& bytes) {
    switch (kindOf(path, bytes)) {
        case Kind::Png: return formats::decodePng(bytes.data(), bytes.size(), path);
        case Kind::Jpeg: return formats::decodeJpeg(bytes.data(), bytes.size(), path);
        case Kind::Btn3:
        case Kind::Bmp: return formats::decodeBmp(bytes.data(), bytes.size(), path);
        case Kind::Vbtn: throw UserError(path + ": a button file holds three pictures; convert takes a single picture");
        case Kind::Vcal: throw UserError(path + ": a calendar file holds more than a picture; convert takes a single picture");
        case Kind::Vclock: throw UserError(path + ": a clock file holds seven pictures; convert takes a single picture");
        // Leaves the switch for the throw below, which also ends the path for any value without a
        // case.
        case Kind::Vshape: break;
    }
    throw UserError(path + ": a shape skin holds nine pictures; convert takes a single picture");
}

std::string sizeText(const Image& image) { return std::to_string(image.width) + "x" + std::to_string(image.height); }

// Adds the fields in the order they are printed. Names count from 1 while the arrays count from 0,
// so fontColors[0] becomes fontcolor1 and states[2] becomes state3.
void buttonFileFields(const formats::ButtonFile& file, Fields& out) {
    const formats::ButtonFileHeader& h = file.header;
    out.add("format", "vbtn");
    out.add("width", h.width);
    out.add("height", h.height);
    for (int i = 0; i < 3; ++i) out.add("fontcolor" + std::to_string(i + 1), h.fontColors[size_t(i)]);
    out.add("shadow", h.shadowColor);
    for (int i = 0; i < 3; ++i) out.add("iconsize" + std::to_string(i + 1), int(h.iconSizes[size_t(i)]));
    out.add("showicon", h.showIcon);
    out.add("textflags", h.textFlags);
    out.add("iconx", h.iconX);
    out.add("icony", h.iconY);
    out.add("textx", h.textX);
    out.add("texty", h.textY);
    out.add("fontsize", h.fontSize);
    out.add("fontstyle", h.fontStyle);
    out.add("fontname", h.fontName);
    for (int i = 0; i < 3; ++i) out.add("state" + std::to_string(i + 1), sizeText(file.states[size_t(i)]));
}

void shapeSkinFields(const formats::ShapeSkin& skin, Fields& out) {
    out.add("format", "vshape");
    // Every format other than Bmp is reported as png, so a new piece format needs a branch here.
    out.add("pieces", skin.pieceFormat == formats::ShapePieceFormat::Bmp ? "bmp" : "png");
    for (size_t i = 0; i < skin.pieces.size(); ++i) out.add("piece" + std::to_string(i + 1), sizeText(skin.pieces[i]));
}

// The printed number is the enumerator's own value, so renumbering PngColorType would change the
// output of info.
int pngColorTypeNumber(PngColorType type) { return int(type); }

}  // namespace

int runInfo(const Args& given) {
    const ParsedArgs parsed(given, {{"--json", false}});
    const Args& args = parsed.operands();
    const bool json = parsed.has("--json");
    if (args.size() != 1) throw UsageError("");
    const std::string& path = args[0];
    std::vector<uint8_t> bytes = formats::readFile(path);
    // The kind is settled once here and picks both the decoder and the fields; a file of no known
    // kind throws before anything is printed.
    Kind kind = kindOf(path, bytes);
    Fields out;
    if (kind == Kind::Vbtn) {
        buttonFileFields(formats::decodeButtonFile(bytes.data(), bytes.size(), path), out);
    } else if (kind == Kind::Vcal) {
        calendarFileFields(formats::decodeCalendarFile(bytes.data(), bytes.size(), path), out);
    } else if (kind == Kind::Vclock) {
        clockFileFields(formats::readVclock(bytes.data(), bytes.size(), path), out);
    } else if (kind == Kind::Vshape) {
        shapeSkinFields(formats::decodeShapeSkin(bytes.data(), bytes.size(), path), out);
    } else {
        // Runs kindOf again on the same path and bytes, so it arrives at the same kind as above.
        Image image = decodePicture(path, bytes);
        switch (kind) {
            case Kind::Btn3:
            case Kind::Bmp: {
                out.add("format", kind == Kind::Btn3 ? "btn3" : "bmp");
                out.add("width", image.width);
                out.add("height", image.height);
                out.add("bits", image.bmpBitDepth);
                // A plain .bmp is split as well, so its output also has the sizes of three states,
                // as if it were a strip.
                auto states = formats::splitButtonStrip(image);
                for (int i = 0; i < 3; ++i) out.add("state" + std::to_string(i + 1), sizeText(states[size_t(i)]));
                break;
            }
            case Kind::Png:
                out.add("format", "png");
                out.add("width", image.width);
                out.add("height", image.height);
                out.add("colortype", pngColorTypeNumber(image.pngColorType));
                break;
            // Only Jpeg is left here: the containers were handled above, and the other picture
            // kinds have their own cases.
            default:
                out.add("format", "jpeg");
                out.add("width", image.width);
                out.add("height", image.height);
                // Eight bits a component: a colour image with 3 components gives 24, a grey one
                // with 1 gives 8.
                out.add("bits", 8 * image.jpegComponents);
                break;
        }
    }
    // The JSON object gets its line end here, while the text form is printed as it comes. The
    // temporary strings live until fputs returns, so the pointers stay valid.
    std::fputs(json ? (out.json() + "\n").c_str() : out.text().c_str(), stdout);
    return 0;
}

int runConvert(const Args& args) {
    const ParsedArgs parsed(args, {{"--bits", true}});
    const std::vector<std::string>& files = parsed.operands();
    // The depth affects only BMP output; a PNG is encoded without it, though a wrong value is
    // still refused. It is compared as text, so "024" does not pass.
    const std::string bits = parsed.value("--bits").value_or("24");
    if (bits != "24" && bits != "32") throw UserError("--bits takes 24 or 32, not '" + bits + "'");
    if (files.size() != 2) throw UsageError("");
    const std::string& out = files[1];
    bool toPng = theme::endsWithIgnoringCase(out, ".png");
    bool toBmp = theme::endsWithIgnoringCase(out, ".bmp");
    // Settled before the input is read, so a wrong output name fails without any reading or
    // decoding. The output format follows this extension and the input format follows kindOf.
    if (!toPng && !toBmp) throw UserError(out + ": the output must end in .png or .bmp");
    std::vector<uint8_t> bytes = formats::readFile(files[0]);
    // The picture is decoded in full before the output is touched, so an input that fails to
    // decode leaves an existing output file as it was.
    Image image = decodePicture(files[0], bytes);
    formats::writeChosenFile(
        out, toPng ? formats::encodePng(image)
                   : formats::encodeBmp(image, bits == "32" ? formats::BmpDepth::Bits32 : formats::BmpDepth::Bits24));
    return 0;
}

}  // namespace kae::tool
