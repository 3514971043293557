// Every reader of outside bytes against damaged copies of a small valid file
// made by our own code: cut at every length, with header fields set to values
// no valid file holds, and with every byte flipped. A damaged file must be
// refused with a FormatError that names the file, or (where a cut file can
// still be whole, such as trailing padding) read exactly as the intact one;
// text readers read anything and give back its bytes. Nothing may crash or
// fail with any other exception.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/formats/ico.h"
#include "core/formats/jpeg.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/formats/vcal.h"
#include "core/theme/calendar.h"
#include "core/formats/vclock.h"
#include "core/formats/vshape.h"
#include "core/graphics/button_pictures.h"
#include "core/graphics/desktop_render.h"
#include "core/graphics/icon_draw.h"
#include "core/graphics/shape_skin.h"
#include "core/text/codepage.h"
#include "core/files/change_journal.h"
#include "core/ini/ini_file.h"
#include "core/ini/registry.h"
#include "core/theme/canvas_geometry.h"
#include "core/theme/menu_file.h"
#include "core/theme/theme_check.h"
#include "core/theme/theme_index.h"
#include "core/theme/theme_query.h"
#include "core/formats/zip_archive.h"
#include "core/theme/theme_pack.h"
#include "support/icon_builder.h"
#include "support/picture_builder.h"
#include "support/shape_skin_builder.h"
#include "support/temp_folder.h"

namespace kae {
namespace {

using Bytes = std::vector<uint8_t>;

// What a damaged file must give.
enum class Outcome {
    // Suits formats whose headers declare how much data follows, so that a cut at whatever length
    // leaves less than was promised.
    Refused,          // a FormatError naming the file
    // The one outcome for which check() compares the result with intact_, so a reader using it
    // needs a digest that shows every difference that matters.
    RefusedOrIntact,  // that, or exactly what the intact file gives
    Reads,            // no error; the reader's own checks hold
    // check() handles this exactly as it handles NoCrash. The readers' own rules stay in force
    // under both, because a std::logic_error they throw is recorded as a failure.
    RefusedOrReads,   // a FormatError naming the file, or a reading whose checks hold
    NoCrash,          // a FormatError naming the file, or any reading
};

// One way to spoil a copy of a valid file. `what` labels the failure message; `apply` changes the
// copy in place and may also change its length, as the registry replacements do.
struct Damage {
    std::string what;
    std::function<void(Bytes&)> apply;
};

// All that the sweep needs to know about one format: a fixture, a way to read it, and what each
// kind of damage may lead to. The three tests are written once against this and run for every
// entry in readerFactories().
struct Reader {
    std::string fileName;  // the name the reader is given, which its errors must name
    // Must read without an exception: SetUp() reads it first and keeps the digest as the measure
    // for the damaged copies.
    Bytes valid;
    // A digest of what the reader made of the bytes. Throws FormatError for a
    // refused file and std::logic_error when a reading breaks a rule.
    std::function<std::string(const Bytes&, const std::string& fileName)> read;
    // Expected for every prefix of `valid`, from zero bytes up to one byte short of the whole.
    Outcome truncated;
    Outcome flippedBytes;
    // May be empty, as for the text readers, in which case the header field test has nothing to
    // loop over and passes.
    std::vector<Damage> headerFields;  // each must be refused
};

// ---- bytes -------------------------------------------------------------

void set16(Bytes& b, size_t at, uint32_t v) {
    // Little-endian, low byte first; bits above the lowest 16 are dropped. at() throws when the
    // fixture is too short for the field, so a wrong offset fails the test instead of writing
    // outside the vector.
    b.at(at) = uint8_t(v);
    b.at(at + 1) = uint8_t(v >> 8);
}
void set32(Bytes& b, size_t at, uint32_t v) {
    // Byte i takes bits 8i to 8i+7, so 1000 (0x3e8) is stored as e8 03 00 00. Negative values come
    // in converted to unsigned: -3 becomes fd ff ff ff.
    for (size_t i = 0; i < 4; ++i) b.at(at + i) = uint8_t(v >> (8 * i));
}
void setBe16(Bytes& b, size_t at, uint32_t v) {
    // Big-endian, as JPEG segments store their lengths and sizes.
    b.at(at) = uint8_t(v >> 8);
    b.at(at + 1) = uint8_t(v);
}
void setBe32(Bytes& b, size_t at, uint32_t v) {
    // Big-endian, as PNG stores its numbers: i = 0 takes the top byte with a shift of 24, i = 3
    // the lowest with a shift of 0.
    for (size_t i = 0; i < 4; ++i) b.at(at + i) = uint8_t(v >> (24 - 8 * i));
}
uint32_t le32(const Bytes& b, size_t at) {
    // Each byte is widened before it is shifted, so a top byte of 0x80 or more does not run into
    // the sign bit of an int.
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}
std::string asString(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes asBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
size_t find(const Bytes& b, const std::string& text, size_t from = 0) {
    // The bytes are searched as a std::string, so zero bytes in the file do not end the search. A
    // `from` past the end finds nothing and ends in the exception below.
    size_t at = asString(b).find(text, from);
    // A logic_error and not a FormatError, since it means that the fixture is wrong, not that a
    // reader refused a file.
    if (at == std::string::npos) throw std::logic_error("fixture holds no \"" + text + "\"");
    return at;
}

Damage damage(std::string what, std::function<void(Bytes&)> apply) { return {std::move(what), std::move(apply)}; }

// ---- digests -----------------------------------------------------------

std::string digest(const Image& image) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over the pixels
    // The channels go in as r, g, b, a, so swapped channels or moved pixels give another hash. The
    // multiplication wraps at 64 bits, which is well defined for unsigned values and part of the
    // hash.
    for (const Rgba& p : image.pixels)
        for (uint8_t c : {p.r, p.g, p.b, p.a}) hash = (hash ^ c) * 1099511628211ull;
    // The size is part of the digest because the hash sees only a run of pixels: 2x3 and 3x2
    // images with equal pixels would otherwise look the same. The semicolon keeps digests apart
    // when readers join several.
    return std::to_string(image.width) + "x" + std::to_string(image.height) + ":" + std::to_string(hash) + ";";
}

// ---- PNG chunks ----------------------------------------------------------

// Offset of the chunk of that type (its length field) in a PNG starting at `from`.
size_t pngChunk(const Bytes& png, const std::string& type, size_t from = 0) { return find(png, type, from + 8) - 4; }

// Sets the chunk's CRC for its present contents, so that only the field itself is wrong.
void fixPngCrc(Bytes& png, size_t chunk) {
    // A chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC. The length
    // counts the data alone.
    uint32_t length = uint32_t(png.at(chunk)) << 24 | uint32_t(png.at(chunk + 1)) << 16 |
                      uint32_t(png.at(chunk + 2)) << 8 | png.at(chunk + 3);
    // The CRC covers type and data but not the length field, hence the start at chunk + 4 and
    // length + 4 bytes. For IHDR with its 13 data bytes that is 17 bytes, and the CRC lies at
    // chunk + 21.
    uint32_t crc = uint32_t(::crc32(0, png.data() + chunk + 4, uInt(length + 4)));
    setBe32(png, chunk + 8 + length, crc);
}

// IHDR fields damaged with a correct CRC; `from` is where the PNG starts.
std::vector<Damage> ihdrDamage(const std::string& where, size_t from) {
    // Builds the damage for one IHDR field. `offset` counts within the chunk's data: width 0,
    // height 4, bit depth 8, colour type 9, compression 10, filter 11, interlace 12. The inner
    // lambda copies what it needs because it runs long after this function has returned.
    auto field = [from](size_t offset, int bytes, uint32_t value) {
        return [=](Bytes& b) {
            // Looked up in the copy at the time of damage. `from` makes the search pass over
            // earlier pictures in files that hold several PNGs.
            size_t ihdr = pngChunk(b, "IHDR", from);
            if (bytes == 4) setBe32(b, ihdr + 8 + offset, value);
            else b.at(ihdr + 8 + offset) = uint8_t(value);
            // Without this a decoder could refuse the chunk for its CRC and never look at the
            // field under test.
            fixPngCrc(b, ihdr);
        };
    };
    // `where` goes in front of each label, so a container file can use this list for several of
    // its pictures and the failure message still tells which one was damaged.
    return {
        damage(where + "signature", [from](Bytes& b) { b.at(from + 1) = 'Q'; }),
        damage(where + "width 0", field(0, 4, 0)),
        damage(where + "height 0", field(4, 4, 0)),
        damage(where + "width 2^31", field(0, 4, 0x80000000u)),
        damage(where + "height 100000", field(4, 4, 100000)),
        damage(where + "bit depth 3", field(8, 1, 3)),
        damage(where + "colour type 5", field(9, 1, 5)),
        damage(where + "compression 1", field(10, 1, 1)),
        damage(where + "filter 1", field(11, 1, 1)),
        damage(where + "interlace 2", field(12, 1, 2)),
        damage(where + "IHDR CRC", [from](Bytes& b) { b.at(pngChunk(b, "IHDR", from) + 8 + 13) ^= 0x55; }),
        damage(where + "IDAT CRC", [from](Bytes& b) {
            // The CRC follows the data, at idat + 8 + length. Only the two low bytes of the length
            // are read, which is enough while the fixture's chunk stays below 65536 bytes: with a
            // length of 60 the byte changed is idat + 68.
            size_t idat = pngChunk(b, "IDAT", from);
            b.at(idat + 8 + (uint32_t(b.at(idat + 2)) << 8 | b.at(idat + 3))) ^= 0x55;
        }),
        damage(where + "IDAT renamed (no pixel data)", [from](Bytes& b) {
            size_t idat = pngChunk(b, "IDAT", from);
            b.at(idat + 4) = 'i';  // an ancillary chunk now; the CRC still fits the old name
            // Computed again over the new name, so that the refusal has to come from the missing
            // pixel data and not from a wrong CRC.
            fixPngCrc(b, idat);
        }),
        damage(where + "IEND missing", [from](Bytes& b) { b.at(pngChunk(b, "IEND", from) + 5) = 'X'; }),
    };
}

// ---- the readers ---------------------------------------------------------

Bytes smallPng() {
    test::PngSpec recipe;
    recipe.width = 5;
    recipe.height = 3;
    // Every channel varies without overflowing a byte: red reaches 160, green 140, and alpha falls
    // from 255 to 219.
    recipe.pixel = [](int x, int y) { return Rgba{uint8_t(x * 40), uint8_t(y * 70), uint8_t(x ^ y), uint8_t(255 - x * 9)}; };
    return test::makePng(recipe);
}

Reader bmpReader() {
    test::BmpSpec recipe;
    recipe.width = 3;
    recipe.height = 2;
    // Eight bits per pixel brings the palette into play. It has four entries and the pixels use 0
    // to 3, so the intact file stays within it, while a flipped pixel byte can point beyond it.
    recipe.bitCount = 8;
    recipe.palette = {0x000000, 0xff0000, 0x00ff00, 0x0000ff};
    recipe.pixelData = test::bmpRows({{0, 1, 2}, {3, 2, 1}});
    // The damages below use the fixed offsets of a BMP header: file size 2, start of pixels 10,
    // header size 14, width 18, height 22, bits per pixel 28, compression 30. The last one asks
    // for the 4-bit run-length form (2) although the file has 8 bits per pixel.
    return {"picture.bmp", test::makeBmp(recipe),
            [](const Bytes& b, const std::string& name) {
                // Receives how many bytes the decoder consumed, which a container needs to find
                // the picture that follows. It becomes part of the digest.
                size_t used = 0;
                Image image = formats::decodeBmp(b.data(), b.size(), name, &used);
                return digest(image) + std::to_string(used);
            },
            Outcome::Refused, Outcome::NoCrash,
            {
                damage("signature", [](Bytes& b) { b[1] = 'N'; }),
                damage("file size beyond the data", [](Bytes& b) { set32(b, 2, uint32_t(b.size() + 1)); }),
                damage("pixels start past the end", [](Bytes& b) { set32(b, 10, 0x10000); }),
                damage("header size 7", [](Bytes& b) { set32(b, 14, 7); }),
                damage("header size past the file", [](Bytes& b) { set32(b, 14, 1000); }),
                damage("width 0", [](Bytes& b) { set32(b, 18, 0); }),
                damage("width -3", [](Bytes& b) { set32(b, 18, uint32_t(-3)); }),
                damage("height 0", [](Bytes& b) { set32(b, 22, 0); }),
                damage("height INT_MIN", [](Bytes& b) { set32(b, 22, 0x80000000u); }),
                damage("20000 x 2 pixels", [](Bytes& b) { set32(b, 18, 20000); }),
                damage("more rows than the data holds", [](Bytes& b) { set32(b, 22, 100); }),
                damage("7 bits per pixel", [](Bytes& b) { set16(b, 28, 7); }),
                damage("compression 9", [](Bytes& b) { set32(b, 30, 9); }),
                damage("RLE4 on 8 bits", [](Bytes& b) { set32(b, 30, 2); }),
            }};
}

Reader pngReader() {
    // The PNG starts at byte 0 and is the whole file, so the shared IHDR damages apply with an
    // empty label and no offset.
    return {"picture.png", smallPng(),
            [](const Bytes& b, const std::string& name) {
                size_t used = 0;
                Image image = formats::decodePng(b.data(), b.size(), name, &used);
                return digest(image) + std::to_string(used);
            },
            Outcome::Refused, Outcome::NoCrash, ihdrDamage("", 0)};
}

Reader jpegReader() {
    test::JpegSpec recipe;
    recipe.width = 16;
    recipe.height = 8;
    recipe.quality = 90;
    // The products stay within a byte for 16 x 8 pixels: at most 240, 210 and 105. JPEG is lossy,
    // but digests are compared only between runs of the same decoder, so the loss does not matter.
    recipe.pixel = [](int x, int y) { return Rgba{uint8_t(x * 16), uint8_t(y * 30), uint8_t(x * y), 255}; };
    // Marker segments before the scan: FF, code, big-endian length.
    auto marker = [](const Bytes& b, uint8_t code) {
        // Starts at 2, behind the start-of-image marker, which has no length. A segment's length
        // includes its own two bytes but not the marker, so a segment at 2 with length 16 leads to
        // the next one at 20.
        for (size_t at = 2; at + 4 <= b.size() && b[at] == 0xff;) {
            // Tested before the stop at 0xda, so that the start of scan can itself be asked for.
            if (b[at + 1] == code) return at;
            // Compressed data follows the scan header, and its bytes can no longer be walked as
            // segments with lengths.
            if (b[at + 1] == 0xda) break;
            at += 2 + (size_t(b[at + 2]) << 8 | b[at + 3]);
        }
        throw std::logic_error("JPEG fixture without marker " + std::to_string(code));
    };
    // `offset` counts from the segment's FF byte. In the frame header (0xc0) 4 is the precision, 5
    // the height, 7 the width, 9 the number of components and 11 the first sampling factor. In
    // 0xdb, 4 names the quantisation table, and in 0xda, 6 names the Huffman tables of the first
    // component.
    auto at = [marker](uint8_t code, size_t offset, uint8_t value) {
        return [=](Bytes& b) { b.at(marker(b, code) + offset) = value; };
    };
    // The frame damages look for 0xc0, so the fixture has to be a baseline JPEG. A progressive one
    // has another frame marker, and marker() would throw.
    return {"picture.jpg", test::makeJpeg(recipe),
            [](const Bytes& b, const std::string& name) { return digest(formats::decodeJpeg(b.data(), b.size(), name)); },
            // A cut that takes no more than the end-of-image marker may leave every row decodable.
            Outcome::RefusedOrIntact, Outcome::NoCrash,
            {
                damage("start-of-image marker", [](Bytes& b) { b[1] = 0x00; }),
                damage("precision 7", at(0xc0, 4, 7)),
                damage("height 0", [=](Bytes& b) { setBe16(b, marker(b, 0xc0) + 5, 0); }),
                damage("width 0", [=](Bytes& b) { setBe16(b, marker(b, 0xc0) + 7, 0); }),
                damage("no components", at(0xc0, 9, 0)),
                damage("sampling factor 0", at(0xc0, 11, 0x00)),
                damage("quantisation table 5", at(0xdb, 4, 0x05)),
                damage("scan uses Huffman tables that do not exist", at(0xda, 6, 0x33)),
                damage("segment longer than the file", [=](Bytes& b) { setBe16(b, marker(b, 0xdb) + 2, 0xffff); }),
            }};
}

Reader buttonFileReader() {
    formats::ButtonFile file;
    formats::ButtonPageFields fields;
    fields.width = 40;
    fields.height = 20;
    fields.hasText = true;
    fields.fontName = "Tahoma";
    file.header = formats::buttonFileHeaderFromPage(fields);
    // The states are 4, 5 and 6 pixels wide, so pictures read in the wrong order or twice give
    // another digest.
    for (int i = 0; i < 3; ++i) file.states[size_t(i)] = test::patternImage(4 + i, 3);
    std::vector<Damage> fieldDamage;
    // The header's fields are the page's own values; the damage that counts lies in the pictures.
    size_t second = formats::kButtonFileHeaderSize + formats::encodePng(file.states[0]).size();
    for (auto [where, from] : {std::pair<std::string, size_t>{"state 1 ", formats::kButtonFileHeaderSize},
                               std::pair<std::string, size_t>{"state 2 ", second}})
        for (Damage& d : ihdrDamage(where, from)) fieldDamage.push_back(std::move(d));
    // The first find() gives the type name of the first picture's IEND; 8 bytes on, past name and
    // CRC, picture 2 begins. pngChunk() from there gives the second IEND chunk, which is 12 bytes
    // long, so + 12 is the start of picture 3 and + 1 the 'P' of its signature. Adding one makes
    // it a 'Q'.
    fieldDamage.push_back(damage("state 3 signature", [](Bytes& b) { b.at(pngChunk(b, "IEND", find(b, "IEND") + 8) + 12 + 1)++; }));
    return {"button.vbtn", formats::encodeButtonFile(file),
            [](const Bytes& b, const std::string& name) {
                formats::ButtonFile read = formats::decodeButtonFile(b.data(), b.size(), name);
                // The header is also turned into page values, since damaged header bytes may pass
                // the decoder and only show their effect there.
                formats::ButtonFileImport imported = formats::importButtonFileHeader(read.header);
                return imported.fontName + std::to_string(imported.width) + digest(read.states[0]) +
                       digest(read.states[1]) + digest(read.states[2]);
            },
            Outcome::Refused, Outcome::NoCrash, std::move(fieldDamage)};
}

Reader calendarFileReader() {
    theme::CalendarSettings settings;
    settings.captionFormat = "dd mmmm yyyy";
    settings.fonts[1].name = "Tahoma";
    formats::CalendarFile file{formats::calendarFileHeaderFromSettings(settings, 105, 2030), test::patternImage(5, 3)};
    // The background is a PNG that begins right behind the header of fixed size.
    std::vector<Damage> fieldDamage = ihdrDamage("background ", formats::kCalendarFileHeaderSize);
    // Byte 0 holds the file's version.
    fieldDamage.push_back(damage("version 3", [](Bytes& b) { b[0] = 3; }));
    fieldDamage.push_back(damage("version 255", [](Bytes& b) { b[0] = 255; }));
    // The number alone is not at fault here: it contradicts the picture that follows, and the
    // reader must notice that the two do not go together.
    fieldDamage.push_back(damage("version 1 with a PNG", [](Bytes& b) { b[0] = 1; }));
    return {"desktop0.calendar_1.vcal", formats::encodeCalendarFile(file),
            [](const Bytes& b, const std::string& name) {
                formats::CalendarFile read = formats::decodeCalendarFile(b.data(), b.size(), name);
                formats::CalendarFileImport in = formats::importCalendarFileHeader(read.header);
                // A damaged length must not make the reader take in bytes from behind the field.
                // This is thrown as a logic_error so that it counts as a failure even where any
                // reading is accepted.
                if (in.settings.captionFormat.size() > 32) throw std::logic_error("caption format beyond its field");
                return in.settings.captionFormat + in.settings.fonts[1].name + std::to_string(in.settings.width) +
                       digest(read.background);
            },
            Outcome::Refused, Outcome::NoCrash, std::move(fieldDamage)};
}

Reader clockFileReader() {
    formats::AnalogClockSettings settings;
    settings.background = test::patternImage(3, 2, true);
    settings.digitsPicture = test::patternImage(14, 1, true);
    // The pictures are switched on as well as supplied, so the reader has to handle the flags
    // together with the data.
    settings.digitalUsesPicture = true;
    settings.topPicture = test::patternImage(2, 2);
    settings.hands[formats::kMinuteHand].picture = test::patternImage(1, 3);
    settings.hands[formats::kMinuteHand].usesPicture = true;
    // A negative tail, so that the field has to survive writing and reading with its sign.
    settings.hands[formats::kHourHand].tail = -5;
    Bytes valid = formats::writeVclock(settings, 0x336699);
    // The top picture is the first PNG in the file; the background, which comes earlier, is stored
    // in another form. The search starts behind the header so that header bytes cannot match. The
    // escape \x89 ends before the 'P' because that is no hexadecimal digit.
    const size_t firstPng = find(valid, "\x89PNG", formats::kClockFileHeaderSize);
    std::vector<Damage> fieldDamage = ihdrDamage("top picture ", firstPng);
    fieldDamage.push_back(damage("version 2", [](Bytes& b) { b[0] = 2; }));
    fieldDamage.push_back(damage("version 255", [](Bytes& b) { b[0] = 255; }));
    // The background begins directly behind the header, so this spoils the first byte of its
    // signature.
    fieldDamage.push_back(damage("background signature", [](Bytes& b) { b[formats::kClockFileHeaderSize] = 'X'; }));
    return {"desktop0.aclock_1.vclock", std::move(valid),
            [](const Bytes& b, const std::string& name) {
                formats::ClockFile read = formats::readVclock(b.data(), b.size(), name);
                const formats::AnalogClockSettings& s = read.settings;
                // The lengths stored in the file must not lead the texts beyond the 64 bytes of
                // their fields.
                if (s.format.size() > 64 || s.font.name.size() > 64) throw std::logic_error("text beyond its field");
                // Code that draws a hand may rely on the flag, so the flag may be set only when
                // there is a picture to draw, whatever the file says.
                for (const formats::HandSettings& hand : s.hands)
                    if (hand.usesPicture && !formats::hasHandPicture(hand.picture))
                        throw std::logic_error("a hand without a picture draws one");
                std::string out = s.format + s.font.name + std::to_string(read.flags) + digest(s.background) +
                                  digest(s.backgroundMask) + digest(s.digitsPicture) + digest(s.topPicture);
                for (const formats::HandSettings& hand : s.hands)
                    out += std::to_string(hand.tail) + "," + std::to_string(hand.centreX) + digest(hand.picture);
                return out;
            },
            Outcome::Refused, Outcome::NoCrash, std::move(fieldDamage)};
}

Reader buttonStripReader() {
    // The third state has a size of its own, 2x2 beside 3x2, so the strip has to keep a size for
    // each picture.
    std::array<Image, 3> states = {test::patternImage(3, 2, true), test::patternImage(3, 2), Image(2, 2, {9, 9, 9, 255})};
    return {"strip.btn3", formats::encodeButtonStripFile(states),
            [](const Bytes& b, const std::string& name) {
                // loadButtonPictures() takes a folder and a file name and not bytes, so each
                // damaged copy is first written to a file. The errors then name the file as they
                // would for a real theme.
                test::ScratchFolder theme;
                test::writeBytes(theme.file(name), b);
                graphics::StatePictures read = graphics::loadButtonPictures(theme.folder(), name, 0x123456);
                return digest(read[0]) + digest(read[1]) + digest(read[2]);
            },
            Outcome::Refused, Outcome::NoCrash,
            {
                damage("signature", [](Bytes& b) { b[0] = 'P'; }),
                damage("file size beyond the data", [](Bytes& b) { set32(b, 2, uint32_t(b.size() + 4)); }),
                damage("width 0", [](Bytes& b) { set32(b, 18, 0); }),
                damage("32 bits per pixel on 24-bit rows", [](Bytes& b) { set16(b, 28, 32); }),
            }};
}

// A shape skin is read and drawn: its nine pieces, then the skin at a size
// that runs every edge and the centre more than once.
Reader shapeSkinReader(test::PieceFile file) {
    std::array<test::SkinPiece, 9> pieces;
    for (size_t i = 0; i < 9; ++i) {
        // A bitmap skin holds nothing but bitmaps. A PNG skin alternates: pieces with an even
        // index use the form asked for, those with an odd index RGBA, so one file covers both
        // kinds of PNG.
        test::PieceFile stored = file == test::PieceFile::Bmp24 ? file : i % 2 ? test::PieceFile::PngRgba : file;
        // Width runs 2, 3, 4 across a row and height 2, 3, 4 down the rows: index 5 is 4 wide and
        // 3 high. No two pieces have the same size, so a mixed-up piece shows in the drawing.
        pieces[i] = {test::patternImage(2 + int(i % 3), 2 + int(i / 3), stored != test::PieceFile::PngRgba), stored};
    }
    // The first byte of the header tells which form the pieces have: 0 for bitmaps, 1 for PNG. Two
    // of the damages below set it to the opposite value.
    Bytes valid = test::makeShapeSkin(file == test::PieceFile::Bmp24 ? 0 : 1, pieces);
    // Offset of a piece, found by adding up the encoded sizes of those before it. The index starts
    // at 0 while the labels count from 1, so "piece 5" is pieceStart(4). The pieces are captured
    // by value because the damages outlive this function.
    auto pieceStart = [pieces](size_t index) {
        size_t at = formats::kShapeSkinHeaderSize;
        for (size_t i = 0; i < index; ++i) at += test::encodePiece(pieces[i]).size();
        return at;
    };
    std::vector<Damage> fieldDamage;
    if (file == test::PieceFile::Bmp24) {
        // For the file size of piece 1 the size of the whole skin is enough: the piece starts
        // behind the skin's header, so fewer bytes than that remain.
        fieldDamage = {
            damage("piece format byte says PNG", [](Bytes& b) { b[0] = 1; }),
            damage("piece 1 signature", [](Bytes& b) { b.at(formats::kShapeSkinHeaderSize + 1) = 'N'; }),
            damage("piece 1 width 0", [](Bytes& b) { set32(b, formats::kShapeSkinHeaderSize + 18, 0); }),
            damage("piece 1 file size beyond the data",
                   [](Bytes& b) { set32(b, formats::kShapeSkinHeaderSize + 2, uint32_t(b.size())); }),
            damage("piece 5 height 100", [=](Bytes& b) { set32(b, pieceStart(4) + 22, 100); }),
        };
    } else {
        fieldDamage = ihdrDamage("piece 1 ", formats::kShapeSkinHeaderSize);
        // Piece 6 has index 5 and is therefore RGBA, while piece 1 has the form that was asked
        // for. The same damages thus meet both kinds of PNG.
        for (Damage& d : ihdrDamage("piece 6 ", pieceStart(5))) fieldDamage.push_back(std::move(d));
        fieldDamage.push_back(damage("piece format byte says bitmap", [](Bytes& b) { b[0] = 0; }));
    }
    return {file == test::PieceFile::Bmp24 ? "bitmaps.vshape" : "skin.vshape", valid,
            [](const Bytes& b, const std::string& name) {
                formats::ShapeSkin skin = formats::decodeShapeSkin(b.data(), b.size(), name);
                // The skin covers 17 x 20 pixels from (1, 2), which leaves at least one row or
                // column of canvas on every side. The whole canvas goes into the digest, so
                // drawing into that margin would change it.
                Image canvas(19, 23, {7, 7, 7, 255});
                graphics::drawShapeSkin(skin, canvas, 1, 2, 17, 20, 0x336699, 0x102030);
                return digest(canvas);
            },
            Outcome::Refused, Outcome::NoCrash, std::move(fieldDamage)};
}

Reader icoReader() {
    test::IconPixels four;
    four.bitCount = 4;
    four.palette = {{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    // The values run from 0 to 3 and so stay within the four palette entries.
    four.pixel = [](int x, int y) { return Rgba{uint8_t((x + y) % 4), 0, 0, 0}; };
    four.keep = [](int x, int y) { return x == y; };
    // One image of each kind an icon file can hold here: 4 bits with a palette and a mask, 32 bits
    // with alpha, and an embedded PNG. Their different sizes let the reader below ask for each of
    // them.
    Bytes file = test::makeIco({test::icoImage(test::makeIconImage(four), 16, 16, 4),
                                test::icoImage(test::solidIconImage(24, 24, 32, {200, 100, 50, 128}), 24, 24, 32),
                                test::icoImage(test::pngIconImage(32, 32, {10, 20, 30, 200}), 32, 32, 32)});
    // The directory has a 6-byte header and 16-byte entries, with the offset of the image in the
    // last four bytes of an entry. For entry 2 that field is at 6 + 32 + 12 = 50.
    auto image = [](size_t entry) { return [entry](const Bytes& b) { return size_t(le32(b, 6 + 16 * entry + 12)); }; };
    auto first = image(0);
    return {"icons.ico", file,
            [](const Bytes& b, const std::string& name) {
                std::string result;
                // The three sizes match the three images, so each of them gets decoded and drawn.
                for (int size : {16, 24, 32}) {
                    Image canvas(size, size, {7, 7, 7, 255});
                    graphics::IconDrawResult drawn = graphics::drawIcoIcon(b, name, size, canvas, 0, 0);
                    // The drawing code reports a bad icon through its result. Turned into a
                    // FormatError, the reason goes through the same check as other refusals and
                    // must name the file.
                    if (!drawn.drawn) throw FormatError(drawn.reason);
                    // The number of the entry used is part of the digest. If a cut file loses its
                    // best image and another is drawn instead, that does not pass as intact.
                    result += std::to_string(*drawn.entry) + digest(canvas);
                }
                return result;
            },
            Outcome::RefusedOrIntact, Outcome::NoCrash,
            {
                damage("no images", [](Bytes& b) { set16(b, 4, 0); }),
                damage("more images than the directory holds", [](Bytes& b) { set16(b, 4, 0x7fff); }),
                damage("image past the end", [](Bytes& b) { set32(b, 6 + 12, uint32_t(b.size())); }),
                damage("image header size 7", [=](Bytes& b) { set32(b, first(b), 7); }),
                damage("image width 0", [=](Bytes& b) { set32(b, first(b) + 4, 0); }),
                damage("image with 7 bits per pixel", [=](Bytes& b) { set16(b, first(b) + 14, 7); }),
                damage("image compressed", [=](Bytes& b) { set32(b, first(b) + 16, 1); }),
                damage("image taller than the file holds", [=](Bytes& b) { set32(b, image(1)(b) + 8, 24 * 2 * 8); }),
                damage("PNG image signature", [=](Bytes& b) { b.at(image(2)(b) + 1) = 'Q'; }),
            }};
}

// A module's icons as the icon dialog shows them: every group at two sizes.
std::string readModule(const Bytes& b, const std::string& name) {
    formats::ModuleIcons icons = formats::readModuleIcons(b, name);
    // A module that reads but lists no groups would give an empty digest. Counting it as refused
    // keeps a cut that loses the resources from being reported as a wrong reading.
    if (icons.groups.empty()) throw FormatError(name + ": no group icons");
    std::string result;
    for (size_t group = 0; group < icons.groups.size(); ++group) {
        for (int size : {16, 24}) {
            Image canvas(size, size, {7, 7, 7, 255});
            // Groups are addressed by their position in the list that readModuleIcons() returned,
            // so both functions have to agree on the order.
            graphics::IconDrawResult drawn = graphics::drawModuleIcon(b, name, uint16_t(group), size, canvas, 0, 0);
            if (!drawn.drawn) throw FormatError(drawn.reason);
            // With the name in the digest, a group that draws correctly but is listed under a
            // wrong name still counts as a difference.
            result += icons.groups[group].name.display() + digest(canvas);
        }
    }
    return result;
}

test::ModuleRecipe moduleRecipe() {
    test::ModuleRecipe recipe;
    // One group has a name and the other a number, because modules store these two kinds of
    // resource identifier differently.
    recipe.addSolidGroup(test::named("APP"), 1, {16, 24}, {10, 20, 30, 255});
    recipe.addSolidGroup(test::numbered(7), 5, {16}, {90, 80, 70, 128});
    return recipe;
}

Reader peReader() {
    // The module header is at 0x40; its 4-byte signature and the 20-byte file header come before
    // the optional header, which puts that at 0x58.
    const size_t optional = 0x40 + 24;
    // The damages use the PE layout: the offset of the module header is at 0x3c, the number of
    // sections 6 bytes into that header, and the number of entries with numeric identifiers 14
    // bytes into the resource root.
    return {"module.dll", test::makePe(moduleRecipe(), false), readModule,
            // The resource section is padded to 512 bytes; cutting padding loses nothing.
            Outcome::RefusedOrIntact, Outcome::NoCrash,
            {
                damage("MZ signature", [](Bytes& b) { b[0] = 'Z'; }),
                damage("module header past the end", [](Bytes& b) { set32(b, 0x3c, 0xfffff0); }),
                damage("PE signature", [](Bytes& b) { b[0x41] = 'X'; }),
                damage("unknown optional header", [=](Bytes& b) { set16(b, optional, 0x107); }),
                damage("section table past the end", [](Bytes& b) { set16(b, 0x40 + 6, 0xffff); }),
                damage("resource root with more entries than fit",
                       [](Bytes& b) { set16(b, test::kPeResourceOffset + 14, 0xffff); }),
            }};
}

Reader neReader() {
    // In an NE module the offset of the resource table is at 0x24 of the module header. The table
    // begins with the alignment shift, followed by the first type's identifier and, at + 4, the
    // number of its resources.
    return {"library.icl", test::makeNe(moduleRecipe(), 4), readModule,
            // Resources end on an alignment unit; cutting its padding loses nothing.
            Outcome::RefusedOrIntact, Outcome::NoCrash,
            {
                damage("NE signature", [](Bytes& b) { b[0x41] = 'X'; }),
                damage("resource table past the end", [](Bytes& b) { set16(b, 0x40 + 0x24, 0xfff0); }),
                damage("alignment shift 99", [](Bytes& b) { set16(b, test::kNeResourceTable, 99); }),
                damage("type with more resources than fit", [](Bytes& b) { set16(b, test::kNeResourceTable + 4, 0xffff); }),
            }};
}

// The INI store reads anything; it lists and reads every key and, untouched,
// gives back the very bytes it read.
Reader iniReader(std::string fileName, std::string text) {
    return {std::move(fileName), asBytes(text),
            [](const Bytes& b, const std::string& name) {
                // Nothing here may throw: under Outcome::Reads even a FormatError is a failure.
                ini::IniFile file = ini::IniFile::fromBytes(name, asString(b));
                std::string result;
                for (const std::string& section : file.sections()) {
                    result += "[" + section + "]";
                    // Each value is read as text and as an integer, so the number parser meets
                    // every damaged text as well. The -1 is the fallback it is given.
                    for (const std::string& key : file.keys(section))
                        result += key + "=" + file.readString(section, key) + std::to_string(file.readInteger(section, key, -1));
                }
                // A user's file must not change just because it was opened, so even broken lines
                // and odd line ends have to be kept as they were.
                if (file.bytes() != asString(b)) throw std::logic_error("an untouched file does not give back its bytes");
                return result;
            },
            Outcome::Reads, Outcome::Reads, {}};
}

std::string utf16le(const std::string& ascii) {
    // The byte order mark of little-endian UTF-16, then every character with a zero byte behind
    // it: "ab" becomes ff fe 61 00 62 00. This is right for ASCII input only.
    std::string out = "\xff\xfe";
    for (char c : ascii) out += {c, '\0'};
    return out;
}

// The registry store refuses a damaged file; what it reads it writes back in
// a form that reads back the same. The file is REGEDIT4, or Version 5.00 in
// UTF-16LE when `utf16`, made by our own writer from the format's first line.
Reader registryReader(bool utf16) {
    // Turns a search text into the form the file uses. The byte order mark is cut off because it
    // stands only at the start of the file and would keep a text in the middle from being found.
    auto text = [utf16](const std::string& ascii) { return utf16 ? utf16le(ascii).substr(2) : ascii; };
    ini::Registry registry = ini::Registry::fromBytes(
        "settings.reg", utf16 ? utf16le("Windows Registry Editor Version 5.00\r\n\r\n") : std::string());
    // The quotes and the final backslash have to be escaped in the file; a final backslash left as
    // it is would swallow the closing quote.
    registry.writeString("defaultpath", "/home/me/themes/blue \"x\"\\");
    registry.writeInteger("click delay", 500);
    registry.writeBool("run autostart", true);
    registry.writeString("Ctrl+Alt+E", "editor", "HotKeys");
    auto replace = [text](std::string ascii, std::string withAscii) {
        // Both texts are converted once, here, and moved into the damage. Only the first
        // occurrence is replaced, and the two may differ in length, so the bytes are rebuilt from
        // a string.
        return [what = text(ascii), with = text(withAscii)](Bytes& b) {
            size_t at = find(b, what);
            std::string s = asString(b);
            b = asBytes(s.replace(at, what.size(), with));
        };
    };
    return {"settings.reg", asBytes(registry.bytes()),
            [](const Bytes& b, const std::string& name) {
                ini::Registry read = ini::Registry::fromBytes(name, asString(b));
                std::string result;
                // The empty name stands for the main key. The fixture writes to these two keys, so
                // its values are read back from both.
                for (const char* subkey : {"", "HotKeys"})
                    for (const std::string& value : read.valueNames(subkey))
                        result += value + "=" + read.readString(value, "", subkey) + ";";
                const std::string written = read.bytes();
                // Reading alone must not reformat the file. A damaged copy that is accepted has to
                // come back byte for byte too.
                if (written != asString(b)) throw std::logic_error("an untouched registry does not give back its bytes");
                if (ini::Registry::fromBytes(name, written).bytes() != written)
                    throw std::logic_error("the written registry does not read back the same");
                return result;
            },
            Outcome::RefusedOrReads, Outcome::RefusedOrReads,
            {
                damage("another signature", replace(utf16 ? "Version 5.00" : "REGEDIT4", utf16 ? "Version 5.01" : "REGEDIT5")),
                damage("key without its ']'", replace("Varnisk]", "Varnisk")),
                damage("dword that is not hexadecimal", replace("dword:", "dword:x")),
                damage("text without its closing quote", replace("\"editor\"", "\"editor")),
                damage("value of unknown type", replace("dword:", "qword:")),
            }};
}

// The menu reader reads anything; rows as read save as nothing, and an
// edited row saves into bytes that read back as the grid shows them.
// The theme check on a damaged desktop file beside a damaged button file:
// it reports, it never stops, and it names only files of the theme.
Reader themeCheckReader() {
    return {"desktop0.ini",
            asBytes("[desktop0]\r\ntype=0\r\nwallpaper=sky.jpg\r\n[button_1]\r\ntype=1\r\npicture=b.vbtn\r\n"
                    "icon=lib.icl,2\r\nx=10\r\n[picture_1]\r\ntype=3\r\npicture=Sky.JPG\r\n"),
            [](const Bytes& b, const std::string& name) {
                test::TempFolder theme;
                // The same bytes serve as desktop file, button file and wallpaper. The button file
                // is therefore no valid one even in the intact run, and the check has to cope with
                // that too.
                theme.write(name, asString(b));
                theme.write("b.vbtn", asString(b));  // the same damage as a button file
                theme.write("sky.jpg", asString(b));
                std::string result;
                for (const theme::Finding& f : theme::checkTheme(theme.folder(), {theme.folder(), "", "", "", ""})) {
                    // The desktop file is the one that refers to the others, so a problem with a
                    // picture has to be reported at the line that names it.
                    if (f.file != name) throw std::logic_error("a finding names another file: " + f.file);
                    result += f.section + "|" + f.key + "|" + f.message + ";";
                }
                return result;
            },
            Outcome::Reads, Outcome::Reads, {}};
}

// The filter's index of a desktop file and its queries: any bytes read,
// and every key found lies within the file.
Reader themeQueryReader() {
    return {"desktop0.ini",
            asBytes("[desktop0]\r\ntype=0\r\nwallpaper=Sky.JPG\r\n[button_1]\r\ntype=1\r\ntext=\"Home\"\r\n"
                    "icon=lib.icl,2\r\ncommand=%c:\\x.exe%\r\n[picture_1]\r\ntype=3\r\npicture=.\\sky.jpg\r\n"),
            [](const Bytes& b, const std::string& name) {
                theme::ThemeIndex index;
                index.themePath = "/theme/";
                // The index holds this one file, so each row found belongs to files.front() and
                // its file need not be looked up.
                index.files.push_back(theme::indexFileBytes(name, asString(b), index.themePath));
                const theme::IndexedFile& file = index.files.front();
                std::string result;
                // The expressions take different ways through the query code: the kind of a
                // section, the use of a file, a text in whatever key, and the value of a given
                // key.
                for (const char* expression : {"kind:button", "uses:sky.jpg", "*:e", "command:c:/x"})
                    for (const theme::QueryRow& row : theme::runQuery(theme::parseQuery(expression), index, 1252)) {
                        // at() turns a section number out of range into an exception that check()
                        // records, where [] would read outside the vector.
                        const theme::IndexedSection& section = file.sections.at(row.section);
                        result += std::string(file.sectionName(section));
                        // A negative key marks a row that stands for the section as a whole, so
                        // there is no key to look up.
                        if (row.key < 0) continue;
                        // This bound is tested apart from the at() below, because a key number too
                        // large for its section may still hit a key of the next section in the
                        // shared list.
                        if (uint32_t(row.key) >= section.keyCount) throw std::logic_error("a key beyond its section");
                        // The keys of all sections lie in one list, and row.key counts within the
                        // section: with firstKey 3, key 1 is keys[4].
                        const theme::IndexedKey& key = file.keys.at(section.firstKey + uint32_t(row.key));
                        result += "|" + std::string(file.keyName(key)) + "=" + std::string(file.value(key)) + ";";
                    }
                return result;
            },
            Outcome::Reads, Outcome::Reads, {}};
}

// A theme archive made by our own writer: a damaged copy is refused, or reads
// to files whose names stay inside the theme folder.
Reader themeArchiveReader() {
    const std::string archive = formats::encodeZip(
        {{"blue/desktop0.ini", "[desktop0]\r\ntype=0\r\nwallpaper=pics\\a.png\r\n"}, {"blue/pics/a.png", "png"}});
    // Both texts must have the same length. A zip file stores name lengths and offsets, and those
    // stay correct only if nothing moves, so that the name itself is the only thing wrong.
    auto rename = [](std::string from, std::string to) {
        return [from, to](Bytes& b) {
            std::string s = asString(b);
            // Every occurrence is replaced, because a zip file holds each name twice: before the
            // entry's data and in the central directory. Changing one of them would test a
            // mismatch of the two instead.
            for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, to.size(), to);
            b = asBytes(s);
        };
    };
    return {"blue.zip", asBytes(archive),
            [](const Bytes& b, const std::string& name) {
                theme::UnpackedTheme read = theme::readThemeArchive(b.data(), b.size(), name);
                std::string result = read.folder + ":";
                for (const theme::UnpackedFile& file : read.files) {
                    // With a slash added at both ends, one search finds a ".." part wherever it
                    // stands: "../x" becomes "/../x/" and "a/.." becomes "/a/../". A name such as
                    // "a..b" is not affected.
                    if (file.path.empty() || file.path.front() == '/' || ("/" + file.path + "/").find("/../") != std::string::npos)
                        throw std::logic_error("a file lies outside the theme folder: " + file.path);
                    result += file.path + "=" + file.bytes + ";";
                }
                return result;
            },
            Outcome::Refused, Outcome::RefusedOrReads,
            {
                damage("an entry with a '..' part", rename("blue/pics/a.png", "blue/../s/a.png")),
                damage("an entry with a full path", rename("blue/pics/a.png", "/lue/pics/a.png")),
                damage("entries differing only in case", rename("blue/pics/a.png", "Blue/pics/a.png")),
                damage("no end of the central directory", rename("PK\x05\x06", "PK\x05\x07")),
            }};
}

// A desktop file placed on the canvas: every object has a rectangle of at
// least one pixel that a click on its corner finds, and a move writes texts
// that put it where the canvas shows it.
Reader canvasReader() {
    return {"desktop0.ini",
            asBytes("[desktop0]\r\ntype=0\r\ngrid=4\r\n[button_1]\r\ntype=1\r\nx=5\r\ny=-6\r\n"
                    "[shape_1]\r\ntype=16\r\nalign=16\r\nileft=3\r\n[list_1]\r\ntype=26\r\nxf=9\r\n"
                    "[taskbar]\r\ntype=11\r\nalign=11001\r\n"),
            [](const Bytes& b, const std::string& name) {
                ini::IniFile file = ini::IniFile::fromBytes(name, asString(b));
                theme::CanvasSize size = theme::containerSize(file, "desktop0", theme::kDefaultScreen);
                std::vector<theme::PlacedObject> objects = theme::placeObjects(file, size, true, {});
                std::string result;
                for (size_t i = 0; i < objects.size(); ++i) {
                    const theme::PlacedObject& o = objects[i];
                    if (o.rect.width < 1 || o.rect.height < 1) throw std::logic_error("an empty rectangle");
                    std::optional<size_t> hit = theme::objectAt(objects, o.rect.left, o.rect.top);
                    // Objects may overlap, so the click may find another object than this one, but
                    // only one earlier in the list. A later index would mean that this object was
                    // passed over at its own corner.
                    if (!hit || *hit > i) throw std::logic_error("a click on a corner misses");
                    // moveEdit() gives the edit and editedRect() the rectangle that results from
                    // it, so the two are tested together as the canvas uses them.
                    theme::CanvasRect moved = theme::editedRect(o, theme::moveEdit(o, 3, 3, 4, true));
                    if (moved.width != o.rect.width) throw std::logic_error("a move changes the size");
                    result += o.geometry.section + ":" + std::to_string(moved.left) + "," + std::to_string(moved.top) + ";";
                }
                return result;
            },
            Outcome::Reads, Outcome::Reads, {}};
}

// The digital clock's background as the canvas reads it from a theme folder:
// an empty file is no picture.
Reader clockBackgroundReader() {
    Image picture(3, 2, Rgba{10, 20, 30, 255});
    // One pixel differs from the rest, so the digest depends on where pixels land and not only on
    // the colour.
    picture.at(2, 1) = Rgba{200, 100, 50, 255};
    return {"t_clock1.bmp", formats::encodeBmp(picture, formats::BmpDepth::Bits24),
            [](const Bytes& b, const std::string& name) -> std::string {
                // One folder serves all calls, and the file in it is overwritten each time. This
                // avoids making a folder for each of the many damaged copies.
                static const test::TempFolder theme;
                theme.write(name, asString(b));
                std::optional<Image> read = graphics::readClockBackground(theme.folder());
                // "No picture" is allowed for the empty file alone. For others it would hide
                // damage that has to be reported as an error.
                if (!read && !b.empty()) throw std::logic_error("a file with bytes read as no picture");
                return read ? digest(*read) : "none";
            },
            Outcome::RefusedOrReads, Outcome::NoCrash, {}};
}

Reader menuReader() {
    return {"tools.mnu",
            asBytes("[menu]\r\nEditor=edit %a b%$icon$e.ico\nPlain\r\n[menusettings]\r\nfont=Arial\r\n"
                    "[Sub]=\r\n\xe4=\xfc"),
            [](const Bytes& b, const std::string&) {
                theme::MenuFile file = theme::parseMenuFile(asString(b));
                std::vector<theme::MenuRow> rows = theme::menuRows(file);
                // Saving compares two lists of rows. Given the same list twice there is nothing to
                // save, and the result has to be empty.
                if (theme::menuFileBytes(file, rows, rows)) throw std::logic_error("rows as read change the file");
                std::string result;
                for (const theme::MenuRow& row : rows) result += row.item.icon + "|" + row.item.caption + "|" + row.item.command + ";";
                // Copied before the edit, because menuFileBytes() needs the rows as loaded to tell
                // what was changed.
                std::vector<theme::MenuRow> loaded = rows;
                // The command contains quotes, which the writer has to store so that the parser
                // gives them back.
                rows.back().item = {"i.ico", "Edited", "run \"x\""};
                std::optional<std::string> saved = theme::menuFileBytes(file, loaded, rows);
                if (!saved) throw std::logic_error("an edited row saves nothing");
                std::vector<theme::MenuRow> back = theme::menuRows(theme::parseMenuFile(*saved));
                // The count is compared first: an edit must neither add nor lose rows, however
                // damaged the text around it is.
                if (back.size() != rows.size() || back.back().item != rows.back().item)
                    throw std::logic_error("the edited row does not read back");
                return result;
            },
            Outcome::Reads, Outcome::Reads, {}};
}

// The step file of a journal folder, which a theme may bring along: any bytes
// read, and every kept file they name is a plain number of the folder.
Reader journalReader() {
    return {"step",
            asBytes("kae-journal 1\tmove of button_1 to desktop1.ini\n1\tP\tdesktop1.ini\n2\tA\tsub%09x.vbtn\n"),
            [](const Bytes& b, const std::string&) {
                std::optional<ini::JournalIndex> index = ini::parseJournalStep(asString(b));
                // A step file that cannot be understood gives no index and is no error, so this is
                // an accepted reading.
                if (!index) return std::string("none");
                std::string result = index->description;
                for (const ini::JournalEntry& e : index->entries) {
                    // Digits alone cannot form a path, so a step file from elsewhere cannot point
                    // outside the journal folder.
                    if (e.kept.find_first_not_of("0123456789") != std::string::npos)
                        throw std::logic_error("a kept file that is not a number: " + e.kept);
                    result += ";" + e.kept + (e.existed ? "P" : "A") + e.name;
                }
                return result;
            },
            Outcome::Reads, Outcome::Reads, {}};
}

// The code-page decoder reads any bytes as valid UTF-8 that encodes back to them.
bool isValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        auto b = uint8_t(s[i]);
        // The first byte tells the length of the character. Continuation bytes (80 to bf), the
        // overlong starts c0 and c1, and everything above f4 give 0 and are rejected.
        size_t n = b < 0x80 ? 1 : (b >= 0xc2 && b <= 0xdf) ? 2 : (b >= 0xe0 && b <= 0xef) ? 3 : (b >= 0xf0 && b <= 0xf4) ? 4 : 0;
        // A character cut off at the end is rejected before its missing bytes are read. The
        // subtraction cannot wrap because i is below s.size() here.
        if (n == 0 || s.size() - i < n) return false;
        // The bytes that follow must have the form 10xxxxxx. For e2 82 ac, n is 3, and 82 and ac
        // both pass.
        for (size_t k = 1; k < n; ++k)
            if ((uint8_t(s[i + k]) & 0xc0) != 0x80) return false;
        i += n;
    }
    return true;
}

Reader codePageReader(int codePage, const std::string& utf8) {
    // The fixture is encoded from UTF-8 by our own encoder, so it holds only characters that the
    // code page has; broken sequences come from the sweep, for instance when a cut splits a
    // double-byte character.
    return {"cp" + std::to_string(codePage), asBytes(i18n::encodeCodePage(utf8, codePage)),
            [codePage](const Bytes& b, const std::string&) {
                std::string text = i18n::decodeCodePage(asString(b), codePage);
                if (!isValidUtf8(text)) throw std::logic_error("the decoded text is not UTF-8");
                // Bytes with no meaning in the code page must still be told apart in the decoded
                // text, or saving a file would change bytes that nobody edited.
                if (i18n::encodeCodePage(text, codePage) != asString(b))
                    throw std::logic_error("the decoded text does not encode back to its bytes");
                return text;
            },
            Outcome::Reads, Outcome::Reads, {}};
}

// Readers by name; each fixture is made on first use, not while tests register.
const std::vector<std::pair<std::string, std::function<Reader()>>>& readerFactories() {
    // The names become test names, so they must be unique and consist of letters, digits and
    // underscores. A new format joins all three tests by getting a line here.
    static const std::vector<std::pair<std::string, std::function<Reader()>>> factories = {
        {"bmp", bmpReader},
        {"png", pngReader},
        {"jpeg", jpegReader},
        {"vbtn", buttonFileReader},
        {"vcal", calendarFileReader},
        {"vclock", clockFileReader},
        {"btn3", buttonStripReader},
        {"vshape", [] { return shapeSkinReader(test::PieceFile::PngRgb); }},
        {"vshape_bmp", [] { return shapeSkinReader(test::PieceFile::Bmp24); }},
        {"ico", icoReader},
        {"pe", peReader},
        {"ne", neReader},
        {"ini", [] {
             // The text collects what hand-written files contain: a comment, quotes, a hexadecimal
             // number, blanks around a key, a line without an equals sign, a section name repeated
             // in other case, and no line end at the end.
             return iniReader("desktop0.ini",
                              "; made by hand\r\n[desktop0]\r\ntype=0\r\nwallpaper=\"wall paper.jpg\"\r\n\r\n"
                              "[button_1]\r\ntype=1\r\nx=0x10\r\n  y = -7 \r\ncommand=%c:\\tools\\a.exe% -x\r\n"
                              "no equals sign\r\n[Button_1]\r\nx=3");
         }},
        {"ini_utf8", [] { return iniReader("utf8.ini", "\xef\xbb\xbf[labels]\nlabel1=Schlie\xc3\x9f" "en\n"); }},
        {"ini_utf16", [] { return iniReader("utf16.ini", utf16le("[messages]\r\nmess2=Yes?\r\n")); }},
        {"registry", [] { return registryReader(false); }},
        {"registry_utf16", [] { return registryReader(true); }},
        {"menu", menuReader},
        {"journal", journalReader},
        {"theme_check", themeCheckReader},
        {"theme_query", themeQueryReader},
        {"theme_archive", themeArchiveReader},
        {"canvas", canvasReader},
        {"clock_background", clockBackgroundReader},
        {"cp932", [] { return codePageReader(932, "\xe3\x83\x86\xe3\x83\xbc\xe3\x83\x9e A\xef\xbd\xb1"); }},
        {"cp936", [] { return codePageReader(936, "\xe4\xb8\xbb\xe9\xa2\x98 1"); }},
        {"cp949", [] { return codePageReader(949, "\xed\x85\x8c\xeb\xa7\x88 x"); }},
        {"cp950", [] { return codePageReader(950, "\xe4\xb8\xbb\xe9\xa1\x8c y"); }},
        {"cp1251", [] { return codePageReader(1251, "\xd0\xa2\xd0\xb5\xd0\xbc\xd0\xb0"); }},
        {"cp65001", [] { return codePageReader(65001, "Th\xc3\xa8me \xe2\x82\xac \xf0\x9f\x8e\xa8"); }},
    };
    return factories;
}

const Reader& readerNamed(const std::string& name) {
    // Each fixture is made once and kept, as every test asks for it many times. References into a
    // std::map stay valid when more entries are added, so callers may hold on to the result.
    static std::map<std::string, Reader> made;
    auto found = made.find(name);
    if (found != made.end()) return found->second;
    for (const auto& [factoryName, factory] : readerFactories())
        if (factoryName == name) return made.emplace(name, factory()).first->second;
    throw std::logic_error("no reader " + name);
}

// ---- the sweep -----------------------------------------------------------

class BadInputSweep : public ::testing::TestWithParam<std::string> {
protected:
    const Reader& reader() const { return readerNamed(GetParam()); }

    // Reads `bytes` and records in failures_ how the outcome breaks `expected`.
    void check(const Bytes& bytes, Outcome expected, const std::string& damageName) {
        const Reader& r = reader();
        // Failures are collected rather than reported at once, because a single fault in a reader
        // can spoil thousands of damaged copies.
        auto fail = [&](const std::string& why) { failures_.push_back(damageName + ": " + why); };
        std::string result;
        try {
            result = r.read(bytes, r.fileName);
        } catch (const FormatError& e) {
            // A refusal is acceptable for every outcome but Reads, provided that its message
            // contains the file name the reader was given.
            if (expected == Outcome::Reads) fail(std::string("refused: ") + e.what());
            else if (std::string(e.what()).find(r.fileName) == std::string::npos)
                fail(std::string("the error does not name the file: ") + e.what());
            return;
        } catch (const std::exception& e) {
            // This also catches the std::logic_error of a reader's own rule, as well as range and
            // memory errors from the library.
            fail(std::string("failed with something other than a FormatError: ") + e.what());
            return;
        }
        if (expected == Outcome::Refused) fail("read without an error");
        // Equal digests mean that the cut took away only bytes that carry nothing, such as
        // padding.
        if (expected == Outcome::RefusedOrIntact && result != intact_) fail("read as something other than the intact file");
    }

    void SetUp() override {
        // A fatal failure here makes the framework skip the test body, so damaged copies are not
        // judged against a digest that was never made.
        ASSERT_NO_THROW(intact_ = reader().read(reader().valid, reader().fileName)) << "the intact file must read";
    }

    void TearDown() override {
        std::string shown;
        // At most 12 failures are listed; the message gives the full count.
        for (size_t i = 0; i < failures_.size() && i < 12; ++i) shown += "\n  " + failures_[i];
        EXPECT_TRUE(failures_.empty()) << reader().fileName << " (" << reader().valid.size() << " bytes): "
                                       << failures_.size() << " damaged copies went wrong:" << shown;
    }

    // Digest of the undamaged file, set in SetUp() before a test body runs.
    std::string intact_;
    std::vector<std::string> failures_;
};

TEST_P(BadInputSweep, CutAtEveryLength) {
    const Bytes& valid = reader().valid;
    // Starts with the empty file and stops one byte short of the full length, since SetUp() has
    // already read the whole file.
    for (size_t length = 0; length < valid.size(); ++length)
        check(Bytes(valid.begin(), valid.begin() + long(length)), reader().truncated, "cut to " + std::to_string(length));
}

TEST_P(BadInputSweep, HeaderFieldsNoValidFileHolds) {
    for (const Damage& d : reader().headerFields) {
        // Each damage starts from a fresh copy, so the fields are tested one at a time.
        Bytes bytes = reader().valid;
        d.apply(bytes);
        // Guards the fixture: if the field already held the "damaged" value, the reader would
        // rightly accept the file and be blamed for it.
        ASSERT_NE(bytes, reader().valid) << d.what << " changes nothing";
        check(bytes, Outcome::Refused, d.what);
    }
}

TEST_P(BadInputSweep, EveryByteFlipped) {
    const Bytes& valid = reader().valid;
    for (size_t at = 0; at < valid.size(); ++at) {
        // 0xff inverts the whole byte, 0x01 changes a number by one, and 0x80 changes the top bit,
        // which can turn a value negative or very large. A file of 200 bytes is read 600 times,
        // which is why the fixtures are small.
        for (uint8_t mask : {uint8_t(0xff), uint8_t(0x01), uint8_t(0x80)}) {
            Bytes bytes = valid;
            bytes[at] ^= mask;
            check(bytes, reader().flippedBytes, "byte " + std::to_string(at) + " ^ " + std::to_string(mask));
        }
    }
}

std::vector<std::string> readerNames() {
    std::vector<std::string> names;
    // Only the names are taken. Calling the factories here would build all fixtures while the
    // tests are being registered, where an exception could not be reported as a test failure.
    for (const auto& [name, factory] : readerFactories()) names.push_back(name);
    return names;
}

// Each of the three tests runs once per reader, with the reader's name as the last part of the
// test name, so a single format can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Readers, BadInputSweep, ::testing::ValuesIn(readerNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace kae
