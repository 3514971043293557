#include "core/graphics/icon_image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/error.h"
#include "core/formats/ico.h"
#include "core/formats/png.h"
#include "core/image/rounding.h"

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

// round(x / 255) for 0 <= x <= 255 * 255, exactly: the quotient never lies
// halfway (255 is odd), and with t = x + 128, (t + t / 256) / 256 is it. All
// of it fits in 16 bits, which lets the compiler blend many pixels at once.
inline uint8_t divide255(uint16_t x) {
    uint16_t t = uint16_t(x + 128);
    return uint8_t((t + (t >> 8)) >> 8);
}

// The source pixels each destination pixel covers, with the share of each:
// destination i takes source pixels first[i], first[i] + 1, ... with the
// weights weights[offset[i]] ... up to offset[i + 1] (they sum to 1).
struct Spans {
    std::vector<int> first;
    std::vector<size_t> offset;
    std::vector<double> weights;
};

Spans areaSpans(int source, int target) {
    Spans spans;
    double scale = double(source) / double(target);
    for (int i = 0; i < target; ++i) {
        double start = i * scale, end = (i + 1) * scale;
        int first = std::min(int(std::floor(start)), source - 1);
        int last = std::min(int(std::ceil(end)) - 1, source - 1);
        spans.first.push_back(first);
        spans.offset.push_back(spans.weights.size());
        for (int j = first; j <= last; ++j) {
            double w = std::min(end, double(j + 1)) - std::max(start, double(j));
            spans.weights.push_back(std::max(w, 0.0) / scale);
        }
    }
    spans.offset.push_back(spans.weights.size());
    return spans;
}

// The spans of a size pair, made once per thread for the last few pairs
// drawn: icons are drawn at a handful of sizes, again and again.
std::shared_ptr<const Spans> cachedSpans(int source, int target) {
    struct Entry {
        int source, target;
        std::shared_ptr<const Spans> spans;
    };
    thread_local std::vector<Entry> recent;
    for (const Entry& e : recent)
        if (e.source == source && e.target == target) return e.spans;
    auto made = std::make_shared<const Spans>(areaSpans(source, target));
    if (recent.size() >= 8) recent.erase(recent.begin());
    recent.push_back({source, target, made});
    return made;
}

// The value rounded, halves to even, as a byte. The values here are sums
// and quotients of non-negative terms that average bytes: never below 0, and
// above 255 only by the last units of a double, which round to 255 (256, a
// half beyond, becomes 255 as well). Adding 2^52 leaves no bits for a
// fraction, so the addition itself rounds, to the even neighbour on halves
// (the default rounding mode): the same as roundHalfEven, without branches,
// so that the compiler can round many values at once.
inline uint8_t toByte(double value) {
    int rounded = int((value + 0x1p52) - 0x1p52);
    return uint8_t(rounded - (rounded >> 8));
}

// A row is made twice over by the compiler: for processors with AVX2, whose
// loops run four doubles at a time, and for any other; the program picks one
// when it starts. AVX2 alone brings no fused multiply-add (a product and a sum
// rounded once), so both make the same IEEE operations and the same pixels.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KAE_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KAE_WIDE_VECTORS
#endif

// Two doubles that one instruction handles together (SSE2 on plain x86-64).
// Each operation on them is the same IEEE operation as on one double, so
// sums made two at a time are those made one at a time to the last bit.
typedef double Pair __attribute__((vector_size(16)));

// Scaling by area averaging with alpha (colours weighted by alpha), one
// destination row at a time: first across each source row, then down the
// columns. Sums are kept per channel in rows of doubles, so that the pass
// down, the divisions and the rounding are plain loops over whole rows,
// which the compiler runs on several values at once. A source row is summed
// across when a destination row first needs it, and kept while later ones
// may: only as many as one destination row covers.
class AreaScaler {
public:
    AreaScaler(const Image& source, int width, int height)
        : source_(source),
          width_(size_t(width)),
          columnSpans_(cachedSpans(source.width, width)),
          rowSpans_(cachedSpans(source.height, height)),
          columns_(*columnSpans_),
          rows_(*rowSpans_) {
        size_t most = 1;
        for (size_t y = 0; y + 1 < rows_.offset.size(); ++y) most = std::max(most, rows_.offset[y + 1] - rows_.offset[y]);
        // One row more than a destination row covers: room for the row after
        // the last one needed, which is summed together with it.
        acrossRows_.assign(most + 1, -1);
        for (std::vector<double>& plane : across_) plane.resize((most + 1) * width_);
        for (std::vector<Pair>& plane : rowPair_) plane.resize(size_t(source.width));
        for (std::vector<double>& sums : sums_) sums.resize(width_);
        inverse_.resize(width_);
        for (std::vector<uint8_t>& bytes : bytes_) bytes.resize(width_);
    }

    // Makes destination row y; channel(0..3) then holds its r, g, b and a.
    KAE_WIDE_VECTORS void row(int y) {
        const size_t first = size_t(rows_.first[size_t(y)]);
        const size_t begin = rows_.offset[size_t(y)], end = rows_.offset[size_t(y) + 1];
        // A row with the same span as the row made last (when enlarging) is that row again.
        if (last_ >= 0 && rows_.first[size_t(last_)] == rows_.first[size_t(y)] &&
            std::equal(&rows_.weights[begin], &rows_.weights[0] + end, &rows_.weights[rows_.offset[size_t(last_)]],
                       &rows_.weights[0] + rows_.offset[size_t(last_) + 1]))
            return;
        last_ = y;
        const size_t width = width_;  // a local: the compiler cannot tell that storing bytes leaves width_ alone

        for (size_t k = begin; k < end; ++k) sumAcross(first + (k - begin));
        auto acrossRow = [&](size_t c, size_t k) {
            return &across_[c][((first + (k - begin)) % acrossRows_.size()) * width];
        };
        for (size_t c = 0; c < 4; ++c) {
            // The first term is the sum so far (0 + t is t), the others are
            // added in turn; two terms, the most common span, in one pass.
            // The rows of sums never overlap the rows summed (__restrict says
            // so), which lets the compiler run these loops on several values at once.
            double* __restrict sum = sums_[c].data();
            const double* weights = &rows_.weights[begin];
            if (end - begin == 2) {
                const double w0 = weights[0], w1 = weights[1];
                const double *__restrict top = acrossRow(c, begin), *__restrict bottom = acrossRow(c, begin + 1);
                for (size_t x = 0; x < width; ++x) sum[x] = w0 * top[x] + w1 * bottom[x];
                continue;
            }
            for (size_t k = begin; k < end; ++k) {
                const double w = weights[k - begin];
                const double* __restrict across = acrossRow(c, k);
                if (k == begin) {
                    for (size_t x = 0; x < width; ++x) sum[x] = w * across[x];
                } else {
                    for (size_t x = 0; x < width; ++x) sum[x] += w * across[x];
                }
            }
        }
        const double* __restrict alpha = sums_[3].data();
        uint8_t* __restrict alphaBytes = bytes_[3].data();
        double* __restrict inverse = inverse_.data();
        for (size_t x = 0; x < width; ++x) {
            alphaBytes[x] = toByte(alpha[x]);
            // Without alpha every sum is 0, and 0 / 1 gives the 0 of a clear pixel.
            inverse[x] = 1.0 / (alpha[x] + double(alpha[x] == 0));
        }
        // Each colour is sum / alpha. A product with the inverse lies within
        // a few units of the last place of the quotient, so it rounds to the
        // same byte unless the quotient lies next to a half; only then does
        // the row take the quotients themselves.
        for (size_t c = 0; c < 3; ++c) {
            const double* __restrict sum = sums_[c].data();
            uint8_t* __restrict bytes = bytes_[c].data();
            // How far each product lies from its nearest integer, less the
            // limit: below 0 everywhere unless some product lies next to a
            // half. The sign bits are gathered without a comparison, so that
            // the compiler checks several products at once.
            // The nearest integer serves both the check and the byte (see toByte).
            int64_t signs = -1;
            for (size_t x = 0; x < width; ++x) {
                const double q = sum[x] * inverse[x], nearest = (q + 0x1p52) - 0x1p52;
                signs &= std::bit_cast<int64_t>(std::fabs(q - nearest) - kNearHalf);
                const int rounded = int(nearest);
                bytes[x] = uint8_t(rounded - (rounded >> 8));
            }
            if (signs >= 0)
                for (size_t x = 0; x < width; ++x) bytes[x] = toByte(sum[x] / (alpha[x] + double(alpha[x] == 0)));
        }
    }
    const uint8_t* channel(size_t c) const { return bytes_[c].data(); }

private:
    // Source row y summed across for every destination column, into its
    // place among the rows kept.
    void sumAcross(size_t y) {
        const size_t slot = y % acrossRows_.size();
        if (acrossRows_[slot] == int(y)) return;
        // The rows kept are consecutive and every later destination row
        // starts at the same source row or further down, so the slot of the
        // next row holds nothing still needed.
        if (y + 1 < size_t(source_.height) && acrossRows_[(y + 1) % acrossRows_.size()] != int(y + 1))
            return sumAcrossPair(y);
        acrossRows_[slot] = int(y);
        const Rgba* row = &source_.pixels[y * size_t(source_.width)];
        double *red = &across_[0][slot * width_], *green = &across_[1][slot * width_],
               *blue = &across_[2][slot * width_], *alpha = &across_[3][slot * width_];
        for (size_t x = 0; x < width_; ++x) {
            const Rgba* p = row + columns_.first[x];
            const double* weights = &columns_.weights[columns_.offset[x]];
            const size_t count = columns_.offset[x + 1] - columns_.offset[x];
            // The first term is the sum so far (0 + t is t), the others are added in turn.
            double w = weights[0] * p->a;
            double r = w * p->r, g = w * p->g, b = w * p->b, a = w;
            for (size_t k = 1; k < count; ++k) {
                w = weights[k] * p[k].a;
                r += w * p[k].r;
                g += w * p[k].g;
                b += w * p[k].b;
                a += w;
            }
            red[x] = r;
            green[x] = g;
            blue[x] = b;
            alpha[x] = a;
        }
    }

    // Source rows y and y + 1 summed across together, one in each half of
    // a pair: the same products and sums in the same order as one at a time.
    void sumAcrossPair(size_t y) {
        const size_t width = width_, sourceWidth = size_t(source_.width);
        const Rgba* top = &source_.pixels[y * sourceWidth];
        const Rgba* bottom = top + sourceWidth;
        Pair *red = rowPair_[0].data(), *green = rowPair_[1].data(), *blue = rowPair_[2].data(),
             *alpha = rowPair_[3].data();
        size_t j = 0;
#if defined(__SSE2__)
        // Four pixels of each row at a time: their bytes paired row by row,
        // widened to 32 bits and converted two at a time, exactly.
        const __m128i zero = _mm_setzero_si128();
        for (; j + 4 <= sourceWidth; j += 4) {
            const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + j));
            const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + j));
            const __m128i pairs[2] = {_mm_unpacklo_epi8(upper, lower), _mm_unpackhi_epi8(upper, lower)};
            for (size_t half = 0; half < 2; ++half) {
                const __m128i words[2] = {_mm_unpacklo_epi8(pairs[half], zero), _mm_unpackhi_epi8(pairs[half], zero)};
                for (size_t k = 0; k < 2; ++k) {
                    const size_t at = j + 2 * half + k;
                    const __m128i rg = _mm_unpacklo_epi16(words[k], zero), ba = _mm_unpackhi_epi16(words[k], zero);
                    red[at] = Pair(_mm_cvtepi32_pd(rg));
                    green[at] = Pair(_mm_cvtepi32_pd(_mm_unpackhi_epi64(rg, rg)));
                    blue[at] = Pair(_mm_cvtepi32_pd(ba));
                    alpha[at] = Pair(_mm_cvtepi32_pd(_mm_unpackhi_epi64(ba, ba)));
                }
            }
        }
#endif
        for (; j < sourceWidth; ++j) {
            red[j] = Pair{double(top[j].r), double(bottom[j].r)};
            green[j] = Pair{double(top[j].g), double(bottom[j].g)};
            blue[j] = Pair{double(top[j].b), double(bottom[j].b)};
            alpha[j] = Pair{double(top[j].a), double(bottom[j].a)};
        }
        double* out[2][4];
        for (size_t half = 0; half < 2; ++half) {
            const size_t slot = (y + half) % acrossRows_.size();
            acrossRows_[slot] = int(y + half);
            for (size_t c = 0; c < 4; ++c) out[half][c] = &across_[c][slot * width];
        }
        for (size_t x = 0; x < width; ++x) {
            const size_t p = size_t(columns_.first[x]);
            const double* weights = &columns_.weights[columns_.offset[x]];
            const size_t count = columns_.offset[x + 1] - columns_.offset[x];
            Pair w = Pair{weights[0], weights[0]} * alpha[p];
            Pair r = w * red[p], g = w * green[p], b = w * blue[p], a = w;
            for (size_t k = 1; k < count; ++k) {
                w = Pair{weights[k], weights[k]} * alpha[p + k];
                r += w * red[p + k];
                g += w * green[p + k];
                b += w * blue[p + k];
                a += w;
            }
            out[0][0][x] = r[0], out[1][0][x] = r[1];
            out[0][1][x] = g[0], out[1][1][x] = g[1];
            out[0][2][x] = b[0], out[1][2][x] = b[1];
            out[0][3][x] = a[0], out[1][3][x] = a[1];
        }
    }

    // Products of sums of bytes with the inverse stay within 1e-12 of the
    // quotient; anything closer to a half than this may round otherwise.
    static constexpr double kNearHalf = 0.5 - 1e-9;

    const Image& source_;
    size_t width_;
    std::shared_ptr<const Spans> columnSpans_, rowSpans_;
    const Spans &columns_, &rows_;
    std::array<std::vector<double>, 4> across_;  // r, g, b, a of the source rows kept, a row of width each
    std::vector<int> acrossRows_;                // which source row each of them holds (-1: none yet)
    std::array<std::vector<Pair>, 4> rowPair_;   // r, g, b, a of two source rows, pixel by pixel
    std::array<std::vector<double>, 4> sums_;    // of one destination row
    std::vector<double> inverse_;
    std::array<std::vector<uint8_t>, 4> bytes_;
    int last_ = -1;  // the row the bytes hold
};

// Blends scaled pixels onto the canvas four at a time, in 16-bit lanes with
// the arithmetic of divide255: round(d * (255 - a) / 255) + round(s * a / 255)
// for each colour, the canvas's own alpha kept. Returns how many pixels it
// blended (a multiple of four; the rest are left to the caller).
static_assert(sizeof(Rgba) == 4, "pixels are four bytes, read four at a time");
int blendScaledFour(const uint8_t* r, const uint8_t* g, const uint8_t* b, const uint8_t* alpha, Rgba* canvas,
                    int count) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const __m128i canvasAlpha = _mm_set1_epi32(int32_t(0xff000000u));
    auto load4 = [](const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, 4);
        return _mm_cvtsi32_si128(v);
    };
    auto divide = [&](__m128i x) {  // divide255 in every lane
        const __m128i t = _mm_add_epi16(x, half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    auto mix = [&](__m128i d, __m128i s, __m128i a) {  // eight 16-bit lanes: two pixels
        return _mm_add_epi16(divide(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))), divide(_mm_mullo_epi16(s, a)));
    };
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i a8 = load4(alpha + x);
        const __m128i source = _mm_unpacklo_epi16(_mm_unpacklo_epi8(load4(r + x), load4(g + x)),
                                                  _mm_unpacklo_epi8(load4(b + x), a8));
        const __m128i a2 = _mm_unpacklo_epi8(a8, a8);
        const __m128i spread = _mm_unpacklo_epi16(a2, a2);  // each pixel's alpha in its four bytes
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(canvas + x));
        const __m128i low = mix(_mm_unpacklo_epi8(under, zero), _mm_unpacklo_epi8(source, zero),
                                _mm_unpacklo_epi8(spread, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(under, zero), _mm_unpackhi_epi8(source, zero),
                                 _mm_unpackhi_epi8(spread, zero));
        const __m128i mixed = _mm_packus_epi16(low, high);
        const __m128i kept = _mm_or_si128(_mm_andnot_si128(canvasAlpha, mixed), _mm_and_si128(canvasAlpha, under));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(canvas + x), kept);
    }
    return x;
#else
    (void)r, (void)g, (void)b, (void)alpha, (void)canvas, (void)count;
    return 0;
#endif
}

}  // namespace

Image scaleWithAlpha(const Image& source, int width, int height) {
    Image out(width, height);
    if (source.isNull() || width <= 0 || height <= 0) return out;
    AreaScaler scaler(source, width, height);
    for (int y = 0; y < height; ++y) {
        scaler.row(y);
        Rgba* o = &out.pixels[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x)
            o[x] = {scaler.channel(0)[x], scaler.channel(1)[x], scaler.channel(2)[x], scaler.channel(3)[x]};
    }
    return out;
}

void drawIconBitmap(const IconBitmap& icon, int size, Image& canvas, int left, int top) {
    if (size <= 0 || icon.colour.isNull()) return;
    // Only the part of the icon's square that lies on the canvas is drawn;
    // every pixel of it depends on its own canvas pixel alone.
    int x0 = std::max(0, -left), y0 = std::max(0, -top);
    int x1 = int(std::clamp<int64_t>(int64_t(canvas.width) - left, 0, size));
    int y1 = int(std::clamp<int64_t>(int64_t(canvas.height) - top, 0, size));
    if (x0 >= x1 || y0 >= y1) return;
    auto canvasRow = [&](int y) { return &canvas.at(left + x0, top + y); };
    const int count = x1 - x0;

    if (icon.blended && icon.width == size && icon.height == size) {
        // d - round((d - s) * alpha / 255), which is round((d * (255 - alpha) + s * alpha) / 255)
        for (int y = y0; y < y1; ++y) {
            Rgba* d = canvasRow(y);
            const Rgba* s = &icon.colour.at(x0, y);
            for (int x = 0; x < count; ++x, ++d, ++s) {
                const uint16_t a = s->a, keep = uint16_t(255 - a);
                *d = {divide255(uint16_t(d->r * keep + s->r * a)), divide255(uint16_t(d->g * keep + s->g * a)),
                      divide255(uint16_t(d->b * keep + s->b * a)), d->a};
            }
        }
    } else if (icon.blended) {
        // round(d * (1 - alpha / 255)) + round(s * alpha / 255), on the scaled image
        AreaScaler scaler(icon.colour, size, size);
        for (int y = y0; y < y1; ++y) {
            scaler.row(y);
            const uint8_t *r = scaler.channel(0) + x0, *g = scaler.channel(1) + x0, *b = scaler.channel(2) + x0,
                          *alpha = scaler.channel(3) + x0;
            Rgba* d = canvasRow(y);
            const int blended = blendScaledFour(r, g, b, alpha, d, count);
            d += blended;
            for (int x = blended; x < count; ++x, ++d) {
                const uint16_t a = alpha[x], keep = uint16_t(255 - a);
                *d = {uint8_t(divide255(uint16_t(d->r * keep)) + divide255(uint16_t(r[x] * a))),
                      uint8_t(divide255(uint16_t(d->g * keep)) + divide255(uint16_t(g[x] * a))),
                      uint8_t(divide255(uint16_t(d->b * keep)) + divide255(uint16_t(b[x] * a))), d->a};
            }
        }
    } else {
        // (background AND mask) XOR colour, both stretched by nearest pixel so
        // that the mask stays black and white.
        for (int y = y0; y < y1; ++y) {
            int sy = int(int64_t(y) * icon.height / size);
            Rgba* d = canvasRow(y);
            for (int x = x0; x < x1; ++x, ++d) {
                int sx = int(int64_t(x) * icon.width / size);
                const Rgba& s = icon.colour.at(sx, sy);
                Rgba c = *d;
                if (!icon.keep[size_t(sy) * size_t(icon.width) + size_t(sx)]) c.r = c.g = c.b = 0;
                *d = {uint8_t(c.r ^ s.r), uint8_t(c.g ^ s.g), uint8_t(c.b ^ s.b), d->a};
            }
        }
    }
}

}  // namespace kae::graphics
