/*
 * Turns a clock file that is already read into named values for text or JSON output. Values of the
 * three hands are added through parallel arrays of pointers and names, and the remaining settings
 * one by one. The order of the calls is the order of the output. Pictures appear only as their
 * sizes.
 */
#include "info_vclock.h"

#include <string>

namespace kae::tool {

void clockFileFields(const formats::ClockFile& file, Fields& out) {
    const formats::AnalogClockSettings& s = file.settings;
    // Put in hour, minute, second order through the named indices, so entry i matches names[i]
    // whatever values those indices have.
    const formats::HandSettings* hands[3] = {&s.hands[formats::kHourHand], &s.hands[formats::kMinuteHand],
                                             &s.hands[formats::kSecondHand]};
    const std::string names[3] = {"hour", "minute", "second"};
    // Adds one field for all three hands: "width" gives hourwidth, minutewidth and secondwidth.
    // The cast selects the numeric overload for whatever type the member has.
    auto perHand = [&](const std::string& field, auto value) {
        for (int i = 0; i < 3; ++i) out.add(names[i] + field, (long long)value(*hands[i]));
    };
    out.add("format", "vclock");
    out.add("version", file.version);
    // Flags are written as the numbers 1 and 0, in JSON as well.
    for (int i = 0; i < 3; ++i) out.add("show" + names[i], hands[i]->show ? 1 : 0);
    out.add("showdigital", s.showDigital ? 1 : 0);
    perHand("width", [](const formats::HandSettings& h) { return h.width; });
    perHand("color", [](const formats::HandSettings& h) { return h.colour; });
    perHand("length", [](const formats::HandSettings& h) { return h.length; });
    perHand("tail", [](const formats::HandSettings& h) { return h.tail; });
    out.add("digitalx", s.digitalX);
    out.add("digitaly", s.digitalY);
    // Grouped by hand, unlike perHand: hourcx, hourcy, then minutecx and so on.
    for (int i = 0; i < 3; ++i) {
        out.add(names[i] + "cx", hands[i]->centreX);
        out.add(names[i] + "cy", hands[i]->centreY);
    }
    out.add("fontcolor", s.font.colour);
    out.add("fontsize", s.font.size);
    out.add("fontstyle", s.font.style);
    out.add("clockformat", s.format);
    out.add("fontname", s.font.name);
    out.add("topx", s.topX);
    out.add("topy", s.topY);
    out.add("flags", file.flags);
    // A picture 200 wide and 100 high gives the text 200x100, which JSON output quotes.
    auto size = [](const Image& image) { return std::to_string(image.width) + "x" + std::to_string(image.height); };
    out.add("background", size(s.background));
    out.add("mask", size(s.backgroundMask));
    out.add("digits", size(s.digitsPicture));
    out.add("top", size(s.topPicture));
    for (int i = 0; i < 3; ++i) out.add(names[i] + "picture", size(hands[i]->picture));
}

}  // namespace kae::tool
