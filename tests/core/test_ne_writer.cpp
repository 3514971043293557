// Icon libraries as the writer makes them, read back by the module reader:
// every group in its order with the images it names, every image's pixels
// as given, whatever the number and size of the icons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error.h"
#include "core/formats/ico.h"
#include "core/formats/ne_writer.h"
#include "core/graphics/icon_draw.h"
#include "core/graphics/icon_image.h"

namespace kae::formats {
namespace {

// Every pixel different, alpha through every value, so that a row or a
// channel out of place shows.
Image pattern(int width, int height, int seed) {
    Image image(width, height);
    // Each channel wraps at 256. In a 16 by 16 picture alpha runs through x + y * 16 + seed, so
    // each of the 256 values occurs exactly once.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = {uint8_t(x * 7 + seed), uint8_t(y * 5 + seed * 3), uint8_t(x ^ y ^ seed),
                              uint8_t(x + y * width + seed)};
    return image;
}

// One case of the round trip. A group lists indexes into `sizes`, so several groups may share an
// image, and an empty inner list is a group without images.
struct Shape {
    const char* what;
    std::vector<int> sizes;                 // of the images
    std::vector<std::vector<size_t>> groups;  // the images of each group
};

// Keeps the plain pictures in the same order as library.images, so an index out of a group finds
// both forms of an image. `pictures` must come in empty, or the two orders no longer match.
IconLibrary libraryOf(const Shape& shape, std::vector<Image>& pictures) {
    IconLibrary library;
    for (size_t i = 0; i < shape.sizes.size(); ++i) {
        // The index serves as the seed, so two images of the same size still differ and a mix-up
        // between them fails the pixel comparison.
        pictures.push_back(pattern(shape.sizes[i], shape.sizes[i], int(i)));
        library.images.push_back(iconImage32(pictures.back()));
    }
    library.groups = shape.groups;
    return library;
}

// Groups of one image each, taken in turn: with 101 groups over 4 images, group 5 names image 1
// and group 100 names image 0. `images` must not be zero.
std::vector<std::vector<size_t>> manyGroups(size_t count, size_t images) {
    std::vector<std::vector<size_t>> groups;
    for (size_t g = 0; g < count; ++g) groups.push_back({g % images});
    return groups;
}

TEST(IconLibraryWriter, TheReaderReadsBackEveryGroupAndImage) {
    // In the fifth case the pixels alone take 20 * 128 * 128 * 4 = 1,310,720 bytes, while 65,536
    // units of 16 bytes reach only 1,048,576.
    const Shape shapes[] = {
        {"one image", {16}, {{0}}},
        {"two sizes in each of three groups", {32, 16, 32, 16, 32, 16}, {{0, 1}, {2, 3}, {4, 5}}},
        {"groups sharing images, one group empty", {16, 32, 48}, {{2, 0}, {}, {0}, {1, 2, 0}}},
        {"101 groups over four images", {16, 16, 32, 16}, manyGroups(101, 4)},
        // More than 16-byte units can count in 16 bits: a larger unit.
        {"twenty 128 px images", std::vector<int>(20, 128), manyGroups(20, 20)},
        {"images and no groups", {16}, {}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        std::vector<Image> pictures;
        IconLibrary library = libraryOf(shape, pictures);
        std::vector<uint8_t> file = writeIconLibrary(library, "TEST");
        ModuleIcons icons = readModuleIcons(file, "test.icl");
        // This must stop the test on a mismatch, because the loop indexes both lists with the same
        // g.
        ASSERT_EQ(icons.groups.size(), shape.groups.size());
        for (size_t g = 0; g < shape.groups.size(); ++g) {
            SCOPED_TRACE("group " + std::to_string(g));
            ASSERT_FALSE(icons.groups[g].languages.empty());
            const ResourceSpan& span = icons.groups[g].languages.front();
            std::vector<IconDirEntry> entries =
                parseIconGroup(Bytes(file).subspan(size_t(span.offset), size_t(span.size)), "group");
            ASSERT_EQ(entries.size(), shape.groups[g].size());
            for (size_t e = 0; e < entries.size(); ++e) {
                // Entries must come back in the order the group gave them: for {2, 0} out of sizes
                // 16, 32, 48, the first entry is the 48 px picture.
                const Image& expected = pictures[shape.groups[g][e]];
                EXPECT_EQ(entryWidth(entries[e]), expected.width);
                EXPECT_EQ(entries[e].bitCount, 32);
                // The number in the entry is looked up in the module, so the test does not depend
                // on how the writer numbers its images.
                std::optional<ResourceSpan> image = icons.findIcon(uint16_t(entries[e].imageRef), 0);
                ASSERT_TRUE(image);
                graphics::IconBitmap decoded = graphics::decodeIconImage(
                    Bytes(file).subspan(size_t(image->offset), size_t(image->size)), "image");
                ASSERT_TRUE(decoded.blended);
                EXPECT_EQ(decoded.colour.pixels, expected.pixels);
            }
        }
    }
}

// A library icon drawn by number, as menus and buttons draw "name.icl,N".
TEST(IconLibraryWriter, IconsDrawByTheirNumber) {
    IconLibrary library;
    const Rgba colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (const Rgba& c : colours) {
        // The size is read before the image is added, so it is the index that image is about to
        // get: group n names image n.
        library.groups.push_back({library.images.size()});
        library.images.push_back(iconImage32(Image(16, 16, c)));
    }
    std::vector<uint8_t> file = writeIconLibrary(library, "COLOURS");
    for (uint16_t n = 0; n < 3; ++n) {
        // A grey that none of the icons has, so a call that reports success without drawing fails
        // the colour check.
        Image canvas(16, 16, {9, 9, 9, 255});
        ASSERT_TRUE(graphics::drawModuleIcon(file, "colours.icl", n, 16, canvas, 0, 0).drawn);
        EXPECT_EQ(canvas.at(5, 5), colours[n]);
    }
    // Numbers start at zero, so 3 is the first one past the three icons; it is reported through
    // `drawn`, not by an exception.
    Image canvas(16, 16);
    EXPECT_FALSE(graphics::drawModuleIcon(file, "colours.icl", 3, 16, canvas, 0, 0).drawn);
}

TEST(IconLibraryWriter, RefusesWhatNoLibraryCanHold) {
    // A group names image 1 where only image 0 exists; then an image is left at its default value;
    // last, iconImage32 itself turns down a default-built picture.
    IconLibrary missing;
    missing.images.push_back(iconImage32(Image(16, 16)));
    missing.groups = {{0}, {1}};
    EXPECT_THROW(writeIconLibrary(missing, "X"), FormatError);
    IconLibrary empty;
    empty.images.push_back({});
    empty.groups = {{0}};
    EXPECT_THROW(writeIconLibrary(empty, "X"), FormatError);
    EXPECT_THROW(iconImage32(Image()), FormatError);
}

}  // namespace
}  // namespace kae::formats
