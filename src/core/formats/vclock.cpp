/*
 * Reads and writes analog clock files: a 256-byte header followed by pictures without an index, so
 * each picture is found only by decoding the one before it. Writing fills every picture slot,
 * using a tiny empty picture where the settings hold none. Reading decodes the pictures before the
 * header fields, because a flag saying that a hand or the digits use a picture counts only if the
 * decoded picture is large enough. Version 0 files supply just the three bitmaps, and the settings
 * they lack are given fallback values.
 */
#include "core/formats/vclock.h"
#include "core/formats/little_endian.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/formats/bmp.h"
#include "core/files/file_io.h"
#include "core/formats/png.h"
#include "core/image/empty_picture.h"

namespace kae::formats {

namespace {

// Per hand (hour, minute, second) where its fields lie.
constexpr size_t kShowOffset[kClockHands] = {3, 2, 1};
constexpr size_t kWidthOffset[kClockHands] = {10, 12, 14};
constexpr size_t kColourOffset[kClockHands] = {16, 20, 24};
constexpr size_t kLengthOffset[kClockHands] = {28, 32, 36};
constexpr size_t kTailOffset[kClockHands] = {40, 42, 44};
// The hour hand's centre lies apart from the other two. It is the one centre taken from version 0
// files, where it serves all three hands.
constexpr size_t kCentreOffset[kClockHands] = {50, 194, 198};  // x, then y 2 bytes on
constexpr uint8_t kHandPictureFlag[kClockHands] = {kClockHourUsesPicture, kClockMinuteUsesPicture,
                                                   kClockSecondUsesPicture};
constexpr const char* kHandName[kClockHands] = {"hour", "minute", "second"};

constexpr size_t kShowDigitalOffset = 4;
constexpr size_t kDigitalXOffset = 46, kDigitalYOffset = 48;
constexpr size_t kFontColourOffset = 56, kFontSizeOffset = 60, kFontStyleOffset = 62;
// The format's length byte and text must fit into 63 to 127, or putShortString would run into the
// font name at 128.
constexpr size_t kFormatOffset = 63, kFontNameOffset = 128;
constexpr size_t kTopXOffset = 202, kTopYOffset = 204;
constexpr size_t kFlagsOffset = 206;

// A number the field can hold, or a UserError naming the field.
uint16_t unsigned16(int value, const std::string& field) { return unsigned16Field(value, "clock", field); }

// The NUL is added before the cut and is counted: a text of 5 characters gets length 6, an empty
// one length 1. A text that reaches the limit is stored without its NUL.
void putShortString(uint8_t* at, const std::string& text) {
    std::string stored = (text + '\0').substr(0, kClockShortStringMax);
    at[0] = uint8_t(stored.size());
    std::memcpy(at + 1, stored.data(), stored.size());
}
// Handles both stored forms, with and without a NUL, and limits the length byte so that a damaged
// one cannot read beyond the field.
std::string getShortString(const uint8_t* at) {
    size_t length = std::min<size_t>(at[0], kClockShortStringMax);
    std::string text(reinterpret_cast<const char*>(at + 1), length);
    return text.substr(0, text.find('\0'));
}

// Bitmaps of the clock are plain 24-bit colour.
Image opaque(Image image) {
    // Used for writing and reading alike, so the alpha of a clock bitmap never matters. The image
    // is taken by value, which leaves the caller's picture unchanged.
    for (Rgba& p : image.pixels) p.a = 255;
    return image;
}

// One pixel in the preview colour for a picture that holds nothing.
const Image& orEmpty(const Image& picture, const Image& empty) { return picture.isNull() ? empty : picture; }

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

// These tests tell a real picture from the one-pixel picture that fills an unused slot. A hand is
// judged by height, the top picture by width, and a digit strip needs at least 14 pixels of width.
bool hasHandPicture(const Image& picture) { return !picture.isNull() && picture.height > 1; }
bool hasDigitsPicture(const Image& strip) { return !strip.isNull() && strip.width > 13; }
bool hasTopPicture(const Image& picture) { return !picture.isNull() && picture.width > 1; }

std::array<uint8_t, kClockFileHeaderSize> encodeClockFileHeader(const AnalogClockSettings& s) {
    std::array<uint8_t, kClockFileHeaderSize> out{};
    out[0] = kClockFileVersion;
    // Collected over the whole function and stored at the end, since the hands, the digits and the
    // 24-hour setting each add bits.
    uint8_t flags = 0;
    for (int i = 0; i < kClockHands; ++i) {
        const HandSettings& hand = s.hands[size_t(i)];
        const std::string name = std::string(kHandName[i]) + " hand's ";
        out[kShowOffset[i]] = hand.show ? 1 : 0;
        put16(&out[kWidthOffset[i]], unsigned16(hand.width, name + "width"));
        put32(&out[kColourOffset[i]], hand.colour);
        put32(&out[kLengthOffset[i]], uint32_t(int32_t(hand.length)));
        // The tail may be negative: -5 is stored as 0xFFFB and comes back through the reader's
        // int16_t cast.
        put16(&out[kTailOffset[i]], uint16_t(signed16Field(hand.tail, "clock", name + "tail")));
        put16(&out[kCentreOffset[i]], unsigned16(hand.centreX, name + "centre x"));
        put16(&out[kCentreOffset[i] + 2], unsigned16(hand.centreY, name + "centre y"));
        // Needs both the setting and a real picture, so a hand that is set to use a picture it
        // does not have is stored with its bit clear.
        if (hand.usesPicture && hasHandPicture(hand.picture)) flags |= kHandPictureFlag[i];
    }
    out[kShowDigitalOffset] = s.showDigital ? 1 : 0;
    put16(&out[kDigitalXOffset], unsigned16(s.digitalX, "digital display x"));
    put16(&out[kDigitalYOffset], unsigned16(s.digitalY, "digital display y"));
    put32(&out[kFontColourOffset], s.font.colour);
    put16(&out[kFontSizeOffset], unsigned16(s.font.size, "font size"));
    out[kFontStyleOffset] = uint8_t(s.font.style & 3);
    putShortString(&out[kFormatOffset], s.format);
    putShortString(&out[kFontNameOffset], s.font.name);
    put16(&out[kTopXOffset], unsigned16(s.topX, "top picture x"));
    put16(&out[kTopYOffset], unsigned16(s.topY, "top picture y"));
    if (s.digitalUsesPicture && hasDigitsPicture(s.digitsPicture)) flags |= kClockDigitsUsePicture;
    if (s.use24Hour) flags |= kClock24Hour;
    out[kFlagsOffset] = flags;
    return out;
}

Image deriveMaskFromMagenta(const Image& background) {
    Image mask(background.width, background.height);
    for (size_t i = 0; i < background.pixels.size(); ++i) {
        const Rgba& p = background.pixels[i];
        // Only exact magenta turns white: (255, 0, 255) gives 255, while (254, 0, 255) gives 0.
        // Alpha plays no part.
        uint8_t v = (p.r == 255 && p.g == 0 && p.b == 255) ? 255 : 0;
        mask.pixels[i] = Rgba{v, v, v, 255};
    }
    return mask;
}

std::vector<uint8_t> writeVclock(const AnalogClockSettings& s, uint32_t previewColorRef) {
    // Encoded first, so a number that does not fit its field throws before any picture is encoded.
    std::array<uint8_t, kClockFileHeaderSize> header = encodeClockFileHeader(s);
    const Image empty = graphics::emptyPicture(previewColorRef);
    std::vector<uint8_t> out(header.begin(), header.end());
    // May refer to the local empty picture, which therefore has to live until the last use of this
    // reference.
    const Image& background = orEmpty(s.background, empty);
    append(out, encodeBmp(opaque(background)));
    // A missing mask is derived from the background actually written, so the two have the same
    // size even when the settings hold no background.
    append(out, encodeBmp(opaque(s.backgroundMask.isNull() ? deriveMaskFromMagenta(background) : s.backgroundMask)));
    append(out, encodeBmp(opaque(orEmpty(s.digitsPicture, empty))));
    append(out, encodePng(orEmpty(s.topPicture, empty)));
    // The order of the hands must match the reader's loop, because nothing in the file tells one
    // hand picture from another.
    for (const HandSettings& hand : s.hands) append(out, encodePng(orEmpty(hand.picture, empty)));
    return out;
}

ClockFile readVclock(const uint8_t* data, size_t size, const std::string& name) {
    if (size < kClockFileHeaderSize)
        throw FormatError(name + ": damaged clock file: the header needs 256 bytes, the file holds " +
                          std::to_string(size));
    ClockFile file;
    file.version = data[0];
    if (file.version > kClockFileVersion)
        throw ClockVersionError(name + ": the clock file is of version " + std::to_string(file.version) +
                                "; versions 0 and 1 are read");
    AnalogClockSettings& s = file.settings;

    size_t at = kClockFileHeaderSize;
    // Every call decodes at the shared position and moves it on, so the calls below must stay in
    // file order. The position moves only after a successful decode.
    auto nextPicture = [&](bool png, const char* what) {
        if (at >= size) throw FormatError(name + ": damaged clock file: the " + std::string(what) + " is missing");
        size_t consumed = 0;
        try {
            Image picture = png ? decodePng(data + at, size - at, name, &consumed)
                                : opaque(decodeBmp(data + at, size - at, name, &consumed));
            at += consumed;
            return picture;
        } catch (const FormatError& e) {
            throw FormatError(std::string(e.what()) + " (" + what + ")");
        }
    };
    s.background = nextPicture(false, "background");
    s.backgroundMask = nextPicture(false, "background mask");
    s.digitsPicture = nextPicture(false, "digit picture");
    // For version 0 the top and hand pictures stay at their defaults.
    if (file.version >= 1) {
        s.topPicture = nextPicture(true, "top picture");
        // The temporary name string lives until nextPicture returns, so the pointer from c_str()
        // stays valid during the call.
        for (int i = 0; i < kClockHands; ++i)
            s.hands[size_t(i)].picture = nextPicture(true, (std::string(kHandName[i]) + " hand picture").c_str());
    }

    s.format = getShortString(data + kFormatOffset);
    s.font.name = getShortString(data + kFontNameOffset);
    s.font.size = get16(data + kFontSizeOffset);
    s.font.colour = get32(data + kFontColourOffset);
    s.font.style = data[kFontStyleOffset] & 3;
    // With 0 for version 0, no hand or digit strip uses a picture and the 24-hour setting is off.
    file.flags = file.version >= 1 ? data[kFlagsOffset] : 0;
    for (int i = 0; i < kClockHands; ++i) {
        HandSettings& hand = s.hands[size_t(i)];
        // Only the value 1 means shown; 2 or 255 reads as hidden.
        hand.show = data[kShowOffset[i]] == 1;
        hand.width = get16(data + kWidthOffset[i]);
        hand.colour = get32(data + kColourOffset[i]);
        hand.length = int32_t(get32(data + kLengthOffset[i]));
        hand.tail = int16_t(get16(data + kTailOffset[i]));
        size_t centre = file.version >= 1 ? kCentreOffset[i] : kCentreOffset[kHourHand];
        hand.centreX = get16(data + centre);
        hand.centreY = get16(data + centre + 2);
        // The hand picture must already be decoded here. A set bit with a picture one pixel high
        // still gives false.
        hand.usesPicture = (file.flags & kHandPictureFlag[i]) != 0 && hasHandPicture(hand.picture);
    }
    s.digitalX = get16(data + kDigitalXOffset);
    s.digitalY = get16(data + kDigitalYOffset);
    if (file.version >= 1) {
        s.topX = get16(data + kTopXOffset);
        s.topY = get16(data + kTopYOffset);
    } else {
        s.topX = s.topY = 0;
    }
    s.digitalUsesPicture = (file.flags & kClockDigitsUsePicture) != 0 && hasDigitsPicture(s.digitsPicture);
    s.use24Hour = (file.flags & kClock24Hour) != 0;
    s.showDigital = data[kShowDigitalOffset] == 1;
    return file;
}

ClockFile readVclock(const std::vector<uint8_t>& bytes, const std::string& name) {
    return readVclock(bytes.data(), bytes.size(), name);
}

std::string withClockFileExtension(const std::string& path) {
    static const std::string extension = ".vclock";
    // Keeps the subtraction below from wrapping around for paths shorter than the 7 characters of
    // the extension.
    if (path.size() >= extension.size()) {
        std::string end = path.substr(path.size() - extension.size());
        // Lower-cases a copy, so "a.VCLOCK" is returned unchanged, while "a.txt" becomes
        // "a.txt.vclock". The unsigned char parameter matters because tolower is undefined for
        // negative values.
        std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (end == extension) return path;
    }
    return path + extension;
}

// Opens the path exactly as given, without adding the extension.
ClockFile readClockFile(const std::string& path) {
    std::vector<uint8_t> bytes = readFile(path);
    return readVclock(bytes.data(), bytes.size(), path);
}

// Returns the path really written, which differs from the argument when the extension was added; a
// caller that reopens the file needs this one.
std::string writeClockFile(const std::string& path, const AnalogClockSettings& settings, uint32_t previewColorRef) {
    std::string target = withClockFileExtension(path);
    writeFileAtomically(target, writeVclock(settings, previewColorRef));
    return target;
}

}  // namespace kae::formats
