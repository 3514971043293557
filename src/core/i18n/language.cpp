/*
 * Finds the language file for a stored language name and looks up interface texts in it, with a
 * default for whatever is missing. A numbered lookup first maps its number to a TextKey through
 * the tables below, then languageText builds a LanguageTexts for that one read. LanguageTexts
 * holds the opened file and the code page of the language, and converts what it reads to UTF-8.
 * The tables are constant, so the lookups share no changing state.
 */
#include "core/i18n/language.h"

#include <array>

#include "core/text/charset.h"
#include "core/text/codepage.h"
#include "core/files/theme_folder.h"

namespace kae::i18n {

namespace {

constexpr std::string_view kEnglish = "English";
constexpr std::string_view kEnglishDefault = "English (default)";

// Pairs a number with its key explicitly, because object numbers have gaps (4 to 9 name nothing)
// and some keys lie outside "objects".
struct NumberedKey {
    int number;
    TextKey key;
};

constexpr NumberedKey kObjectKeys[] = {
    {0, {"objects", "desktop", kNotFound}},      {1, {"objects", "button", kNotFound}},
    {2, {"objects", "textbutton", kNotFound}},   {3, {"objects", "picture", kNotFound}},
    {10, {"objects", "form", kNotFound}},        {11, {"objects", "taskbar", kNotFound}},
    {12, {"objects", "tray", kNotFound}},        {13, {"objects", "clock", kNotFound}},
    {14, {"objects", "program", kNotFound}},     {15, {"objects", "theme", kNotFound}},
    {16, {"objects", "shape", kNotFound}},       {17, {"objects", "html", kNotFound}},
    {18, {"objects", "text", kNotFound}},        {19, {"objects", "inputbox", kNotFound}},
    {20, {"objects", "menu", kNotFound}},        {21, {"objects", "script", kNotFound}},
    {22, {"objects", "sound", kNotFound}},       {23, {"objects", "mainmenu", kNotFound}},
    {24, {"objects", "themelist", kNotFound}},   {25, {"objects", "list", kNotFound}},
    {28, {"objects", "calendar", kNotFound}},
    // The hot-key panel and the about page take their names from a label and
    // a button; a file without them leaves those names empty.
    {26, {"labels", "hotkey", ""}},              {27, {"buttons", "about", ""}},
};

// The position is the label number: 0 is "locktheme", 18 is "tst". Inserting or removing an entry
// in the middle renumbers every label after it, and the array size must follow the list, since a
// size too large would leave empty keys at the end.
constexpr std::array<std::string_view, 72> kLabelKeys = {
    "locktheme", "drg",      "cthm",     "lang",      "thm",      "disable",   "dd",        "enable",
    "sse",       "aso",      "wa",       "usw",       "mp",       "hand",      "arrow",     "trayicon",
    "closetheme", "ttb",     "tst",      "tcl",       "wtb",      "sound1",    "sound2",    "sound3",
    "sound4",    "sound5",   "soundp",   "tname",     "author",   "email",     "homepage",  "descr",
    "days",      "today",    "dofw",     "fdofw",     "month",    "year",      "grd",       "atb",
    "uxy",       "select",   "event",    "csr",       "centerx",  "centery",   "selelement", "harrow",
    "marrow",    "sarrow",   "ddisplay", "sharrow",   "shdd",     "langicon",  "conicon",   "recfiles",
    "sav0",      "sav1",     "sav2",     "sav3",      "sav4",     "sav5",      "sav6",      "sav9",
    "i1",        "i2",       "mbdelay",  "ppcolor",   "usestartup", "f44",     "settings",  "crect",
};

// Positions again, not the digits in the keys: plug-in label 1 is "lvdm3".
constexpr std::array<std::string_view, 4> kPluginLabelKeys = {"lvdm1", "lvdm3", "lvdm4", "lvdm5"};

// The message keys are fixed strings, so that TextKey can point at them.
constexpr std::array<std::string_view, 11> kMessageKeys = {
    "mess", "mess2", "mess2", "mess3", "mess4", "mess5", "mess6", "mess7", "mess8", "mess9", "mess10",
};

}  // namespace

// Both the file lookup and the choice of code page go through this function, so they agree on
// which language is meant.
std::string languageName(std::string_view storedName) {
    if (storedName.empty() || storedName == kEnglishDefault) return std::string(kEnglish);
    return std::string(storedName);
}

std::optional<std::string> languageFilePath(const LanguageSource& source) {
    const std::string name = languageName(source.language);
    // resolveFile refuses names that climb out of the folder ("../x").
    std::optional<std::string> path = theme::resolveFile(source.programPath, "languages/" + name + ".lng");
    // A refused name and a missing file give the same result, so callers simply fall back to the
    // built-in texts.
    if (!path || !theme::fileExists(*path)) return std::nullopt;
    return path;
}

// Compares the name as chosen, without languageName: "English (default)" gives the shared file,
// while plain "English" gives "English.mnu".
std::string mainMenuFileFor(std::string_view chosenName) {
    if (chosenName == kEnglishDefault) return "mainmenu.mnu";
    return std::string(chosenName) + ".mnu";
}

TextKey messageKey(int n) {
    // Entry 0, "mess", is kept for numbers without a message of their own, so the range starts at
    // 1. Entries 1 and 2 are both "mess2", which lets n index the table directly.
    if (n >= 1 && n <= 10) return {"messages", kMessageKeys[n], kNotFound};
    if (n == 38) return {"messages", "mess38", kNotFound};
    return {"messages", kMessageKeys[0], kNotFound};
}

std::optional<TextKey> objectKey(int n) {
    // A linear search, so the order of the table does not matter as long as numbers are not
    // repeated; the first match would win.
    for (const NumberedKey& entry : kObjectKeys)
        if (entry.number == n) return entry.key;
    return std::nullopt;
}

std::optional<TextKey> labelKey(int n) {
    // The size is cast to int to keep the comparison signed, and negative numbers are turned away
    // before they can become an index.
    if (n < 0 || n >= static_cast<int>(kLabelKeys.size())) return std::nullopt;
    return TextKey{"labels", kLabelKeys[n], kNotFound};
}

std::optional<TextKey> pluginLabelKey(int n) {
    if (n < 0 || n >= static_cast<int>(kPluginLabelKeys.size())) return std::nullopt;
    return TextKey{"plugins", kPluginLabelKeys[n], kNotFound};
}

// The code page comes from the language name, not from the file, so it is set even when no file is
// found. In that case file_ stays empty and text() returns its fallbacks.
LanguageTexts::LanguageTexts(const LanguageSource& source)
    : codePage_(codePageForLanguage(languageName(source.language))) {
    if (std::optional<std::string> path = languageFilePath(source)) file_.emplace(*path);
}

std::string LanguageTexts::text(std::string_view section, std::string_view key, std::string_view fallback) const {
    if (!file_) return std::string(fallback);
    std::optional<std::string> value = file_->value(section, key);
    // The test is for an absent value, not an empty one: an empty string that the store returns is
    // passed on as the text.
    if (!value) return std::string(fallback);
    // Files with a byte-order mark come back from the INI store as UTF-8;
    // decoding them as such still keeps any stray byte instead of passing it on.
    const bool unicode = file_->encoding() != ini::TextEncoding::CodePage;
    return decodeCodePage(*value, unicode ? kUtf8CodePage : codePage_);
}

std::string languageText(const LanguageSource& source, std::string_view section, std::string_view key,
                         std::string_view fallback) {
    // The file is opened and dropped again within this call; code that reads many keys should keep
    // one LanguageTexts instead.
    return LanguageTexts(source).text(section, key, fallback);
}

namespace {
std::string lookup(const LanguageSource& source, const std::optional<TextKey>& key) {
    // An unknown number is answered without opening the file. This differs from a known key with
    // an empty fallback: object 4 reads "not found", while object 26 reads as empty when its label
    // is missing.
    if (!key) return std::string(kNotFound);
    return languageText(source, key->section, key->key, key->fallback);
}
}  // namespace

// messageKey returns a key for any number, so the "not found" shortcut in lookup is never taken
// here; message 11 reads "mess".
std::string messageText(const LanguageSource& source, int n) { return lookup(source, messageKey(n)); }
std::string objectName(const LanguageSource& source, int n) { return lookup(source, objectKey(n)); }
std::string labelText(const LanguageSource& source, int n) { return lookup(source, labelKey(n)); }
std::string pluginLabel(const LanguageSource& source, int n) { return lookup(source, pluginLabelKey(n)); }

// These two have fixed keys and readable English fallbacks, so a missing entry still gives a
// usable caption instead of "not found".
std::string pluginKindName(const LanguageSource& source) { return languageText(source, "objects", "plugin", "Plugin"); }
std::string timerKindName(const LanguageSource& source) { return languageText(source, "objects", "timer", "Timer"); }

}  // namespace kae::i18n
