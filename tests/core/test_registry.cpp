// The registry store: both export formats of the registry editor, keys with
// their hive, typed values, names without case, deletions read as an import
// reads them, other programs' keys kept byte for byte, damaged files refused.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/error.h"
#include "core/text/codepage.h"
#include "core/ini/registry.h"
#include "core/text/utf16.h"
#include "support/picture_builder.h"

namespace fs = std::filesystem;
using kae::ini::Registry;

using kae::test::readFile;
using kae::test::writeFile;

namespace {

// UTF-16LE bytes with the byte-order mark, as the registry editor writes a
// Version 5.00 file.
std::string utf16le(std::u16string_view text) {
    std::string out = "\xff\xfe";
    for (char16_t unit : text) out += {char(unit & 0xff), char(unit >> 8)};
    return out;
}

// A file in the form this store wrote before keys carried their hive.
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

// The file of the form without hives is written back with them; every
// other line that no write changed stays.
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
              "[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]\r\n"
              "\"click delay\"=dword:0000012c\r\n"
              "\"Number\"=\"a\\\\b\\\"c\"\r\n"
              "\"minus\"=dword:ffffffff\r\n"
              "\"run autostart\"=dword:00000001\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk\\HotKeys]\r\n"
              "\"3\"=\"shift+f1\"\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Other\\Program]\r\n"
              "; kept as it is\r\n"
              "\"blob\"=hex:01,02,\\\r\n"
              "  03,04\r\n"
              "@=\"default\"\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk\\Plugins\\Clock]\r\n"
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
        {"REGEDIT4\n[HKEY_CURRENT_USER\\k\n", 2},
        {utf16le(u"Windows Registry Editor Version 5.00\r\n\r\n[k]\r\n\"v\"=\"unclosed\r\n"), 4},
        {utf16le(u"Windows Registry Editor Version 4.00\r\n"), 1},
        {"Windows Registry Editor Version 5.00\r\n[k]\r\n\"v\"=qword:1\r\n", 3},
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
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]\r\n\"language\"=\"English\"\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk\\HotKeys]\r\n\"x\"=dword:00000001\r\n\r\n");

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

// ---- the files of the registry editor ---------------------------------------

const std::string kOwnKey = "[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]";

// One export of the key as the registry editor writes it, in either format:
// hives in full, CR LF, an expandable text as hex(2) over three lines,
// another program's key with a multi-text value and another hive's copy of
// the key. The text is UTF-8 here; exportBytes stores it as the editor does.
struct ExportFormat {
    const char* name;
    bool utf16;
    std::string signature;
    std::string scripts;  // the hex(2) lines, in the format's own text encoding
    std::string mru;      // the hex(7) line
};

const ExportFormat kFormats[] = {
    {"REGEDIT4", false, "REGEDIT4",
     "\"scripts\"=hex(2):25,55,53,45,52,50,52,4f,46,49,4c,45,25,5c,56,61,72,6e,69,73,\\\r\n"
     "  6b,5c,53,63,72,69,70,74,73,3b,25,55,53,45,52,50,52,4f,46,49,4c,45,25,5c,56,\\\r\n"
     "  61,72,6e,69,73,6b,5c,50,6c,75,67,69,6e,73,00\r\n",
     "\"mru\"=hex(7):61,00,62,00,00\r\n"},
    {"Version 5.00", true, "Windows Registry Editor Version 5.00",
     "\"scripts\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,\\\r\n"
     "  4c,00,45,00,25,00,5c,00,56,00,61,00,72,00,6e,00,69,00,73,00,6b,00,5c,00,53,\\\r\n"
     "  00,63,00,72,00,69,00,70,00,74,00,73,00,00,00\r\n",
     "\"mru\"=hex(7):61,00,00,00,62,00,00,00,00,00,00,00\r\n"},
};

std::string exportText(const ExportFormat& format) {
    return format.signature + "\r\n"
           "\r\n" +
           kOwnKey + "\r\n"
           "\"click delay\"=dword:000001f4\r\n"
           "\"defaultpath\"=\"C:\\\\Themes\\\\Blau Schließen\\\\\"\r\n"
           "\"language\"=\"German\"\r\n" +
           format.scripts +
           "\r\n"
           "[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk\\HotKeys]\r\n"
           "\"1\"=\"ctrl+alt+x\"\r\n"
           "\r\n"
           "[HKEY_CURRENT_USER\\Software\\Dunmeric\\Other]\r\n" +
           format.mru +
           "\r\n"
           "[HKEY_LOCAL_MACHINE\\Software\\Dunmeric\\Varnisk]\r\n"
           "\"language\"=\"Russian\"\r\n"
           "\"machine\"=dword:00000001\r\n"
           "\r\n";
}

// A Version 5.00 file is UTF-16LE with its byte-order mark; a REGEDIT4 file
// of a German interface is in code page 1252.
std::string exportBytes(const ExportFormat& format, const std::string& text) {
    if (format.utf16) return "\xff\xfe" + kae::ini::utf8ToUtf16le(text).value();
    return kae::i18n::encodeCodePage(text, 1252);
}

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

TEST(Registry, ReadsBothExportFormatsOfTheRegistryEditor) {
    for (const ExportFormat& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string bytes = exportBytes(format, exportText(format));
        Registry registry = Registry::fromBytes("export.reg", bytes);
        EXPECT_EQ(registry.readInteger("click delay", 0), 500);
        EXPECT_EQ(registry.readString("defaultpath"), "C:\\Themes\\Blau Schließen\\");
        EXPECT_EQ(registry.readString("language"), "German");  // not the other hive's
        EXPECT_FALSE(registry.hasValue("machine"));
        EXPECT_TRUE(registry.hasValue("scripts"));
        EXPECT_EQ(registry.readString("scripts", "none"), "none");  // not a text
        EXPECT_EQ(registry.valueNames(),
                  (std::vector<std::string>{"click delay", "defaultpath", "language", "scripts"}));
        EXPECT_EQ(registry.readString("1", "", "HotKeys"), "ctrl+alt+x");
        EXPECT_EQ(registry.bytes(), bytes);

        registry.writeString("Language", "German");  // the value it has: nothing changes
        registry.writeInteger("CLICK DELAY", 500);
        EXPECT_FALSE(registry.isModified());
        EXPECT_EQ(registry.bytes(), bytes);
    }
}

TEST(Registry, WritesBackInTheFormatItWasRead) {
    for (const ExportFormat& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string text = exportText(format);
        kae::test::ScratchFolder scratch;
        const fs::path path = scratch.file("registry.reg");
        writeFile(path, exportBytes(format, text));

        Registry registry(path.string());
        registry.writeInteger("click delay", 300);
        registry.writeString("kaesize", "small");
        registry.writeString("2", "win+e", "HotKeys");
        registry.flush();
        std::string expected = replaced(text, "dword:000001f4", "dword:0000012c");
        expected = replaced(expected, format.scripts, format.scripts + "\"kaesize\"=\"small\"\r\n");
        expected = replaced(expected, "\"1\"=\"ctrl+alt+x\"\r\n", "\"1\"=\"ctrl+alt+x\"\r\n\"2\"=\"win+e\"\r\n");
        EXPECT_EQ(readFile(path), exportBytes(format, expected));

        // A Version 5.00 file holds any text; REGEDIT4 only what the code
        // page of the interface language holds, and refuses the rest.
        Registry again(path.string());
        EXPECT_EQ(again.readString("kaesize"), "small");
        if (format.utf16) {
            again.writeString("title", "Тема 𝄞");
            again.flush();
            expected = replaced(expected, "\"kaesize\"=\"small\"\r\n", "\"kaesize\"=\"small\"\r\n\"title\"=\"Тема 𝄞\"\r\n");
            EXPECT_EQ(readFile(path), exportBytes(format, expected));
            EXPECT_EQ(Registry(path.string()).readString("title"), "Тема 𝄞");
        } else {
            try {
                again.writeString("title", "Тема");
                ADD_FAILURE() << "a text code page 1252 cannot hold was written";
            } catch (const kae::UserError& e) {
                EXPECT_NE(std::string(e.what()).find("code page 1252"), std::string::npos) << e.what();
            }
            EXPECT_FALSE(again.isModified());
            EXPECT_EQ(again.bytes(), exportBytes(format, expected));
        }
    }
}

TEST(Registry, KeysAreNamedWithTheirHiveWithoutRegardToCase) {
    struct Header {
        std::string header;
        bool ours;
    };
    const Header cases[] = {
        {"[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]", true},
        {"[HKCU\\Software\\Dunmeric\\Varnisk]", true},
        {"[hkey_current_user\\SOFTWARE\\dunmeric\\VARNISK]", true},
        {"[hkcu\\software\\dunmeric\\varnisk]", true},
        {"[Software\\Dunmeric\\Varnisk]", true},  // the form without a hive
        {"[HKEY_LOCAL_MACHINE\\Software\\Dunmeric\\Varnisk]", false},
        {"[HKLM\\Software\\Dunmeric\\Varnisk]", false},
        {"[HKEY_USERS\\Software\\Dunmeric\\Varnisk]", false},
        {"[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk2]", false},
        {"[HKEY_CURRENT_USER\\Software\\Dunmeric]", false},
        {"[HKEY_CURRENT_USER]", false},
    };
    for (const Header& c : cases) {
        SCOPED_TRACE(c.header);
        const std::string file = "REGEDIT4\r\n\r\n" + c.header + "\r\n\"v\"=\"x\"\r\n\r\n";
        Registry registry = Registry::fromBytes("r.reg", file);
        EXPECT_EQ(registry.hasValue("v"), c.ours);
        registry.writeString("w", "y");
        if (c.ours) {  // into the key's block, whose header stays as written unless it had no hive
            const std::string header = c.header.find("[HK") == 0 || c.header.find("[hk") == 0
                                           ? c.header
                                           : "[HKEY_CURRENT_USER\\" + c.header.substr(1);
            EXPECT_EQ(registry.bytes(), "REGEDIT4\r\n\r\n" + header + "\r\n\"v\"=\"x\"\r\n\"w\"=\"y\"\r\n\r\n");
        } else {
            EXPECT_EQ(registry.bytes(), file + kOwnKey + "\r\n\"w\"=\"y\"\r\n\r\n");
        }
    }
}

// A file is read as the registry editor imports it, line after line.
TEST(Registry, DeletionsReadAsAnImportLeavesThem) {
    const std::string K = kOwnKey + "\r\n";
    const std::string hotKeys = "[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk\\HotKeys]\r\n";
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> names;      // of the key, in order
        std::vector<std::string> hotKeyNames;
    };
    const Case cases[] = {
        {"a deleted value", K + "\"a\"=\"1\"\r\n\"b\"=\"2\"\r\n\"a\"=-\r\n", {"b"}, {}},
        {"a deleted key", K + "\"a\"=\"1\"\r\n\r\n[-HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]\r\n", {}, {}},
        {"a deleted parent key", K + "\"a\"=\"1\"\r\n" + hotKeys + "\"x\"=\"1\"\r\n[-HKCU\\Software\\Dunmeric]\r\n", {}, {}},
        {"a key made again", K + "\"a\"=\"1\"\r\n[-HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]\r\n" + K + "\"b\"=\"2\"\r\n",
         {"b"}, {}},
        {"a deleted subkey", K + "\"a\"=\"1\"\r\n" + hotKeys + "\"x\"=\"1\"\r\n[-HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk\\HotKeys]\r\n",
         {"a"}, {}},
        {"values under a deleted key", "[-HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]\r\n\"a\"=\"1\"\r\n", {}, {}},
        {"a value set again", K + "\"a\"=\"1\"\r\n\"b\"=\"2\"\r\n" + K + "\"A\"=\"3\"\r\n", {"a", "b"}, {}},
        {"a value made again", K + "\"a\"=\"1\"\r\n\"b\"=\"2\"\r\n\"a\"=-\r\n\"a\"=\"3\"\r\n", {"b", "a"}, {}},
        {"another hive's deletion", K + "\"a\"=\"1\"\r\n[-HKEY_LOCAL_MACHINE\\Software\\Dunmeric\\Varnisk]\r\n", {"a"}, {}},
        {"the old form deleted", "[Software\\Dunmeric\\Varnisk]\r\n\"a\"=\"1\"\r\n[-HKCU\\Software\\Dunmeric\\Varnisk]\r\n", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Registry registry = Registry::fromBytes("r.reg", "REGEDIT4\r\n\r\n" + c.body);
        EXPECT_EQ(registry.valueNames(), c.names);
        EXPECT_EQ(registry.valueNames("HotKeys"), c.hotKeyNames);
        EXPECT_FALSE(registry.hasValue("gone"));
    }
    Registry registry = Registry::fromBytes("r.reg", "REGEDIT4\r\n\r\n" + K + "\"a\"=\"1\"\r\n" + K + "\"a\"=\"3\"\r\n");
    EXPECT_EQ(registry.readString("a"), "3");
}

// A write leaves the file so that an import, which reads it in order, gives
// the value written; so does our own reading of it.
TEST(Registry, WritesTakeTheImportOrderIntoAccount) {
    const std::string K = kOwnKey + "\r\n";
    const std::string deleteK = "[-HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]\r\n";
    struct Case {
        const char* what;
        std::string before, after;  // after writing "a"="new"
    };
    const Case cases[] = {
        {"over a deletion of the value", K + "\"A\"=-\r\n\"b\"=\"x\"\r\n", K + "\"A\"=\"new\"\r\n\"b\"=\"x\"\r\n"},
        {"over the last of two lines", K + "\"a\"=\"1\"\r\n\r\n" + K + "\"a\"=\"2\"\r\n",
         K + "\"a\"=\"1\"\r\n\r\n" + K + "\"a\"=\"new\"\r\n"},
        {"after a deletion of the key", K + "\"a\"=\"old\"\r\n\r\n" + deleteK + "\r\n",
         K + "\"a\"=\"old\"\r\n\r\n" + deleteK + "\r\n" + K + "\"a\"=\"new\"\r\n\r\n"},
        {"into the block after the deletion", deleteK + "\r\n" + K + "\"b\"=\"x\"\r\n\r\n",
         deleteK + "\r\n" + K + "\"b\"=\"x\"\r\n\"a\"=\"new\"\r\n\r\n"},
        {"at the end of a file without a last line end", K + "\"b\"=\"x\"", K + "\"b\"=\"x\"\r\n\"a\"=\"new\"\r\n"},
        {"after a last line ended by a carriage return alone", K + "\"b\"=\"x\"\r",
         K + "\"b\"=\"x\"\r\r\n\"a\"=\"new\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Registry registry = Registry::fromBytes("r.reg", "REGEDIT4\r\n\r\n" + c.before);
        registry.writeString("a", "new");
        EXPECT_EQ(registry.bytes(), "REGEDIT4\r\n\r\n" + c.after);
        EXPECT_EQ(Registry::fromBytes("r.reg", registry.bytes()).readString("a"), "new");
    }

    // A deletion takes every line that would set the value again.
    Registry twice = Registry::fromBytes("r.reg", "REGEDIT4\r\n\r\n" + K + "\"a\"=\"1\"\r\n\"b\"=\"2\"\r\n" + K + "\"a\"=\"3\"\r\n");
    twice.deleteValue("a");
    EXPECT_EQ(twice.bytes(), "REGEDIT4\r\n\r\n" + K + "\"b\"=\"2\"\r\n" + K);
    EXPECT_FALSE(Registry::fromBytes("r.reg", twice.bytes()).hasValue("a"));

    // Clearing a subkey keeps the deletions of its subkeys.
    const std::string sub = "[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk\\HotKeys\\More]\r\n";
    Registry cleared = Registry::fromBytes(
        "r.reg", "REGEDIT4\r\n\r\n[HKCU\\Software\\Dunmeric\\Varnisk\\HotKeys]\r\n\"1\"=\"a\"\r\n\r\n" + sub +
                     "\"2\"=\"b\"\r\n\r\n[-" + sub.substr(1) + "\r\n");
    cleared.clearSubkey("hotkeys");
    EXPECT_EQ(cleared.bytes(), "REGEDIT4\r\n\r\n[HKCU\\Software\\Dunmeric\\Varnisk\\HotKeys]\r\n\r\n[-" + sub.substr(1) + "\r\n");
}

// The file this store wrote before keys carried a hive held the editor's
// texts as UTF-8; they read as they were written and move into the code page
// of the interface language when the file is written back with its hives.
TEST(Registry, OldFileIsReadAndWrittenBackWithTheHive) {
    const std::string old =
        "REGEDIT4\n\n[Software\\Dunmeric\\Varnisk]\n\"language\"=\"German\"\n\"defaultpath\"=\"/home/jörg/\"\n\n"
        "[Software\\Other]\n\"kept\"=\"j\xc3\xb6rg\"\n\n";
    Registry registry = Registry::fromBytes("r.reg", old);
    EXPECT_EQ(registry.readString("defaultpath"), "/home/jörg/");
    EXPECT_EQ(registry.bytes(), old);
    registry.writeString("kaesize", "big");
    EXPECT_EQ(registry.bytes(),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]\n\"language\"=\"German\"\n"
              "\"defaultpath\"=\"/home/j\xf6rg/\"\n\"kaesize\"=\"big\"\n\n"
              "[HKEY_CURRENT_USER\\Software\\Other]\n\"kept\"=\"j\xc3\xb6rg\"\n\n");
    EXPECT_EQ(Registry::fromBytes("r.reg", registry.bytes()).readString("defaultpath"), "/home/jörg/");

    // A text the code page cannot hold keeps the file as it was.
    const std::string cyrillic = "REGEDIT4\n\n[Software\\Dunmeric\\Varnisk]\n\"defaultpath\"=\"/home/Иван/\"\n\n";
    Registry refused = Registry::fromBytes("r.reg", cyrillic);
    EXPECT_EQ(refused.readString("defaultpath"), "/home/Иван/");
    EXPECT_THROW(refused.writeString("kaesize", "big"), kae::UserError);
    EXPECT_FALSE(refused.isModified());
    EXPECT_EQ(refused.bytes(), cyrillic);
}

// REGEDIT4 texts are in the code page of the interface language, which the
// language value of the file itself names.
TEST(Registry, Regedit4TextsAreInTheCodePageOfTheInterfaceLanguage) {
    const std::string russian = "REGEDIT4\r\n\r\n" + kOwnKey +
                                "\r\n\"language\"=\"Russian\"\r\n\"defaultpath\"=\"/home/\xc8\xe2\xe0\xed/\"\r\n"
                                "\"odd\"=\"\x98\"\r\n\r\n";
    Registry registry = Registry::fromBytes("r.reg", russian);
    EXPECT_EQ(registry.readString("defaultpath"), "/home/Иван/");
    registry.writeString("title", "Тема");
    EXPECT_THROW(registry.writeString("title", "Größe"), kae::UserError);
    registry.writeString("odd", registry.readString("odd"));  // a byte 1251 does not decode goes back as it was
    EXPECT_EQ(registry.bytes(), replaced(russian, "\"odd\"=\"\x98\"\r\n", "\"odd\"=\"\x98\"\r\n\"title\"=\"\xd2\xe5\xec\xe0\"\r\n"));

    // Another language of the same code page changes nothing else; one whose
    // code page cannot hold the texts is refused.
    registry.writeString("language", "Ukrainian");
    EXPECT_EQ(Registry::fromBytes("r.reg", registry.bytes()).readString("title"), "Тема");
    const std::string before = registry.bytes();
    EXPECT_THROW(registry.writeString("language", "German"), kae::UserError);
    EXPECT_EQ(registry.bytes(), before);
    EXPECT_EQ(registry.readString("language"), "Ukrainian");

    // A language of another code page takes every text of the file into it.
    const std::string english = "REGEDIT4\r\n\r\n" + kOwnKey + "\r\n\"price\"=\"5\x80\"\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"price\"=\"7\x80\"\r\n\r\n";
    Registry moved = Registry::fromBytes("r.reg", english);
    EXPECT_EQ(moved.readString("price"), "5€");
    moved.writeString("language", "Russian");
    EXPECT_EQ(moved.bytes(), "REGEDIT4\r\n\r\n" + kOwnKey + "\r\n\"price\"=\"5\x88\"\r\n\"language\"=\"Russian\"\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"price\"=\"7\x88\"\r\n\r\n");
    EXPECT_EQ(Registry::fromBytes("r.reg", moved.bytes()).readString("price"), "5€");
}

}  // namespace

namespace {

// The code page of a REGEDIT4 file is the one of the language value the store
// itself reads: a line that continues a hex value is no value line, however
// it looks.
TEST(Registry, TheCodePageComesFromTheLanguageValueAsRead) {
    const std::string continued = "REGEDIT4\r\n" + kOwnKey +
                                  "\r\n\"language\"=\"English\"\r\n\"defaultpath\"=\"\xc8\"\r\n"
                                  "\"s\"=hex:25,\\\r\n\"language\"=\"Russian\"\r\n";
    Registry registry = Registry::fromBytes("r.reg", continued);
    EXPECT_EQ(registry.readString("language"), "English");
    EXPECT_EQ(registry.readString("defaultpath"), "\xc3\x88");  // È in 1252, not И of 1251
    registry.deleteValue("language");
    EXPECT_FALSE(registry.hasValue("language"));
    EXPECT_EQ(Registry::fromBytes("r.reg", registry.bytes()).readString("defaultpath"), "\xc3\x88");

    // Read in 932, byte 83 and the backslash are one character and the second
    // language line is a value; read in 1251, it continues the hex value. A
    // file that names another code page in each reading is damaged.
    const std::string contradictory = "REGEDIT4\r\n" + kOwnKey +
                                      "\r\n\"language\"=\"Japanese\"\r\n\"s\"=hex:\x83\\\r\n\"language\"=\"Russian\"\r\n";
    try {
        Registry::fromBytes("r.reg", contradictory);
        ADD_FAILURE() << "a file contradicting its own language was read";
    } catch (const kae::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("r.reg, line 3: the language value names code page 932"), std::string::npos)
            << e.what();
    }
}

}  // namespace
