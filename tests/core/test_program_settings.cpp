// The table of the registry values, the hot keys of the HotKeys subkey with
// their shortcut notation, and the rules of the theme's five sound slots.

#include <gtest/gtest.h>

#include <map>

#include "core/error.h"
#include "core/ini/registry.h"
#include "core/theme/hot_keys.h"
#include "core/theme/program_settings.h"
#include "core/theme/sounds.h"
#include "support/temp_folder.h"

using kae::ini::Registry;
namespace theme = kae::theme;
namespace setting = kae::theme::setting;

namespace {

Registry emptyRegistry() { return Registry::fromBytes("/nowhere/registry.reg", ""); }

Registry withHotKeys(const std::string& lines) {
    return Registry::fromBytes("/nowhere/registry.reg",
                               "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk\\HotKeys]\r\n" + lines);
}

}  // namespace

// Every value of an empty registry reads as its default.
TEST(ProgramSettings, AnEmptyRegistryReadsTheDefaults) {
    const std::map<std::string, std::string> expected = {
        {"defaultpath", ""},     {"dragging", "1"},       {"d&d", "1"},           {"mousepointer", "0"},
        {"language", "English"}, {"control resolution", "0"}, {"copy_newfiles", "1"}, {"show_creator", "0"},
        {"preview_color", "0"},  {"trayicon", "1"},       {"langicon", "1"},      {"conicon", "1"},
        {"newthemever", "1"},    {"run autostart", "1"},  {"click delay", "200"}, {"recfiles", "1"},
        {"playsounds", "1"},     {"enable hotkeys", "1"}, {"enable winkeys", "1"}, {"mmenu", ""},
        {"kaesize", ""},         {"xy_show", "0"},        {"canvas_show", "0"},
    };
    Registry registry = emptyRegistry();
    ASSERT_EQ(theme::registrySettings().size(), expected.size());
    for (const theme::Setting& s : theme::registrySettings()) {
        auto it = expected.find(std::string(s.name));
        ASSERT_NE(it, expected.end()) << s.name;
        EXPECT_EQ(theme::readSettingAsText(registry, s), it->second) << s.name;
    }
}

// A write takes the type of the value's row; a number that is not one is refused.
TEST(ProgramSettings, WritesTakeTheTypeOfTheirValue) {
    Registry registry = emptyRegistry();
    theme::writeSetting(registry, setting::Dragging, "2");
    theme::writeSetting(registry, setting::TrayIcon, "5");
    theme::writeSetting(registry, setting::Language, "German");
    theme::writeSettingInteger(registry, setting::PreviewColour, 0xff8000);
    const std::string bytes = registry.bytes();
    EXPECT_NE(bytes.find("\"dragging\"=dword:00000002"), std::string::npos);
    EXPECT_NE(bytes.find("\"trayicon\"=dword:00000001"), std::string::npos);
    EXPECT_NE(bytes.find("\"language\"=\"German\""), std::string::npos);
    EXPECT_NE(bytes.find("\"preview_color\"=dword:00ff8000"), std::string::npos);
    EXPECT_THROW(theme::writeSetting(registry, setting::ClickDelay, "fast"), kae::UserError);
    EXPECT_EQ(theme::readSettingInteger(registry, setting::ClickDelay), 200);
}

TEST(HotKeys, ShortcutNotation) {
    struct Case {
        const char* text;
        const char* written;  // nullptr: names no shortcut
    } const cases[] = {
        {"Ctrl+A", "Ctrl+A"},
        {"ctrl+shift+pgup", "Shift+Ctrl+PgUp"},
        {"Alt+Ctrl+Shift+BkSp", "Shift+Ctrl+Alt+BkSp"},
        {"Alt+F12", "Alt+F12"},
        {"F24", "F24"},
        {"Ctrl+Num +", "Ctrl+Num +"},
        {"Shift+,", "Shift+,"},
        {"Ctrl+7", "Ctrl+7"},
        {"F25", nullptr},
        {"F0", nullptr},
        {"Ctrl+", nullptr},
        {"Ctrl+Alt+", nullptr},
        {"Win+E", nullptr},
        {"", nullptr},
        {"Ctrl+AB", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<theme::Shortcut> s = theme::parseShortcut(c.text);
        if (!c.written) {
            EXPECT_FALSE(s) << c.text;
            continue;
        }
        ASSERT_TRUE(s) << c.text;
        EXPECT_EQ(theme::shortcutText(*s), c.written) << c.text;
    }
}

// A key pressed without a modifier is taken with Alt; one with a modifier as pressed.
TEST(HotKeys, AKeyWithoutModifierIsTakenWithAlt) {
    EXPECT_EQ(theme::shortcutText(theme::capturedShortcut({false, false, false, "B"})), "Alt+B");
    EXPECT_EQ(theme::shortcutText(theme::capturedShortcut({true, false, false, "B"})), "Shift+B");
    EXPECT_EQ(theme::shortcutText(theme::capturedShortcut({false, true, false, "Enter"})), "Ctrl+Enter");
}

// Only rows with a hot key and a command are written, and nothing else stays in the subkey.
TEST(HotKeys, OnlyCompleteRowsAreWritten) {
    Registry registry = withHotKeys("\"Alt+X\"=\"old\"\r\n");
    theme::writeHotKeyRows(registry, {{"Ctrl+A", "cmd1"}, {"", "cmd2"}, {"Ctrl+B", ""}});
    EXPECT_EQ(registry.valueNames(theme::kHotKeysSubkey), std::vector<std::string>{"Ctrl+A"});
    EXPECT_EQ(registry.readString("Ctrl+A", "", theme::kHotKeysSubkey), "cmd1");
}

// A row the file cannot hold refuses the whole write: the stored hot keys stay.
TEST(HotKeys, ARowThatCannotBeWrittenChangesNothing) {
    Registry registry = withHotKeys("\"Alt+X\"=\"old\"\r\n");
    const std::string before = registry.bytes();
    EXPECT_THROW(theme::writeHotKeyRows(registry, {{"Ctrl+A", "cmd1"}, {"Ctrl+B", "two\nlines"}}), kae::UserError);
    EXPECT_EQ(registry.bytes(), before);
    EXPECT_FALSE(registry.isModified());
}

TEST(HotKeys, AHotKeyTwiceKeepsItsFirstPlaceAndItsLastCommand) {
    Registry registry = emptyRegistry();
    theme::writeHotKeyRows(registry, {{"Ctrl+A", "first"}, {"Alt+B", "b"}, {"Ctrl+A", "last"}});
    std::vector<theme::HotKeyRow> expected = {{"Ctrl+A", "last"}, {"Alt+B", "b"}};
    EXPECT_EQ(theme::readHotKeyRows(registry), expected);
}

TEST(HotKeys, NoHotKeysReadAsOneEmptyRow) {
    EXPECT_EQ(theme::readHotKeyRows(emptyRegistry()), std::vector<theme::HotKeyRow>(1));
}

TEST(HotKeys, DeletingARowMovesTheRowsBelowUp) {
    const std::vector<theme::HotKeyRow> three = {{"Ctrl+1", "one"}, {"Ctrl+2", "two"}, {"Ctrl+3", "three"}};
    EXPECT_EQ(theme::withoutRow(three, 1), (std::vector<theme::HotKeyRow>{{"Ctrl+1", "one"}, {"Ctrl+3", "three"}}));
    EXPECT_EQ(theme::withoutRow({{"Ctrl+1", "one"}}, 0), std::vector<theme::HotKeyRow>(1));
    EXPECT_EQ(theme::withoutRow(three, 3), three);
    EXPECT_EQ(theme::withoutRow(three, -1), three);
}

TEST(Sounds, TheFilesOfTheSlots) {
    kae::test::TempFolder theme;
    theme.write("Start.WAV", "s");
    theme.write("other.wav", "o");
    std::filesystem::create_directories(theme.path() / "menu.wav");  // a folder is no sound
    const theme::SoundSlot& start = theme::soundSlots()[0];
    const theme::SoundSlot& menu = theme::soundSlots()[4];
    EXPECT_EQ(theme::themeSoundName(theme.folder(), start), std::optional<std::string>("Start.WAV"));
    EXPECT_EQ(theme::themeSoundName(theme.folder(), menu), std::nullopt);

    // Play: a bare name in the theme, a path as it is, nothing for what is not there.
    EXPECT_EQ(theme::soundFileToPlay(theme.folder(), "start.wav"), (theme.path() / "Start.WAV").string());
    EXPECT_EQ(theme::soundFileToPlay(theme.folder(), (theme.path() / "other.wav").string()),
              (theme.path() / "other.wav").string());
    EXPECT_EQ(theme::soundFileToPlay(theme.folder(), "gone.wav"), std::nullopt);
    EXPECT_EQ(theme::soundFileToPlay(theme.folder(), "C:\\x\\a.wav"), std::nullopt);
    EXPECT_EQ(theme::soundFileToPlay(theme.folder(), ""), std::nullopt);

    // Delete: only a bare name of a file in the theme, never a path.
    EXPECT_EQ(theme::soundFileToDelete(theme.folder(), "other.wav"), (theme.path() / "other.wav").string());
    EXPECT_EQ(theme::soundFileToDelete(theme.folder(), (theme.path() / "other.wav").string()), std::nullopt);
    EXPECT_EQ(theme::soundFileToDelete(theme.folder(), "gone.wav"), std::nullopt);

    // Copy: a chosen path goes to the slot's file (the existing one whatever its case).
    EXPECT_EQ(theme::soundCopyTarget(theme.folder(), start, "/x/a.wav"), (theme.path() / "Start.WAV").string());
    EXPECT_EQ(theme::soundCopyTarget(theme.folder(), menu, "C:\\x\\a.wav"), theme.folder() + "menu.wav");
    EXPECT_EQ(theme::soundCopyTarget(theme.folder(), start, "start.wav"), std::nullopt);
    EXPECT_EQ(theme::soundCopyTarget(theme.folder(), start, ""), std::nullopt);
}
