// The registry store: the REGEDIT4 text file, typed values, names without
// case, other programs' keys kept, damaged files refused.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/error.h"
#include "core/ini/registry.h"
#include "support/picture_builder.h"

namespace fs = std::filesystem;
using kae::ini::Registry;

using kae::test::readFile;
using kae::test::writeFile;

namespace {

const std::string kSample =
    "REGEDIT4\r\n"
    "\r\n"
    "[Software\\Dunmeric\\Varnisk]\r\n"
    "\"click delay\"=dword:000001f4\r\n"
    "\"defaultpath\"=\"C:\\\\themes\\\\say \\\"hi\\\"\\\\\"\r\n"
    "\"Number\"=\" 0x10 \"\r\n"
    "\"minus\"=dword:ffffffff\r\n"
    "\r\n"
    "[Software\\Dunmeric\\Varnisk\\HotKeys]\r\n"
    "\"1\"=\"ctrl+alt+x\"\r\n"
    "\"2\"=\"win+e\"\r\n"
    "\r\n"
    "[Software\\Other\\Program]\r\n"
    "; kept as it is\r\n"
    "\"blob\"=hex:01,02,\\\r\n"
    "  03,04\r\n"
    "@=\"default\"\r\n"
    "\r\n";

TEST(Registry, ReadsTypedValuesAcrossTypes) {
    Registry registry = Registry::fromBytes("sample.reg", kSample);
    EXPECT_EQ(registry.readInteger("CLICK DELAY", 0), 500);
    EXPECT_EQ(registry.readString("click delay", "x"), "500");  // a dword reads as its decimal
    EXPECT_EQ(registry.readInteger("minus", 0), -1);
    EXPECT_EQ(registry.readString("minus"), "-1");
    EXPECT_EQ(registry.readString("DefaultPath"), "C:\\themes\\say \"hi\"\\");
    EXPECT_EQ(registry.readInteger("number", 7), 16);  // a text reads by the INI integer rule
    EXPECT_EQ(registry.readInteger("defaultpath", 7), 7);
    EXPECT_TRUE(registry.readBool("click delay", false));
    EXPECT_EQ(registry.readString("missing", "fallback"), "fallback");
    EXPECT_EQ(registry.readString("1", "", "hotkeys"), "ctrl+alt+x");
    EXPECT_FALSE(registry.hasValue("1"));
    EXPECT_TRUE(registry.hasValue("2", "HOTKEYS"));
    EXPECT_EQ(registry.valueNames(), (std::vector<std::string>{"click delay", "defaultpath", "Number", "minus"}));
    EXPECT_EQ(registry.valueNames("HotKeys"), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(registry.valueNames("NoSuchKey").empty());
}

TEST(Registry, UnchangedFileSerializesAsItWas) {
    Registry registry = Registry::fromBytes("sample.reg", kSample);
    EXPECT_EQ(registry.bytes(), kSample);
    EXPECT_FALSE(registry.isModified());
}

TEST(Registry, WritesKeepTypesPlacesAndOtherKeys) {
    Registry registry = Registry::fromBytes("sample.reg", kSample);
    registry.writeInteger("Click Delay", 300);        // in place, stored spelling kept
    registry.writeString("number", "a\\b\"c");         // stays a text
    registry.writeInteger("minus", 4294967295LL);      // the same dword: nothing changes
    registry.writeBool("run autostart", true);         // new values go to the end of the key
    registry.deleteValue("DEFAULTPATH");
    registry.deleteValue("never there");
    registry.clearSubkey("hotkeys");
    registry.writeString("3", "shift+f1", "HotKeys");
    registry.writeString("x", "y", "Plugins\\Clock");  // a new subkey goes to the end
    EXPECT_EQ(registry.bytes(),
              "REGEDIT4\r\n"
              "\r\n"
              "[Software\\Dunmeric\\Varnisk]\r\n"
              "\"click delay\"=dword:0000012c\r\n"
              "\"Number\"=\"a\\\\b\\\"c\"\r\n"
              "\"minus\"=dword:ffffffff\r\n"
              "\"run autostart\"=dword:00000001\r\n"
              "\r\n"
              "[Software\\Dunmeric\\Varnisk\\HotKeys]\r\n"
              "\"3\"=\"shift+f1\"\r\n"
              "\r\n"
              "[Software\\Other\\Program]\r\n"
              "; kept as it is\r\n"
              "\"blob\"=hex:01,02,\\\r\n"
              "  03,04\r\n"
              "@=\"default\"\r\n"
              "\r\n"
              "[Software\\Dunmeric\\Varnisk\\Plugins\\Clock]\r\n"
              "\"x\"=\"y\"\r\n"
              "\r\n");
    Registry again = Registry::fromBytes("again.reg", registry.bytes());
    EXPECT_EQ(again.readString("number"), "a\\b\"c");
    EXPECT_EQ(again.bytes(), registry.bytes());
}

TEST(Registry, ClearSubkeyTakesItsSubkeysToo) {
    Registry registry = Registry::fromBytes("r.reg",
                                            "REGEDIT4\n\n[Software\\Dunmeric\\Varnisk\\HotKeys]\n\"1\"=\"a\"\n\n"
                                            "[Software\\Dunmeric\\Varnisk\\HotKeys\\More]\n\"2\"=\"b\"\n\n"
                                            "[Software\\Dunmeric\\Varnisk\\HotKeysOther]\n\"3\"=\"c\"\n\n");
    registry.clearSubkey("HotKeys");
    EXPECT_TRUE(registry.valueNames("HotKeys").empty());
    EXPECT_FALSE(registry.hasValue("2", "HotKeys\\More"));
    EXPECT_TRUE(registry.hasValue("3", "HotKeysOther"));
    EXPECT_THROW(registry.clearSubkey(""), kae::UserError);
}

TEST(Registry, RefusesWhatTheFileCannotHold) {
    Registry registry = Registry::fromBytes("r.reg", "");
    EXPECT_THROW(registry.writeString("name", "two\nlines"), kae::UserError);
    EXPECT_THROW(registry.writeString("bad\rname", "v"), kae::UserError);
    EXPECT_THROW(registry.writeInteger("big", 4294967296LL), kae::UserError);
    EXPECT_THROW(registry.writeInteger("small", -2147483649LL), kae::UserError);
    EXPECT_FALSE(registry.isModified());
    registry.writeInteger("lowest", -2147483648LL);
    EXPECT_EQ(registry.readInteger("lowest", 0), INT32_MIN);
}

TEST(Registry, DamagedFileNamesFileAndLine) {
    struct Damaged {
        std::string bytes;
        int line;
    };
    const Damaged cases[] = {
        {"Windows Registry Editor\n", 1},
        {"\n\nREGEDIT5\n", 3},
        {"REGEDIT4\n\n\"v\"=\"before any key\"\n", 3},
        {"REGEDIT4\n[Software\\Dunmeric\\Varnisk\n", 2},
        {"REGEDIT4\n[k]\n\"unclosed=\"x\"\n", 3},
        {"REGEDIT4\n[k]\n\"v\"=\"unclosed\n", 3},
        {"REGEDIT4\n[k]\n\"v\"=\"bad \\n escape\"\n", 3},
        {"REGEDIT4\n[k]\n\"v\"=\"x\" trailing\n", 3},
        {"REGEDIT4\n[k]\n\"v\"=dword:123456789\n", 3},
        {"REGEDIT4\n[k]\n\"v\"=dword:\n", 3},
        {"REGEDIT4\n[k]\n\"v\"=dword:12g4\n", 3},
        {"REGEDIT4\n[k]\n\"v\"=qword:1\n", 3},
        {"REGEDIT4\n[k]\n\"v\" \"x\"\n", 3},
        {"REGEDIT4\n[k]\njunk\n", 3},
        {"REGEDIT4\n[k]\n\"v\"=hex:01,\\", 3},
    };
    for (const Damaged& c : cases) {
        try {
            Registry::fromBytes("/home/me/.config/varnisk/registry.reg", c.bytes);
            ADD_FAILURE() << "accepted: " << c.bytes;
        } catch (const kae::FormatError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("/home/me/.config/varnisk/registry.reg, line " +
                                                      std::to_string(c.line) + ":", 0),
                      0u)
                << e.what();
        }
    }
}

TEST(Registry, MissingFileIsCreatedWithItsFolderOnFirstWrite) {
    kae::test::ScratchFolder scratch;
    const fs::path path = scratch.file("config/varnisk/registry.reg");
    Registry registry(path.string());
    EXPECT_TRUE(registry.valueNames().empty());
    registry.flush();
    EXPECT_FALSE(fs::exists(path));  // opening creates the key in memory only

    registry.writeString("language", "English");
    registry.writeInteger("x", 1, "HotKeys");
    registry.flush();
    EXPECT_EQ(readFile(path),
              "REGEDIT4\n\n[Software\\Dunmeric\\Varnisk]\n\"language\"=\"English\"\n\n"
              "[Software\\Dunmeric\\Varnisk\\HotKeys]\n\"x\"=dword:00000001\n\n");

    auto before = fs::last_write_time(path);
    Registry reopened(path.string());
    reopened.writeString("LANGUAGE", "English");
    reopened.flush();
    EXPECT_EQ(fs::last_write_time(path), before);  // nothing changed, nothing written
    EXPECT_EQ(reopened.readString("language"), "English");
}

TEST(Registry, DamagedFileIsNotOverwritten) {
    kae::test::ScratchFolder scratch;
    const fs::path path = scratch.file("registry.reg");
    std::ofstream(path, std::ios::binary) << "REGEDIT4\n[k]\ngarbage\n";
    EXPECT_THROW(Registry{path.string()}, kae::FormatError);
    EXPECT_EQ(readFile(path), "REGEDIT4\n[k]\ngarbage\n");
}

TEST(Registry, DefaultPathFollowsTheEnvironment) {
    struct Environment {
        const char* registry;
        const char* config;
        const char* home;
        std::string expected;
    };
    const Environment cases[] = {
        {"/tmp/r.reg", "/cfg", "/home/me", "/tmp/r.reg"},
        {nullptr, "/cfg", "/home/me", "/cfg/varnisk/registry.reg"},
        {"", "/cfg", "/home/me", "/cfg/varnisk/registry.reg"},
        {nullptr, nullptr, "/home/me", "/home/me/.config/varnisk/registry.reg"},
        {nullptr, "relative/cfg", "/home/me", "/home/me/.config/varnisk/registry.reg"},
    };
    auto put = [](const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    };
    for (const Environment& c : cases) {
        put("VARNISK_REGISTRY", c.registry);
        put("XDG_CONFIG_HOME", c.config);
        put("HOME", c.home);
        EXPECT_EQ(kae::ini::defaultRegistryPath(), c.expected);
    }
    ::unsetenv("VARNISK_REGISTRY");
}

}  // namespace
