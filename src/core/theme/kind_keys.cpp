/*
 * Holds the known keys of each kind of theme section and finds a key by name without regard to
 * case. Small key lists are joined into one list per kind; table() registers them with Table::add
 * on first use, and Table::finish then builds a hash table for each kind. The public functions
 * hand out pointers and references into that one table, which does not change afterwards. findKey
 * relies on this: it tells from a kind's address which hash table belongs to it.
 */
#include "core/theme/kind_keys.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/ini/ini_syntax.h"

namespace kae::theme {

namespace {

using V = KeyValue;
using F = KeyFile;

using Keys = std::vector<KeyInfo>;

// Copies the parts one after the other and keeps duplicates; since finish() lets the first of a
// name win, an earlier part takes precedence over a later one.
Keys join(std::initializer_list<Keys> parts) {
    Keys all;
    for (const Keys& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The four font keys every object page reads before its own keys.
const Keys kObjectFont = {
    {"fontname", V::Text}, {"fontsize", V::Integer}, {"fontcolor1", V::Colour}, {"fontstyle", V::Text}};
// Theme-wide elements keep one font colour without a number.
const Keys kThemeWideFont = {
    {"fontname", V::Text}, {"fontsize", V::Integer}, {"fontcolor", V::Colour}, {"fontstyle", V::Text}};
// Kinds without a "locked" key list "type" by themselves instead of joining this.
const Keys kTypeAndLock = {{"type", V::Integer}, {"locked", V::Boolean}};
const Keys kPlace = {{"x", V::Integer}, {"y", V::Integer}, {"width", V::Integer}, {"height", V::Integer},
                     {"align", V::Integer}};
// The place of a form or list itself. The trailing f keeps these names apart from the x, y, width,
// height and align of the default button, which stand in the same key list.
const Keys kFormPlace = {{"xf", V::Integer},     {"yf", V::Integer},    {"widthf", V::Integer},
                         {"heightf", V::Integer}, {"alignf", V::Integer}};
const Keys kIndents = {{kIndentKeys[0], V::Integer},
                       {kIndentKeys[1], V::Integer},
                       {kIndentKeys[2], V::Integer},
                       {kIndentKeys[3], V::Integer}};

// A button's own keys; forms and lists hold them for their default button.
const Keys kButtonKeys = {
    {"opacity", V::Integer},   {"command", V::Command},   {"path", V::Text},
    {"command2", V::Command},  {"command3", V::Command},  {"command4", V::Command},
    {"icon", V::Text, F::Icon}, {"text", V::Text},        {"hint", V::Text},
    {"smallicon", V::Integer}, {"iconsize2", V::Integer}, {"iconsize3", V::Integer},
    {"showicon", V::Boolean},  {"x label", V::Integer},   {"y label", V::Integer},
    {"x icon", V::Integer},    {"y icon", V::Integer},    {"shadow", V::Colour},
    {"fontcolor2", V::Colour}, {"fontcolor3", V::Colour}, {"textflags", V::Integer},
    {"picture", V::Text, F::StatePicture}};
// The same five names as kPlace; in a form or list they belong to the default button, beside
// kFormPlace.
const Keys kButtonPlace = {{"x", V::Integer}, {"y", V::Integer}, {"width", V::Integer}, {"height", V::Integer},
                           {"align", V::Integer}};

const Keys kFormKeys = {
    {"grid", V::Integer},        {"closemethod", V::Integer},      {"savebackground", V::Boolean},
    {"panelmode", V::Boolean},   {"wallpaper", V::Text, F::Wallpaper}, {"autostart", V::Command},
    {"autoclose", V::Command},   {"color", V::Colour},            {"wallpaper style", V::Integer},
    {"wallpaper eff", V::Integer}, {"defbutton", V::Integer},     {"effect", V::Integer},
    {"effect2", V::Integer}};

const Keys kPictureKeys = {{"picture", V::Text, F::Picture}, {"opacity", V::Integer}, {"fixed", V::Boolean},
                           {"pic eff", V::Integer}};

const Keys kShapeKeys = {{"picture", V::Text, F::Shape}, {"opacity", V::Integer},  {"color", V::Colour},
                         {"border color", V::Colour},   {"border color 2", V::Colour}, {"border width", V::Integer},
                         {"transparent", V::Boolean}};

const Keys kTextBlockKeys = {{"text", V::Text},          {"filename", V::Text, F::Text}, {"lockchanges", V::Integer},
                             {"backcolor", V::Colour},   {"shadowcolor", V::Colour},     {"alignment", V::Integer}};

// Shared by the HTML view and the flash view.
const Keys kHtmlKeys = {{"filename", V::Text, F::Page}, {"hideonlywithform", V::Boolean}};

// "command" is Text here and not Command as for a button, since it can hold words such as "enter
// password" (see inputBoxKindOfCommand).
const Keys kInputBoxKeys = {{"color", V::Colour}, {"bordercolor", V::Colour}, {"command", V::Text},
                            {"for object", V::Text}, {"psw1", V::Text}, {"command2", V::Command}};

const Keys kListKeys = {{"listfrom", V::Integer},  {"openfolder", V::Integer}, {"saveposition", V::Boolean},
                        {"firstitem", V::Integer}, {"sorting", V::Integer},    {"listcommand", V::Text},
                        {"mask", V::Text},         {"defbutton", V::Integer},  {"locklist", V::Text},
                        {"listpath", V::Text}};

// Brings its own x, y and align and has no width or height, so it is joined without kPlace.
const Keys kThemeListKeys = {{"path", V::Text},           {"x", V::Integer},       {"y", V::Integer},
                             {"align", V::Integer},       {"rows", V::Integer},    {"columns", V::Integer},
                             {"scale", V::Integer},       {"border color", V::Colour},
                             {"border color 2", V::Colour}};

const Keys kCalendarKeys = {{"textblock", V::Text}, {"showd", V::Boolean},  {"showtd", V::Boolean},
                            {"shows", V::Boolean},  {"showe", V::Boolean},  {"showc", V::Boolean},
                            {"showcp", V::Boolean}, {"showg", V::Boolean},  {"month", V::Integer},
                            {"year", V::Integer}};

// The taskbar and the tray share their keys; `windowstaskbar` is the panel
// page's switch of the system's own taskbar, `textorhint` the older form of
// the hint and text switches.
const Keys kTaskbarKeys = {
    {"tversion", V::Integer},      {"visible", V::Boolean},       {"scaled", V::Boolean},
    {"ontop", V::Boolean},         {"orientation", V::Integer},   {"resizedirection", V::Integer},
    {"x", V::Integer},             {"y", V::Integer},             {"width", V::Integer},
    {"height", V::Integer},        {"elementwidth", V::Integer},  {"elementheight", V::Integer},
    {"showhint", V::Boolean},      {"showtext", V::Boolean},      {"textorhint", V::Boolean},
    {"iconsize", V::Integer},      {"offset", V::Integer},        {"offsety", V::Integer},
    {"numberelements", V::Integer}, {"fontcolor2", V::Colour},    {"fontcolor3", V::Colour},
    {"align", V::Integer},         {"windowstaskbar", V::Boolean}};

// Like the theme list, a clock has a position but no size, so kPlace is not joined to it.
const Keys kClockKeys = {{"format", V::Text},        {"visible", V::Boolean},  {"ontop", V::Boolean},
                         {"x", V::Integer},          {"y", V::Integer},        {"align", V::Integer},
                         {"enablescripts", V::Boolean}, {"timezone", V::Integer}};

// The panel and the about-theme page share the section "theme".
const Keys kThemeKeys = {{"locktheme", V::Boolean}, {"onback", V::Integer},   {"autostart", V::Command},
                         {"closetheme", V::Command}, {"wy", V::Integer},      {"wx", V::Integer},
                         {"wr", V::Integer},        {"wb", V::Integer},       {"useworkarea", V::Boolean},
                         {"name", V::Text},         {"author", V::Text},      {"email", V::Text},
                         {"homepage", V::Text}};

const Keys kMenuChoiceKeys = {{"type", V::Integer}, {"localmenu", V::Text, F::Menu}};

// Complete in itself: it has its own type and font keys, with two font colours, and is registered
// without any of the shared lists.
const Keys kMenuSettingsKeys = {
    {"type", V::Integer},     {"showicons", V::Boolean},  {"iconsize", V::Integer},   {"itemheight", V::Integer},
    {"color1", V::Colour},    {"color2", V::Colour},      {"color3", V::Colour},      {"color4", V::Colour},
    {"fontcolor1", V::Colour}, {"fontcolor2", V::Colour}, {"fontname", V::Text},      {"fontsize", V::Integer},
    {"fontstyle", V::Text}};

// The analog clock's placement keys, and the older keys of a clock without
// a readable clock file, which describe its face.
const Keys kAnalogClockKeys = {
    {"x", V::Integer},       {"y", V::Integer},       {"format", V::Text},     {"timezone", V::Integer},
    {"align", V::Integer},   {"visible", V::Boolean}, {"width1", V::Integer},  {"width2", V::Integer},
    {"width3", V::Integer},  {"length1", V::Integer}, {"length2", V::Integer}, {"length3", V::Integer},
    {"tail1", V::Integer},   {"tail2", V::Integer},   {"tail3", V::Integer},   {"color1", V::Colour},
    {"color2", V::Colour},   {"color3", V::Colour},   {"show1", V::Boolean},   {"show2", V::Boolean},
    {"show3", V::Boolean},   {"cx", V::Integer},      {"cy", V::Integer},      {"ddx", V::Integer},
    {"ddy", V::Integer},     {"showdd", V::Boolean}};

// No "type" key: a timer is reached through timerKeys() and not by a type code, and the day script
// likewise.
const Keys kTimerKeys = {{"interval", V::Integer}, {"command", V::Text}, {"enabled", V::Boolean}};
const Keys kDayScriptKeys = {{"script", V::Text}};

// Each kind's keys by their case-folded hash: the check looks up every key
// line of a theme, so this is an open-addressing table, not a walk.
constexpr size_t kSlots = 256;  // a power of two, above twice the keys of any kind
// Negative, so it cannot be mistaken for an index into a key list.
constexpr int16_t kFree = -1;

// Names equal without case hash alike: the length and three of the bytes,
// each with 0x20 set, which lower-cases letters (other bytes may then meet,
// which only costs a comparison). Key names differ early, late or in length.
size_t slotOf(std::string_view name) {
    // An empty name has no first or last byte to read; it gets a fixed slot, and the comparison of
    // names then decides as usual.
    if (name.empty()) return 0;
    size_t n = name.size();
    size_t hash = n * 0x9E3779B1u;
    hash ^= size_t(uint8_t(name[0]) | 0x20) * 0x85EBCA77u;
    hash ^= size_t(uint8_t(name[n - 1]) | 0x20) * 0xC2B2AE3Du;
    hash ^= size_t(uint8_t(name[n / 2]) | 0x20) * 0x27D4EB2Fu;
    // The mask keeps the low 8 bits; the shift first mixes bits 15 to 22 into them, so that higher
    // bits of the products count too.
    return (hash ^ (hash >> 15)) & (kSlots - 1);
}

// Keys are stored lower case and mostly written so.
bool sameName(std::string_view known, std::string_view name) {
    if (known.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char a = known[i], b = name[i];
        // Only capitals in `name` are folded: "FontName" matches the known "fontname", but a known
        // name written with a capital would not match its lower-case spelling. New entries in the
        // key lists must therefore be lower case.
        if (a != b && (b < 'A' || b > 'Z' || a != b - 'A' + 'a')) return false;
    }
    return true;
}

// The three vectors run in parallel: position i in keys, kinds and slots is the same kind. All
// add() calls come first, then one finish(); a kind added after that would have no span and no
// slots.
struct Table {
    std::vector<Keys> keys;  // owns what the kinds' spans show
    std::vector<KindKeys> kinds;
    std::vector<std::vector<int16_t>> slots;  // by kind: index into its keys, or kFree
    // Positions in `kinds` of the two kinds that have no type code.
    size_t timer = 0, dayScript = 0;

    // The kind's span of keys stays empty here; finish() sets it when all lists are in place.
    void add(std::string_view kind, std::optional<int> type, Keys k, bool open = false) {
        keys.push_back(std::move(k));
        kinds.push_back({kind, type, {}, open});
    }
    void finish() {
        slots.assign(kinds.size(), std::vector<int16_t>(kSlots, kFree));
        for (size_t i = 0; i < kinds.size(); ++i) {
            kinds[i].keys = keys[i];
            // Runs from the last key to the first, so a repeated name is overwritten by its
            // earlier entry: with one name at 3 and 9, the slot gets 9 first and ends with 3.
            for (size_t k = keys[i].size(); k-- > 0;) {  // the first of a name wins
                size_t at = slotOf(keys[i][k].key);
                // Steps on past slots taken by other names, wrapping at the end, until it meets a
                // free slot or the same name. A free one is there to be met: the longest list,
                // that of a form, has 55 keys for 256 slots.
                while (slots[i][at] != kFree && !ini::equalsNoCase(keys[i][size_t(slots[i][at])].key, keys[i][k].key))
                    at = (at + 1) & (kSlots - 1);
                slots[i][at] = int16_t(k);
            }
        }
    }
};

// Built once, on the first call, even when several threads make it. The key lists above are built
// at program start, so a static initialiser in another source file must not call this: it could
// find them still empty.
const Table& table() {
    static const Table t = [] {
        Table t;
        // Saves regrowth only; the number of kinds may exceed it, because the spans are not taken
        // before finish().
        t.keys.reserve(32);
        // The desktop and a form share this list: their own keys and those of their default
        // button.
        Keys form = join({kTypeAndLock, kFormPlace, kIndents, kFormKeys, kObjectFont, kButtonKeys, kButtonPlace});
        t.add("desktop", 0, form);
        t.add("form", 10, form);
        t.add("button", 1, join({kTypeAndLock, kButtonPlace, kButtonKeys, kObjectFont}));
        // Listed, never written by the editor and shown by no page: its keys are the shell's.
        t.add("text button", 2, join({kTypeAndLock}), true);
        t.add("picture", 3, join({kTypeAndLock, kPlace, kPictureKeys, kObjectFont}));
        t.add("shape", 16, join({kTypeAndLock, kPlace, kShapeKeys, kIndents, kObjectFont}));
        t.add("text block", 18, join({kTypeAndLock, kPlace, kTextBlockKeys, kIndents, kObjectFont}));
        t.add("html view", 17, join({kTypeAndLock, kPlace, kHtmlKeys, kIndents, kObjectFont}));
        t.add("flash view", 28, join({kTypeAndLock, kPlace, kHtmlKeys, kIndents, kObjectFont}));
        t.add("input box", 19, join({kTypeAndLock, kPlace, kInputBoxKeys, kObjectFont}));
        t.add("theme list", 24, join({kTypeAndLock, kThemeListKeys, kObjectFont}));
        t.add("list", 26,
              join({kTypeAndLock, kListKeys, kFormPlace, kIndents, kObjectFont, kButtonKeys, kButtonPlace}));
        t.add("calendar", 30, join({kTypeAndLock, kPlace, kCalendarKeys, kObjectFont}));
        t.add("analog clock", 27, join({kTypeAndLock, kAnalogClockKeys, kThemeWideFont}));
        // Only "type" is known here, and the kind is marked open like the text button above.
        t.add("plug-in", 25, join({{{"type", V::Integer}}}), true);
        t.add("taskbar", 11, join({kTypeAndLock, kTaskbarKeys, kIndents, kThemeWideFont}));
        t.add("system tray", 12, join({kTypeAndLock, kTaskbarKeys, kIndents, kThemeWideFont}));
        t.add("clock", 13, join({kTypeAndLock, kClockKeys, kThemeWideFont}));
        t.add("theme", 15, join({{{"type", V::Integer}}, kThemeKeys}));
        t.add("main menu", 9999, kMenuChoiceKeys);
        t.add("menu settings", 23, kMenuSettingsKeys);
        // Read before add(), so it is the position the next kind is about to get; keep the two
        // lines together.
        t.timer = t.kinds.size();
        // Without a type code, kindKeysOfType cannot return this kind.
        t.add("timer", std::nullopt, kTimerKeys);
        t.dayScript = t.kinds.size();
        t.add("day script", std::nullopt, kDayScriptKeys);
        t.finish();
        // The result is built in place or moved, never copied. A move keeps the vectors' buffers,
        // so the spans in `kinds` stay valid; in a copy they would still point into the destroyed
        // original.
        return t;
    }();
    return t;
}

}  // namespace

// The span and its elements last until the program's static objects are destroyed, so callers may
// keep pointers to a kind.
std::span<const KindKeys> allKindKeys() { return table().kinds; }

// Walks the kinds in the order they were added. A kind whose type code is nullopt equals no number
// and is passed over; an unknown code gives nullptr.
const KindKeys* kindKeysOfType(int typeCode) {
    for (const KindKeys& k : table().kinds)
        if (k.typeCode == typeCode) return &k;
    return nullptr;
}

const KindKeys& timerKeys() { return table().kinds[table().timer]; }
const KindKeys& dayScriptKeys() { return table().kinds[table().dayScript]; }

// Returns the key's entry or nullptr. Pass the kind by reference as the functions above return it:
// a copy has another address and takes the slower walk, with the same rule that the first of a
// name wins.
const KeyInfo* findKey(const KindKeys& kind, std::string_view key) {
    const Table& t = table();
    const KindKeys* begin = t.kinds.data();
    const KindKeys* end = begin + t.kinds.size();
    // std::less orders pointers to unrelated objects consistently, which a plain < does not
    // promise.
    if (std::less<>()(&kind, begin) || !std::less<>()(&kind, end)) {  // a kind made elsewhere
        for (const KeyInfo& k : kind.keys)
            if (ini::equalsNoCase(k.key, key)) return &k;
        return nullptr;
    }
    // The distance from the first kind is the kind's position, which also selects its slots.
    const std::vector<int16_t>& slots = t.slots[size_t(&kind - begin)];
    // Must start and step exactly as finish() does, or stored keys would be missed. It has no end
    // condition because each kind's table keeps free slots.
    for (size_t at = slotOf(key);; at = (at + 1) & (kSlots - 1)) {
        // Nothing is ever removed from a table, so a free slot proves the name absent: finish()
        // would have put it here or earlier.
        if (slots[at] == kFree) return nullptr;
        const KeyInfo& k = kind.keys[size_t(slots[at])];
        if (sameName(k.key, key)) return &k;
    }
}

}  // namespace kae::theme
