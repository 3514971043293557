#include "core/theme/analog_clock.h"

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/files/file_io.h"
#include "core/theme/encodings.h"
#include "core/files/theme_folder.h"
#include "core/theme/wallpaper.h"

namespace kae::theme {

Image drawnDefaultFace() {
    constexpr int kSide = 100;
    constexpr double kRadius = kSide / 2.0;
    Image face(kSide, kSide, rgbaFromColorRef(kKeyColorRef));
    face.source = ImageSource::Bmp;
    face.bmpBitDepth = 24;
    // A pixel belongs to the disc when its centre lies inside the circle, and
    // to the outline when it lies less than one pixel inside the edge.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double dx = x + 0.5 - kRadius, dy = y + 0.5 - kRadius;
            const double distance2 = dx * dx + dy * dy;
            // Pixels skipped here keep the key colour the image was filled with. In row 49, x = 0
            // has a squared distance of 2450.5, above 49 * 49 = 2401, and becomes outline; x = 1
            // has 2352.5 and becomes silver.
            if (distance2 > kRadius * kRadius) continue;
            const bool edge = distance2 > (kRadius - 1) * (kRadius - 1);
            face.at(x, y) = edge ? Rgba{0, 0, 0, 255} : Rgba{0xc0, 0xc0, 0xc0, 255};
        }
    return face;
}

OlderClock olderClockSettings(std::string_view themePath, const ini::IniFile& file, std::string_view section) {
    OlderClock older;
    formats::AnalogClockSettings& s = older.settings;
    auto integer = [&](const char* key, int fallback) { return file.readInteger(section, key, fallback); };

    s.format = file.readString(section, "format", "hh:mm");
    if (s.format.empty()) s.format = "hh:mm";
    s.font.name = file.readString(section, "fontname", "MS Sans Serif");
    s.font.size = integer("fontsize", 8);
    s.font.colour = uint32_t(integer("fontcolor", 9008758));
    const std::string style = toLowerAscii(file.readString(section, "fontstyle", "normal"));
    // Any word other than these three, in whatever case, counts as normal.
    s.font.style = style == "bold" ? 1 : style == "italic" ? 2 : style == "bolditalic" ? 3 : 0;

    struct HandDefaults {
        int width, length;
    } const defaults[formats::kClockHands] = {{2, 30}, {1, 40}, {1, 45}};
    const int centreX = integer("cx", 50), centreY = integer("cy", 50);
    for (int i = 0; i < formats::kClockHands; ++i) {
        const std::string n = std::to_string(i + 1);
        formats::HandSettings& hand = s.hands[size_t(i)];
        hand.width = integer(("width" + n).c_str(), defaults[i].width);
        hand.length = integer(("length" + n).c_str(), defaults[i].length);
        hand.tail = integer(("tail" + n).c_str(), 0);
        hand.colour = uint32_t(integer(("color" + n).c_str(), 0));
        // Any number but 1 hides the hand.
        hand.show = integer(("show" + n).c_str(), 1) == 1;
        hand.centreX = centreX;
        hand.centreY = centreY;
        hand.usesPicture = false;
    }
    s.digitalX = integer("ddx", 10);
    s.digitalY = integer("ddy", 5);
    s.showDigital = file.readBool(section, "showdd", false);
    s.topX = s.topY = 0;
    s.backgroundMask = Image{};
    s.digitsPicture = Image{};

    const std::string pictureName = equalsIgnoringCase(section, "aclock") ? "t_clock2.bmp" : std::string(section) + ".bmp";
    // Set before the file is tried: the assignment below happens only after decodeBmp has
    // returned, so a failed read or decode leaves this face in place.
    s.background = drawnDefaultFace();
    if (std::optional<std::string> path = pictureFilePath(themePath, pictureName)) {
        try {
            std::vector<uint8_t> bytes = formats::readFile(*path);
            s.background = formats::decodeBmp(bytes.data(), bytes.size(), *path);
        } catch (const UserError& e) {
            older.problem = e.what();
        }
    }
    return older;
}

}  // namespace kae::theme
