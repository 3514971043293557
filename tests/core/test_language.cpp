// Language files: where they are found, the numbered lookups with their
// defaults and exceptions, decoding, and the language files shipped with the editor.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/text/charset.h"
#include "core/text/codepage.h"
#include "core/i18n/language.h"
#include "core/ini/ini_file.h"
#include "core/theme/main_menu.h"
#include "core/theme/menu_file.h"
#include "core/files/theme_folder.h"
#include "support/temp_folder.h"

using namespace kae::i18n;
using kae::test::TempFolder;

namespace {

// Writes languages/NAME with the lines joined by CR LF.
void writeLanguage(const TempFolder& program, const std::string& fileName, const std::vector<std::string>& lines) {
    std::string bytes;
    // The last line gets a line end too. The strings go out as raw bytes, with no change of
    // encoding.
    for (const std::string& line : lines) bytes += line + "\r\n";
    program.write("languages/" + fileName, bytes);
}

// Only pairs the folder with the language name as a setting would hold it. No file is touched, so
// a source can be made before its language file exists.
LanguageSource source(const TempFolder& program, const std::string& language) {
    return {program.folder(), language};
}

// The same pairing for the data folder of the source tree. KAE_SOURCE_DIR has to come from the
// build, so these tests read the real language files and not copies.
LanguageSource shipped(const std::string& language) { return {std::string(KAE_SOURCE_DIR) + "/data/", language}; }

}  // namespace

// The empty name and "English (default)" both stand for English, whose menu has the fixed name
// mainmenu.mnu. Another language puts its own name before .mnu.
TEST(Language, NameRules) {
    EXPECT_EQ(languageName(""), "English");
    EXPECT_EQ(languageName("English (default)"), "English");
    EXPECT_EQ(languageName("German"), "German");
    EXPECT_EQ(mainMenuFileFor("English (default)"), "mainmenu.mnu");
    EXPECT_EQ(mainMenuFileFor("German"), "German.mnu");
}

TEST(Language, FileIsFoundWithoutRegardToCase) {
    struct Case { const char* stored; const char* fileOnDisk; bool found; };
    const Case cases[] = {
        {"English (default)", "English.lng", true},
        {"", "English.lng", true},
        {"german", "German.lng", true},
        {"GERMAN", "german.LNG", true},
        {"Missing", "English.lng", false},
        {"../outside", "English.lng", false},   // never a file outside the languages folder
    };
    for (const Case& c : cases) {
        // A new folder for each case: with a shared one, German.lng from one case could answer the
        // lookup of "GERMAN" in the next.
        TempFolder program;
        writeLanguage(program, c.fileOnDisk, {"[buttons]", "close=x"});
        // This file lies beside the languages folder, where "../outside" would lead. Without it
        // the last case would pass merely because there was nothing to find.
        program.write("outside.lng", "[buttons]\r\nclose=y\r\n");
        std::optional<std::string> path = languageFilePath(source(program, c.stored));
        EXPECT_EQ(path.has_value(), c.found) << c.stored;
        if (path) {
            // The path keeps the spelling on disk, not the one asked for: "GERMAN" gives a path
            // ending in german.LNG.
            EXPECT_EQ(*path, (program.path() / "languages" / c.fileOnDisk).string());
        }
    }
}

TEST(Language, MissingFileGivesTheDefaults) {
    TempFolder program;
    const LanguageSource english = source(program, "English");
    EXPECT_EQ(messageText(english, 7), "not found");
    EXPECT_EQ(objectName(english, 1), "not found");
    // Objects 26 and 27 take their names from the hotkey label and the about button, and fall back
    // to an empty text instead of "not found".
    EXPECT_EQ(objectName(english, 26), "");
    EXPECT_EQ(objectName(english, 27), "");
    EXPECT_EQ(labelText(english, 0), "not found");
    EXPECT_EQ(pluginLabel(english, 0), "not found");
    EXPECT_EQ(pluginKindName(english), "Plugin");
    EXPECT_EQ(timerKindName(english), "Timer");
    // Here the caller supplies the default, so the text can stay usable without a language file.
    EXPECT_EQ(languageText(english, "buttons", "close", "Close"), "Close");
    // hasFile tells a missing file apart from one that merely lacks keys; the texts alone do not
    // show the difference.
    EXPECT_FALSE(LanguageTexts(english).hasFile());
}

TEST(Language, MessageKeys) {
    TempFolder program;
    // The key "mess" without a number is the fallback: message 11 has no key of its own and so
    // gives "other".
    std::vector<std::string> lines{"[messages]", "mess=other"};
    // mess1 is left out on purpose of the case below: message 1 must be read from mess2, not from
    // the fallback.
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 38}) lines.push_back("mess" + std::to_string(n) + "=m" + std::to_string(n));
    writeLanguage(program, "English.lng", lines);
    struct Case { int n; const char* expected; };
    const Case cases[] = {
        {1, "m2"},  // message 1 shares the text of message 2
        {2, "m2"}, {3, "m3"}, {7, "m7"}, {10, "m10"}, {38, "m38"},
        {0, "other"}, {11, "other"}, {37, "other"}, {39, "other"}, {-1, "other"},
    };
    for (const Case& c : cases) EXPECT_EQ(messageText(source(program, "English"), c.n), c.expected) << c.n;

    // With no [messages] section even the "mess" fallback is gone, which leaves the built-in "not
    // found".
    writeLanguage(program, "Bare.lng", {"[objects]", "button=Button"});
    EXPECT_EQ(messageText(source(program, "Bare"), 7), "not found");
}

TEST(Language, ObjectNamesLabelsAndPluginLabels) {
    TempFolder program;
    // The numbers passed to the lookups are not the numbers in the keys: plugin label 0 reads
    // lvdm1, but plugin label 3 reads lvdm5.
    writeLanguage(program, "English.lng",
                  {"[objects]", "desktop=Desktop", "clock=Clock", "calendar=Calendar", "timer=Ticker",
                   "[labels]", "hotkey=Hot Keys", "locktheme=Lock", "csr=Resolution", "crect=Rectangle",
                   "[buttons]", "about=About", "[plugins]", "lvdm1=Style", "lvdm5=Classic"});
    // This file has neither [labels] nor [buttons], so objects 26 and 27 come out empty while
    // object 0 is still found.
    writeLanguage(program, "Other.lng", {"[objects]", "desktop=Bureau"});
    const LanguageSource english = source(program, "English");
    const LanguageSource other = source(program, "Other");
    // kind picks the lookup: 'o' for object names, 'l' for labels and 'p' for plugin labels.
    struct Case { const LanguageSource* from; char kind; int n; const char* expected; };
    const Case cases[] = {
        {&english, 'o', 0, "Desktop"},   {&english, 'o', 13, "Clock"},      {&english, 'o', 28, "Calendar"},
        {&english, 'o', 26, "Hot Keys"}, {&english, 'o', 27, "About"},      {&english, 'o', 1, "not found"},
        {&english, 'o', 4, "not found"}, {&english, 'o', 29, "not found"},
        {&other, 'o', 0, "Bureau"},      {&other, 'o', 26, ""},             {&other, 'o', 27, ""},
        {&english, 'l', 0, "Lock"},      {&english, 'l', 43, "Resolution"}, {&english, 'l', 71, "Rectangle"},
        {&english, 'l', 1, "not found"}, {&english, 'l', 72, "not found"},  {&english, 'l', -1, "not found"},
        {&english, 'p', 0, "Style"},     {&english, 'p', 3, "Classic"},     {&english, 'p', 1, "not found"},
        {&english, 'p', 4, "not found"},
    };
    for (const Case& c : cases) {
        std::string text = c.kind == 'o' ? objectName(*c.from, c.n)
                           : c.kind == 'l' ? labelText(*c.from, c.n)
                                           : pluginLabel(*c.from, c.n);
        EXPECT_EQ(text, c.expected) << c.kind << c.n;
    }
    // The timer kind follows the timer key in [objects]. No key here names the plugin kind, so
    // that one keeps its default.
    EXPECT_EQ(timerKindName(english), "Ticker");
    EXPECT_EQ(pluginKindName(english), "Plugin");
}

TEST(Language, TheFileIsReadAtEachCall) {
    TempFolder program;
    // One source serves both reads and is made before the file exists, so neither it nor the
    // lookup may hold on to an earlier text.
    const LanguageSource english = source(program, "English");
    writeLanguage(program, "English.lng", {"[messages]", "mess7=First"});
    EXPECT_EQ(messageText(english, 7), "First");
    writeLanguage(program, "English.lng", {"[messages]", "mess7=Second"});
    EXPECT_EQ(messageText(english, 7), "Second");
}

TEST(Language, TextsAreDecodedInTheCodePageOfTheLanguage) {
    TempFolder program;
    program.write("languages/Russian.lng", "[buttons]\r\nclose=\xC7\xE0\xEA\xF0\xFB\xF2\xFC\r\n");
    // The literal is split after \xDF because a hex escape takes in all hex digits that follow,
    // and the "e" of "en" is one.
    program.write("languages/German.lng", "[buttons]\r\nclose=Schlie\xDF" "en\r\ncancel=a\x81z\r\n");
    // The mark must be dropped before the section line is read, or [buttons] would not be found.
    // CE 9A and CE BB are then the two Greek letters in UTF-8.
    program.write("languages/Greek.lng", "\xEF\xBB\xBF[buttons]\r\nclose=\xCE\x9A\xCE\xBB\r\n");
    struct Case { const char* language; const char* key; const char* expected; };
    const Case cases[] = {
        {"Russian", "close", "Закрыть"},
        {"German", "close", "Schließen"},
        {"German", "cancel", "a\xF4\x8F\xBA\x81z"},  // an unassigned byte is kept (U+10FE81)
        {"Greek", "close", "Κλ"},                      // a byte-order mark means UTF-8
    };
    // The default "-" matches none of the expected texts, so a key that was not found cannot pass.
    for (const Case& c : cases)
        EXPECT_EQ(languageText(source(program, c.language), "buttons", c.key, "-"), c.expected) << c.language;
}

// The shipped English file holds every key the editor asks for.
TEST(Language, ShippedEnglishHasEveryKey) {
    const std::optional<std::string> path = languageFilePath(shipped("English (default)"));
    // An assertion and not an expectation, since the next line dereferences the path.
    ASSERT_TRUE(path);
    const kae::ini::IniFile file(*path);
    std::vector<TextKey> keys;
    // Messages 1 and 2 share a key, so it is listed twice; that does no harm, as the keys are only
    // looked up.
    for (int n = 1; n <= 10; ++n) keys.push_back(messageKey(n));
    keys.push_back(messageKey(38));
    // Not each object number needs a key of its own; those without one are skipped.
    for (int n = 0; n <= 28; ++n)
        if (auto key = objectKey(n)) keys.push_back(*key);
    // Labels 0 to 71 and plugin labels 0 to 3 must each have a key, as the result is dereferenced
    // without a check.
    for (int n = 0; n <= 71; ++n) keys.push_back(*labelKey(n));
    for (int n = 0; n <= 3; ++n) keys.push_back(*pluginLabelKey(n));

    // The keys of the interface-text applier.
    const std::pair<const char*, const char*> applierKeys[] = {
        {"objects", "plugin timer"},
        {"buttons", "close cancel restore redraw new save cfont bfile indents ccom fw fh bw1 bw2 bw3 bw4 bw5 bw6 "
                    "bw7 bw8 bw9 bw10 bw11 bw12 bw13 bw14 bw15"},
        {"menu", "up1 down1 down2 up2 rename delete menu13 menu15"},
        {"plugins", "lv5"},
        {"labels",
         "int enb pos0 pos1 pos2 f1 f2 f3 f4 f5 f6 f7 f8 f9 f10 f11 f12 f13 f14 f15 f16 f17 f18 f19 f20 sav7 "
         "sav8 icn icnt zoo eff0 eff1 eff2 eff3 eff4 eff5 eff6 eff7 eff8 eff9 eff10 eff11 eff12 eff13 eff14 "
         "eff15 eff16 eff17 eff18 eff19 eff20 eff21 eff22 eff23 eff24 eff25 eff26 eff27 eff28 eff29 f52 f53 "
         "disable lft lftct hour minute for autostart autoclose top left bottom right ts1 ts2 ts3 ts4 ts5 "
         "position loadlistfrom folder file fo0 fo1 fo2 fo3 addopt sorting savepos tskor orient1 orient2 "
         "showt showh elem rdir rdir1 rdir2 rdir3 scaledt shwtb shwtr shwcl clockf psw1 psw2 psw3 aot hint "
         "grid filename wallpaper color icon command text align length width height font path isize ioffx "
         "ioffy numel fcol1 fcol2 transparent locked lockpos defbutton edit shcol bcgcol bcol bwidth mcommand "
         "commands onme onml onrc items selitems scale sbg appearance caption comstring lcol1 lcol2 iheight "
         "sicons sbg1 sbg2 sbg3 closem closem1 closem2 closem3 effect effect2 caching tz local current next "
         "prev rows columns opacity hidehtml line tail ehotkey ewinkey addcom"},
    };
    std::vector<std::string> words;  // TextKey points into these
    for (const auto& [section, list] : applierKeys) {
        std::istringstream in(list);
        // Section and key are stored as one string with a space between, such as "buttons close";
        // the next loop splits it again.
        for (std::string word; in >> word;) words.push_back(std::string(section) + " " + word);
    }
    // A second loop, because the views may be taken only once the vector has stopped growing:
    // growth moves the strings, and views into short ones would dangle.
    for (const std::string& entry : words) {
        size_t space = entry.find(' ');
        // The third field stays empty, as the check below uses just the section and the key.
        keys.push_back({std::string_view(entry).substr(0, space), std::string_view(entry).substr(space + 1), ""});
    }
    // The counts guard the lists themselves, in the order objects, buttons, menu, plugins, labels.
    // Adjacent literals join without a separator, so a lost space at a line's end would merge two
    // keys and lower the count by one.
    EXPECT_EQ(words.size(), 2u + 27u + 8u + 1u + 178u);
    for (const TextKey& key : keys)
        EXPECT_TRUE(file.hasKey(key.section, key.key)) << key.section << " " << key.key;

    // Plain ASCII with CR LF line ends.
    const std::string bytes = file.bytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The cast matters where char is signed: a byte such as 0xDF would be negative there and
        // pass as below 0x80. The assertion stops at the first bad byte.
        ASSERT_LT(static_cast<unsigned char>(bytes[i]), 0x80) << "offset " << i;
        if (bytes[i] == '\n') {
            // Testing i > 0 first keeps a line feed at offset 0 from reading before the start.
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "offset " << i;
        }
    }
}

TEST(Language, SwitchingLanguagesAndFallingBack) {
    const LanguageSource english = shipped("English (default)");
    const LanguageSource german = shipped("German");
    const LanguageSource russian = shipped("Russian");
    EXPECT_EQ(languageText(english, "buttons", "close", "Close"), "Close");
    // The German text differs from the default passed in, so it can only have come from the file.
    EXPECT_EQ(languageText(german, "buttons", "close", "Close"), "Schließen");
    EXPECT_EQ(languageText(russian, "buttons", "close", "Close"), "Закрыть");  // read in code page 1251
    EXPECT_EQ(labelText(english, 3), "Language:");
    EXPECT_EQ(labelText(german, 3), "Sprache:");
    EXPECT_EQ(labelText(russian, 3), "Язык:");
    EXPECT_EQ(objectName(german, 0), "Arbeitsfläche");
    EXPECT_EQ(objectName(german, 26), "Tastenkürzel");
    EXPECT_EQ(objectName(russian, 27), "О теме");
    // The shared text of messages 1 and 2 is compared without spelling it out, so a new
    // translation of it needs no change here.
    EXPECT_EQ(messageText(german, 1), messageText(german, 2));
    // The leading space belongs to the text, so reading the file must not trim the value.
    EXPECT_EQ(messageText(english, 9), " already exists. Do you want to replace it?");
    EXPECT_EQ(messageText(russian, 9), " уже существует. Заменить его?");

    // A translation that leaves keys out keeps the defaults for them.
    TempFolder program;
    writeLanguage(program, "Partial.lng", {"[buttons]", "close=Sluiten"});
    const LanguageSource partial = source(program, "Partial");
    EXPECT_EQ(languageText(partial, "buttons", "close", "Close"), "Sluiten");
    EXPECT_EQ(languageText(partial, "buttons", "save", "Save"), "Save");
    EXPECT_EQ(objectName(partial, 27), "");  // no "about" button text
    // A file without [messages] gives the built-in default; the shipped English file is not
    // consulted.
    EXPECT_EQ(messageText(partial, 3), "not found");
}

// Every language shipped beside English holds every key of English.lng, in
// texts its own code page holds, and comes with its default main menu
// (languages/NAME.mnu, the built-in menu's commands under its own captions).
TEST(Language, EveryShippedLanguageIsComplete) {
    const std::string folder = std::string(KAE_SOURCE_DIR) + "/data/languages/";
    const kae::ini::IniFile english(folder + "English.lng");
    // English.lng is in this list too and so is compared with itself.
    const std::vector<std::string> languages = kae::theme::listFiles(folder, "", ".lng");
    // Without a lower bound an empty list would skip the loop and the test would pass with nothing
    // checked.
    EXPECT_GE(languages.size(), 3u);
    // The UTF-8 form of a kept byte (U+10FE00 to U+10FEFF): a byte the code page does not hold.
    auto keepsBytes = [](const std::string& text) {
        return text.find("\xF4\x8F\xB8") != std::string::npos || text.find("\xF4\x8F\xB9") != std::string::npos;
    };
    for (const std::string& fileName : languages) {
        // Cuts the four characters of ".lng": "German.lng" has 10, which leaves "German".
        const std::string language = fileName.substr(0, fileName.size() - 4);
        // Two views of one file: this one answers whether a key is there, while texts below gives
        // the decoded text.
        const kae::ini::IniFile file(folder + fileName);
        const LanguageTexts texts(shipped(language));
        // The walk goes over the English keys, so a key that only a translation has is not
        // reported.
        for (const std::string& section : english.sections())
            for (const std::string& key : english.keys(section)) {
                // hasKey is asked because the text lookup with an empty default cannot tell a
                // missing key from an empty value.
                EXPECT_TRUE(file.hasKey(section, key)) << language << ": [" << section << "] " << key;
                EXPECT_FALSE(keepsBytes(texts.text(section, key, ""))) << language << ": " << key;
            }

        const std::optional<std::string> menu = kae::theme::resolveFile(folder, language + ".mnu");
        ASSERT_TRUE(menu) << language << ".mnu";
        const kae::theme::MenuFile parsed = kae::theme::parseMenuFile(kae::test::readFile(*menu));
        const std::vector<kae::theme::MenuItem>& builtIn = kae::theme::defaultMainMenu();
        // One line more than the built-in menu has items, for the [menu] line at the top. The
        // sizes must agree before the loop indexes both by row.
        ASSERT_EQ(parsed.lines.size(), builtIn.size() + 1) << language;
        EXPECT_EQ(parsed.lines[0].text, "[menu]");
        for (size_t row = 0; row < builtIn.size(); ++row) {
            const kae::theme::MenuItem item = kae::theme::parseMenuLine(parsed.lines[row + 1].text);
            // Commands must match row by row, so a translated menu may change captions but not the
            // order or what an entry runs.
            EXPECT_EQ(item.command, builtIn[row].command) << language << " row " << row;
            EXPECT_FALSE(item.caption.empty() || keepsBytes(decodeCodePage(item.caption, codePageForLanguage(language))))
                << language << " row " << row;
            // Separators and the captions of the submenus the commands name stay as they are.
            if (builtIn[row].caption == "-" || builtIn[row].caption.starts_with("["))
                EXPECT_EQ(item.caption, builtIn[row].caption) << language << " row " << row;
        }
    }
}
