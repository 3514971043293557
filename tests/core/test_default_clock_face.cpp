// The default clock face shipped in data/objects/clocks/default.vclock: a file
// the clock reader takes, written by our own writer from defaultClockFace().
// KAE_WRITE_DEFAULT_FACE=1 writes it anew (run build/tests/test_default_clock_face).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/formats/vclock.h"
#include "core/graphics/clock_preview.h"
#include "core/graphics/default_clock_face.h"
#include "support/picture_builder.h"

using namespace kae;

namespace {

// The path leads into the source tree, so writing the face anew changes the shipped file itself
// and not a copy in the build folder.
const std::filesystem::path kFacePath = std::filesystem::path(KAE_SOURCE_DIR) / "data/objects/clocks/default.vclock";

TEST(DefaultClockFace, TheShippedFileIsTheGeneratedFace) {
    const formats::AnalogClockSettings face = graphics::defaultClockFace();
    const std::vector<uint8_t> bytes = formats::writeVclock(face, 0);
    const char* write = std::getenv("KAE_WRITE_DEFAULT_FACE");
    // Nothing but the exact value "1" writes. The writing comes before the reading below, so the
    // same run then checks the file it has just written.
    if (write && std::string(write) == "1") {
        std::filesystem::create_directories(kFacePath.parent_path());
        test::writeBytes(kFacePath, bytes);
    }
    const std::vector<uint8_t> shipped = test::readBytes(kFacePath);
    // The comparison below reads a whole header's worth of bytes from shipped; a shorter file
    // would be read past its end, so the test stops here instead.
    ASSERT_GE(shipped.size(), formats::kClockFileHeaderSize);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + formats::kClockFileHeaderSize, shipped.begin()))
        << "the header differs from the generated face's";
    // The pictures are drawn with the platform's sines and roots; allow one
    // step where another math library rounds differently.
    formats::ClockFile read = formats::readVclock(shipped, kFacePath.string());
    // The sizes are compared first because the loop uses a's index on b's pixels. Each channel may
    // be off by one on its own: 100 against 101 passes, 100 against 102 does not.
    auto close = [](const Image& a, const Image& b) {
        if (a.width != b.width || a.height != b.height) return false;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            const Rgba p = a.pixels[i], q = b.pixels[i];
            if (std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1 ||
                std::abs(p.a - q.a) > 1)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(close(read.settings.background, face.background));
    EXPECT_TRUE(close(read.settings.backgroundMask, face.backgroundMask));
    EXPECT_TRUE(close(read.settings.topPicture, face.topPicture));
    // Two hands are compared by picture; the second hand is drawn as a line and has none to
    // compare.
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(close(read.settings.hands[i].picture, face.hands[i].picture)) << i;
}

TEST(DefaultClockFace, ARoundFaceWithPictureAndLineHands) {
    const formats::ClockFile file = formats::readClockFile(kFacePath.string());
    const formats::AnalogClockSettings& s = file.settings;
    const int size = graphics::kDefaultClockFaceSize;
    ASSERT_EQ(s.background.width, size);
    ASSERT_EQ(s.background.height, size);
    EXPECT_EQ(file.version, 1);
    // Corners transparent, the middle of the dial opaque, the edge partly covered.
    EXPECT_EQ(s.backgroundMask.at(0, 0).b, 255);
    // The mask is read through its blue channel: 255 is fully transparent, 0 fully opaque, and
    // values between are partly covered.
    EXPECT_EQ(s.backgroundMask.at(size - 1, size - 1).b, 255);
    EXPECT_EQ(s.backgroundMask.at(size / 2, size / 2).b, 0);
    int partly = 0;
    // Each comparison adds 0 or 1, so this counts the pixels that are neither fully in nor fully
    // out.
    for (const Rgba& m : s.backgroundMask.pixels) partly += m.b > 0 && m.b < 255;
    EXPECT_GT(partly, 0) << "an anti-aliased edge";
    for (const formats::HandSettings& hand : s.hands) {
        EXPECT_TRUE(hand.show);
        EXPECT_EQ(hand.centreX, size / 2);
        EXPECT_EQ(hand.centreY, size / 2);
        EXPECT_GT(hand.length, 0);
        // Shorter than half the face, a hand turning about the middle stays within the dial's
        // square.
        EXPECT_LT(hand.length, size / 2);
    }
    EXPECT_TRUE(s.hands[formats::kHourHand].usesPicture);
    EXPECT_TRUE(s.hands[formats::kMinuteHand].usesPicture);
    EXPECT_FALSE(s.hands[formats::kSecondHand].usesPicture);
    EXPECT_TRUE(formats::hasTopPicture(s.topPicture));
    // The hands move: frames a minute apart differ.
    using namespace std::chrono;
    // A fixed moment keeps the two frames the same from run to run.
    const local_seconds noon = local_days{year{2030} / 1 / 1} + hours{12};
    EXPECT_FALSE(graphics::drawClockFrame(s, noon, 0, false).picture.pixels ==
                 graphics::drawClockFrame(s, noon + minutes{1}, 0, false).picture.pixels);
}

}  // namespace
