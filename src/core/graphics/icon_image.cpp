#include "core/graphics/icon_image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/error.h"
#include "core/formats/ico.h"
#include "core/formats/png.h"
#include "core/graphics/rounding.h"

namespace kae::graphics {

namespace {

using formats::ByteReader;
using formats::Bytes;

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Icons are at most 256 pixels a side in practice; 2048 leaves room for the
// odd large entry while a damaged header cannot ask for hundreds of megabytes.
constexpr int64_t kMaxIconSide = 2048;

void checkIconSize(int64_t width, int64_t height, const std::string& name) {
    if (width <= 0 || height <= 0)
        throw FormatError(name + ": damaged icon image: the size " + std::to_string(width) + " x " +
                          std::to_string(height) + " is not valid");
    if (width > kMaxIconSide || height > kMaxIconSide)
        throw FormatError(name + ": the icon image is too large (" + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels; at most 2048 a side)");
}

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// One colour field of a 16- or 32-bit pixel, scaled to 0..255.
struct Field {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t maximum = 0;
    explicit Field(uint32_t m) : mask(m) {
        if (!m) return;
        shift = std::countr_zero(m);
        maximum = (uint64_t(1) << std::countr_one(m >> shift)) - 1;
    }
    uint8_t operator()(uint32_t pixel) const {
        if (!maximum) return 0;
        uint64_t value = std::min<uint64_t>((pixel & mask) >> shift, maximum);
        return uint8_t(divideRoundHalfEven(int64_t(value * 255), int64_t(maximum)));
    }
};

IconBitmap decodePngEntry(std::span<const uint8_t> image, const std::string& name) {
    // Check the size in the IHDR chunk before the decoder allocates anything.
    if (image.size() >= 24) checkIconSize(bigEndian32(&image[16]), bigEndian32(&image[20]), name);
    IconBitmap icon;
    icon.colour = formats::decodePng(image.data(), image.size(), name);
    icon.width = icon.colour.width;
    icon.height = icon.colour.height;
    icon.bitCount = 32;
    icon.png = true;
    icon.blended = true;
    return icon;
}

}  // namespace

IconBitmap decodeIconImage(std::span<const uint8_t> image, const std::string& name) {
    if (image.size() >= 8 && std::memcmp(image.data(), kPngSignature, 8) == 0) return decodePngEntry(image, name);

    ByteReader in(image, name);
    const char* what = "icon image";
    uint32_t headerSize = in.u32(0, what);
    if (headerSize < 40 || headerSize > image.size())
        throw FormatError(name + ": damaged icon image: its header claims " + std::to_string(headerSize) +
                          " bytes (40 or more, within the image, expected)");
    int64_t width = int32_t(in.u32(4, what));
    int64_t height = int32_t(in.u32(8, what)) / 2;  // the header counts the XOR and the AND rows
    uint16_t bitCount = in.u16(14, what);
    uint32_t compression = in.u32(16, what);
    uint32_t colorsUsed = in.u32(32, what);
    checkIconSize(width, height, name);

    IconBitmap icon;
    icon.width = int(width);
    icon.height = int(height);
    icon.bitCount = bitCount;
    icon.blended = bitCount == 32;
    icon.colour = Image(icon.width, icon.height, Rgba{0, 0, 0, 255});
    icon.colour.source = ImageSource::Icon;

    bool palette = bitCount == 1 || bitCount == 4 || bitCount == 8;
    if (!palette && bitCount != 16 && bitCount != 24 && bitCount != 32)
        throw FormatError(name + ": damaged icon image: " + std::to_string(bitCount) + " bits per pixel");
    if (compression != 0 && !(compression == 3 && (bitCount == 16 || bitCount == 32)))
        throw FormatError(name + ": the icon image uses compression " + std::to_string(compression) +
                          ", which icons do not use");

    uint64_t at = headerSize;
    // Bit fields: red, green, blue (and alpha) masks inside a longer header,
    // or three masks right after a 40-byte one.
    uint32_t red = 0x00ff0000, green = 0x0000ff00, blue = 0x000000ff, alpha = 0xff000000;
    if (bitCount == 16) red = 0x7c00, green = 0x03e0, blue = 0x001f, alpha = 0;
    if (compression == 3) {
        uint64_t masks = headerSize >= 52 ? 40 : headerSize;
        red = in.u32(masks, what);
        green = in.u32(masks + 4, what);
        blue = in.u32(masks + 8, what);
        alpha = headerSize >= 56 ? in.u32(52, what) : (bitCount == 32 ? 0xff000000 : 0);
        if (headerSize < 52) at += 12;
    }

    std::vector<Rgba> colours;
    if (palette) {
        uint32_t entries = 1u << bitCount;
        if (colorsUsed > 0 && colorsUsed < entries) entries = colorsUsed;  // a short palette
        in.require(at, uint64_t(entries) * 4, what);
        for (uint32_t i = 0; i < entries; ++i) {
            uint64_t p = at + uint64_t(i) * 4;
            colours.push_back({image[p + 2], image[p + 1], image[p], 255});
        }
        at += uint64_t(entries) * 4;
    }

    uint64_t stride = (uint64_t(width) * bitCount + 31) / 32 * 4;
    Bytes pixels = in.slice(at, stride * uint64_t(height), what);
    Field r(red), g(green), b(blue), a(alpha);
    for (int row = 0; row < icon.height; ++row) {
        const uint8_t* src = pixels.data() + uint64_t(row) * stride;
        int y = icon.height - 1 - row;  // rows are stored bottom-up
        for (int x = 0; x < icon.width; ++x) {
            Rgba& out = icon.colour.at(x, y);
            if (palette) {
                uint32_t bitOffset = uint32_t(x) * bitCount;
                uint32_t index = (src[bitOffset / 8] >> (8 - bitCount - bitOffset % 8)) & ((1u << bitCount) - 1);
                if (index < colours.size()) out = colours[index];  // else black, past a short palette
            } else if (bitCount == 24) {
                out = {src[x * 3 + 2], src[x * 3 + 1], src[x * 3], 255};
            } else if (compression == 0 && bitCount == 32) {
                out = {src[x * 4 + 2], src[x * 4 + 1], src[x * 4], src[x * 4 + 3]};
            } else {
                uint32_t value = bitCount == 16 ? uint32_t(src[x * 2] | (src[x * 2 + 1] << 8))
                                                : uint32_t(src[x * 4]) | (uint32_t(src[x * 4 + 1]) << 8) |
                                                      (uint32_t(src[x * 4 + 2]) << 16) | (uint32_t(src[x * 4 + 3]) << 24);
                out = {r(value), g(value), b(value), alpha ? a(value) : uint8_t(255)};
            }
        }
    }
    if (icon.blended) return icon;  // the AND mask of a 32-bit image is not used

    at += stride * uint64_t(height);
    uint64_t maskStride = (uint64_t(width) + 31) / 32 * 4;
    Bytes mask = in.slice(at, maskStride * uint64_t(height), "icon mask");
    icon.keep.resize(size_t(width) * size_t(height));
    for (int row = 0; row < icon.height; ++row) {
        const uint8_t* src = mask.data() + uint64_t(row) * maskStride;
        int y = icon.height - 1 - row;
        for (int x = 0; x < icon.width; ++x)
            icon.keep[size_t(y) * size_t(width) + size_t(x)] = (src[x / 8] >> (7 - x % 8)) & 1;
    }
    return icon;
}

namespace {

// The source pixels each destination pixel covers, with the share of each.
struct Span {
    int first = 0;
    std::vector<double> weights;  // sum to 1
};

std::vector<Span> areaSpans(int source, int target) {
    std::vector<Span> spans(static_cast<size_t>(target));
    double scale = double(source) / double(target);
    for (int i = 0; i < target; ++i) {
        double start = i * scale, end = (i + 1) * scale;
        Span& span = spans[size_t(i)];
        span.first = std::min(int(std::floor(start)), source - 1);
        int last = std::min(int(std::ceil(end)) - 1, source - 1);
        for (int j = span.first; j <= last; ++j) {
            double w = std::min(end, double(j + 1)) - std::max(start, double(j));
            span.weights.push_back(std::max(w, 0.0) / scale);
        }
    }
    return spans;
}

uint8_t toByte(double value) { return uint8_t(std::clamp<int64_t>(roundHalfEven(value), 0, 255)); }

// round(v * alpha / 255), halves to even, for every v and alpha: the blends
// look products up instead of dividing per channel. round(-x) is -round(x)
// under this rounding, so differences of either sign use the same table.
const std::array<std::array<uint8_t, 256>, 256>& alphaProducts() {
    static const auto table = [] {
        std::array<std::array<uint8_t, 256>, 256> t{};
        for (int a = 0; a < 256; ++a)
            for (int v = 0; v < 256; ++v) t[size_t(a)][size_t(v)] = uint8_t(divideRoundHalfEven(int64_t(v) * a, 255));
        return t;
    }();
    return table;
}

}  // namespace

Image scaleWithAlpha(const Image& source, int width, int height) {
    Image out(width, height);
    if (source.isNull() || width <= 0 || height <= 0) return out;
    std::vector<Span> columns = areaSpans(source.width, width);
    std::vector<Span> rows = areaSpans(source.height, height);

    // Premultiplied colour, first across each source row, then down the columns.
    struct Sum {
        double r = 0, g = 0, b = 0, a = 0;
    };
    std::vector<Sum> across(size_t(width) * size_t(source.height));
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Span& span = columns[size_t(x)];
            Sum s;
            for (size_t k = 0; k < span.weights.size(); ++k) {
                const Rgba& p = source.at(span.first + int(k), y);
                double w = span.weights[k] * p.a;
                s.r += w * p.r;
                s.g += w * p.g;
                s.b += w * p.b;
                s.a += w;
            }
            across[size_t(y) * size_t(width) + size_t(x)] = s;
        }
    }
    for (int y = 0; y < height; ++y) {
        const Span& span = rows[size_t(y)];
        for (int x = 0; x < width; ++x) {
            Sum s;
            for (size_t k = 0; k < span.weights.size(); ++k) {
                const Sum& p = across[size_t(span.first + int(k)) * size_t(width) + size_t(x)];
                double w = span.weights[k];
                s.r += w * p.r;
                s.g += w * p.g;
                s.b += w * p.b;
                s.a += w * p.a;
            }
            Rgba& o = out.at(x, y);
            o.a = toByte(s.a);
            if (s.a > 0) o = {toByte(s.r / s.a), toByte(s.g / s.a), toByte(s.b / s.a), o.a};
        }
    }
    return out;
}

void drawIconBitmap(const IconBitmap& icon, int size, Image& canvas, int left, int top) {
    if (size <= 0 || icon.colour.isNull()) return;
    // The result starts as the canvas area the icon will cover (black outside the canvas).
    std::vector<Rgba> result(size_t(size) * size_t(size), Rgba{0, 0, 0, 255});
    // The part of the icon's square that lies on the canvas.
    int x0 = std::max(0, -left), y0 = std::max(0, -top);
    int x1 = int(std::clamp<int64_t>(int64_t(canvas.width) - left, 0, size));
    int y1 = int(std::clamp<int64_t>(int64_t(canvas.height) - top, 0, size));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) result[size_t(y) * size_t(size) + size_t(x)] = canvas.at(left + x, top + y);

    const auto& products = alphaProducts();
    if (icon.blended && icon.width == size && icon.height == size) {
        // d - round((d - s) * alpha / 255)
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                Rgba& d = result[size_t(y) * size_t(size) + size_t(x)];
                const Rgba& s = icon.colour.at(x, y);
                const auto& times = products[s.a];
                auto mix = [&](uint8_t dc, uint8_t sc) {
                    return uint8_t(dc >= sc ? dc - times[size_t(dc - sc)] : dc + times[size_t(sc - dc)]);
                };
                d = {mix(d.r, s.r), mix(d.g, s.g), mix(d.b, s.b), d.a};
            }
        }
    } else if (icon.blended) {
        // round(d * (1 - alpha / 255)) + round(s * alpha / 255), on the scaled image
        Image scaled = scaleWithAlpha(icon.colour, size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                Rgba& d = result[size_t(y) * size_t(size) + size_t(x)];
                const Rgba& s = scaled.at(x, y);
                const auto& keep = products[size_t(255 - s.a)];
                const auto& take = products[s.a];
                auto mix = [&](uint8_t dc, uint8_t sc) { return uint8_t(keep[dc] + take[sc]); };
                d = {mix(d.r, s.r), mix(d.g, s.g), mix(d.b, s.b), d.a};
            }
        }
    } else {
        // (background AND mask) XOR colour, both stretched by nearest pixel so
        // that the mask stays black and white.
        for (int y = 0; y < size; ++y) {
            int sy = int(int64_t(y) * icon.height / size);
            for (int x = 0; x < size; ++x) {
                int sx = int(int64_t(x) * icon.width / size);
                Rgba& d = result[size_t(y) * size_t(size) + size_t(x)];
                const Rgba& s = icon.colour.at(sx, sy);
                if (!icon.keep[size_t(sy) * size_t(icon.width) + size_t(sx)]) d.r = d.g = d.b = 0;
                d = {uint8_t(d.r ^ s.r), uint8_t(d.g ^ s.g), uint8_t(d.b ^ s.b), d.a};
            }
        }
    }

    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Rgba& c = canvas.at(left + x, top + y);
            const Rgba& r = result[size_t(y) * size_t(size) + size_t(x)];
            c = {r.r, r.g, r.b, c.a};
        }
    }
}

}  // namespace kae::graphics
