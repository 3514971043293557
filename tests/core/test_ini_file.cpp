// The INI store: raw bytes in, values out; raw bytes plus a write, exact
// bytes out; and the file on disk replaced only when something changed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/ini/ini_file.h"
#include "support/picture_builder.h"

namespace fs = std::filesystem;
using kae::ini::IniFile;
using kae::ini::TextEncoding;

using kae::test::readFile;
using kae::test::writeFile;

namespace {

// UTF-16LE bytes with the byte-order mark, from 16-bit units.
std::string utf16File(std::u16string_view units) {
    std::string out = "\xFF\xFE";
    // The low byte goes first: U+00E9 becomes E9 00. A character above U+FFFF comes as two units,
    // so U+1F600 (units D83D DE00) becomes 3D D8 00 DE.
    for (char16_t unit : units) {
        out += char(unit & 0xFF);
        out += char(unit >> 8);
    }
    return out;
}

// ---------------------------------------------------------------- reading

struct ReadCase {
    // Shown when a row fails, as the test is the same for the whole table.
    const char* what;
    std::string bytes;
    // Passed to the lookup just as written here, blanks and letter case included, since some rows
    // are about how the lookup treats them.
    std::string section, key;
    // nullopt means that the key must not be found. Empty text means that it is found with nothing
    // after the =, which is a different result.
    std::optional<std::string> expected;
};

class ReadValue : public testing::TestWithParam<ReadCase> {};

// value() and hasKey() are held to the same answer. For "k=" both must find the key, with empty
// text; for a line "k" without = both must miss it.
TEST_P(ReadValue, ReadsAsTheShellDoes) {
    const ReadCase& c = GetParam();
    IniFile file = IniFile::fromBytes("case.ini", c.bytes);
    EXPECT_EQ(file.value(c.section, c.key), c.expected) << c.what;
    EXPECT_EQ(file.hasKey(c.section, c.key), c.expected.has_value()) << c.what;
}

// 5000 bytes, used both as the stored value and as the expected one, so a read that stops at some
// shorter limit fails the comparison.
const std::string kLongValue(5000, 'v');

// Taken together the rows fix the order in which a value is made: cut at the NUL, trim blanks,
// then drop one pair of quotes, with no trimming after that. So ^Z"x "^Z gives "x " with its
// space, and "a" followed by a NUL and z gives a. Some literals are split in two because an escape
// takes in the digits after it: \x1A followed by b would be read as one longer number. Texts with
// a NUL are given a length, as a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(Table, ReadValue, testing::Values(
    ReadCase{"plain", "[s]\r\nk=v\r\n", "s", "k", "v"},
    ReadCase{"names without ASCII case", "[Sec]\nKey=v\n", "sEC", "kEY", "v"},
    ReadCase{"non-ASCII letters keep their case", "[\xC3\xA9]\nk=1\n", "\xC3\x89", "k", std::nullopt},
    ReadCase{"names passed in are trimmed", "[s]\nk=v\n", " s\t", "\tk ", "v"},
    ReadCase{"inner spaces of a name count", "[s]\nx label=1\n", "s", "xlabel", std::nullopt},
    ReadCase{"inner spaces of a name match", "[s]\nx label=1\n", "s", "x label", "1"},
    ReadCase{"indented header, text after the last ]", "  [ after ] ; note\nk=1\n", "after", "k", "1"},
    ReadCase{"header name runs to the last ]", "[a]b]\nk=1\n", "a]b", "k", "1"},
    ReadCase{"a header without ] is no header", "[s]\n[broken\nk=1\n", "s", "k", "1"},
    ReadCase{"broken header is not a section", "[broken\nk=1\n", "broken", "k", std::nullopt},
    ReadCase{"blanks around key and value, inner runs kept", "[s]\n \tk  =  a  b \t\n", "s", "k", "a  b"},
    ReadCase{"split at the first =, no inline comments", "[s]\nk=a;b=[c]\n", "s", "k", "a;b=[c]"},
    ReadCase{"double quotes dropped", "[s]\nk=\"x y\"\n", "s", "k", "x y"},
    ReadCase{"one pair only", "[s]\nk=\"\"x\"\"\n", "s", "k", "\"x\""},
    ReadCase{"single quotes dropped", "[s]\nk='x'\n", "s", "k", "x"},
    ReadCase{"quotes after trimming", "[s]\nk=  \"x\"  \n", "s", "k", "x"},
    ReadCase{"not ending in the quote", "[s]\nk=\"c:\\a b.exe\" -x\n", "s", "k", "\"c:\\a b.exe\" -x"},
    ReadCase{"different quote characters", "[s]\nk=\"x'\n", "s", "k", "\"x'"},
    ReadCase{"a lone quote", "[s]\nk=\"\n", "s", "k", "\""},
    ReadCase{"empty value is empty text", "[s]\nk=\n", "s", "k", ""},
    ReadCase{"missing key", "[s]\nk=1\n", "s", "j", std::nullopt},
    ReadCase{"missing section", "[s]\nk=1\n", "t", "k", std::nullopt},
    ReadCase{"comment is no key", "[s]\n;k=1\n", "s", ";k", std::nullopt},
    ReadCase{"indented comment is no key", "[s]\n  ;k=1\n", "s", ";k", std::nullopt},
    ReadCase{"line without = is no key", "[s]\nk\n", "s", "k", std::nullopt},
    ReadCase{"first duplicate key is read", "[s]\nk=1\nK=2\n", "s", "k", "1"},
    ReadCase{"first duplicate section is read", "[s]\nk=1\n[S]\nk=2\nj=3\n", "s", "k", "1"},
    ReadCase{"later duplicate section is not reached", "[s]\nk=1\n[S]\nj=3\n", "s", "j", std::nullopt},
    ReadCase{"keys before any header belong nowhere", "k=1\n[s]\n", "s", "k", std::nullopt},
    ReadCase{"bytes 0x80-0xFF pass through", "[s]\nk=\xE9\xFF\x80\n", "s", "k", "\xE9\xFF\x80"},
    ReadCase{"LF line ends", "[s]\nk=1\nj=2\n", "s", "j", "2"},
    ReadCase{"lone CR ends a line", "[s]\rk=1\rj=2", "s", "j", "2"},
    ReadCase{"no final line end", "[s]\r\nk=last", "s", "k", "last"},
    ReadCase{"UTF-8 byte-order mark", "\xEF\xBB\xBF[s]\r\nk=\xC3\xA9\r\n", "s", "k", "\xC3\xA9"},
    ReadCase{"UTF-16LE", utf16File(u"[s]\r\nk=\u00E9\U0001F600\r\n"), "s", "k", "\xC3\xA9\xF0\x9F\x98\x80"},
    ReadCase{"values are never cut", "[s]\nk=" + kLongValue + "\n", "s", "k", kLongValue},
    // ^Z (0x1A) is a blank like space and tab: around names, values and headers.
    ReadCase{"^Z around a value", "[s]\nk=\x1A v \x1A\n", "s", "k", "v"},
    ReadCase{"^Z around a key name", "[s]\n\x1A" "k\x1A=v\n", "s", "k", "v"},
    ReadCase{"^Z around a header name", "[\x1A" "s\x1A]\nk=v\n", "s", "k", "v"},
    ReadCase{"^Z before a header", "\x1A[s]\nk=v\n", "s", "k", "v"},
    ReadCase{"^Z around names passed in", "[s]\nk=v\n", "\x1As\x1A", "\x1A" "k\x1A", "v"},
    ReadCase{"^Z before the quotes", "[s]\nk=\x1A\"x \"\x1A\n", "s", "k", "x "},
    ReadCase{"inner ^Z stays", "[s]\nk=a\x1A" "b\n", "s", "k", "a\x1A" "b"},
    // A NUL byte ends the value a read returns.
    ReadCase{"NUL ends the value", std::string("[s]\nd=4\0" "5\n", 10), "s", "d", "4"},
    ReadCase{"blanks before the NUL go", std::string("[s]\nd=4 \0 x\n", 11), "s", "d", "4"},
    ReadCase{"NUL first gives empty text", std::string("[s]\nd=\0" "5\n", 9), "s", "d", ""},
    ReadCase{"quotes closed before the NUL", std::string("[s]\nd=\"a\"\0z\n", 12), "s", "d", "a"}));

// The bytes after a NUL stay in the file: writing the value it reads
// changes nothing, and the fast scans read it the same.
TEST(ReadValue, NulKeepsTheLineWhenItsValueIsWrittenBack) {
    // The literal is split after \0 because \05 would be read as a single octal escape.
    const std::string bytes("[s]\r\nd=4\0" "5\r\n", 13);
    IniFile file = IniFile::fromBytes("nul.ini", bytes);
    EXPECT_EQ(file.readInteger("s", "d", 0), 4);
    // The comparison is with the value as read, which ends at the NUL, so "4" counts as already
    // stored. Rewriting the line would drop the NUL and the 5 behind it.
    file.writeString("s", "d", "4");
    file.writeInteger("s", "d", 4);
    EXPECT_EQ(file.bytes(), bytes);
    // sectionsWithValue() has to stop at the NUL just as value() does.
    EXPECT_EQ(file.sectionsWithValue("d").front().value, std::optional<std::string>("4"));
}

// The default as the caller passes it, and what readString() must return for it when the key is
// not there.
struct DefaultCase {
    std::string fallback, expected;
};

// A missing key gives the default less its trailing spaces and one pair of
// enclosing quotes; leading spaces and other trailing blanks stay.
TEST(ReadString, DefaultLosesTrailingSpacesAndEnclosingQuotes) {
    // Trailing spaces go both outside and inside the quotes. "def" with three spaces after it
    // loses them first and then its quotes; "def   " loses its quotes and then the spaces they
    // held. A single quote character is no pair and stays, while two of them enclose nothing and
    // give empty text.
    const DefaultCase cases[] = {
        {"def", "def"},          {"def   ", "def"},       {"\"def   \"", "def"}, {"\"def\"   ", "def"},
        {"'def'", "def"},        {"\"\"def\"\"", "\"def\""}, {"  def  ", "  def"},   {"\"  def \"", "  def"},
        {"  \"def\"", "  \"def\""}, {"\"def'", "\"def'"},    {"\"", "\""},           {"\"\"", ""},
        {"   ", ""},             {"", ""},                {"def\t", "def\t"},     {"\"c:\\a b\" -x ", "\"c:\\a b\" -x"},
    };
    // The stored value has blanks around it, so the last check in the loop also shows that a found
    // value is trimmed by the rules for reading and that the default plays no part.
    IniFile file = IniFile::fromBytes("d.ini", "[s]\nk= stored \n");
    for (const DefaultCase& c : cases) {
        EXPECT_EQ(file.readString("s", "missing", c.fallback), c.expected) << "'" << c.fallback << "'";
        // Here the key exists, but in another section. A missing section must give the default in
        // the same form as a missing key.
        EXPECT_EQ(file.readString("nowhere", "k", c.fallback), c.expected) << "'" << c.fallback << "'";
        EXPECT_EQ(file.readString("s", "k", c.fallback), "stored") << "'" << c.fallback << "'";
    }
}

// Text put after k= in a file of its own, and the integer it must read as.
struct IntegerCase {
    std::string text;
    int expected;  // with the fallback 77
};

// Text that is not wholly a number gives the fallback, so "12abc" is 77 and not 12. The sign and
// the 0x prefix do not combine: "-0x5" is 77 too.
TEST(ReadInteger, DecimalHexAndEverythingElse) {
    // Wrapping keeps the low 32 bits: 4294967298 is 2^32 + 2 and reads as 2, and -2147483649 plus
    // 2^32 is 2147483647, which is INT_MAX. For forty nines, 10^40 is a multiple of 2^32, so one
    // less than that reads as -1.
    const IntegerCase cases[] = {
        {"12", 12}, {"-12", -12}, {"+7", 7}, {"  42  ", 42}, {"\"5\"", 5}, {"007", 7},
        {"0x1F", 31}, {"0xfF", 255}, {"0x7FFFFFFF", INT_MAX}, {"0xFFFFFFFF", -1}, {"0x80000000", INT_MIN},
        // Only a lower-case 0x starts a hexadecimal number.
        {"0X1a", 77}, {"0XfF", 77},
        // Beyond 32 bits a number wraps modulo 2^32, as the shell reads it
        // (colours stored as unsigned decimals read back as the same bits).
        {"2147483647", INT_MAX}, {"2147483648", INT_MIN}, {"4294967295", -1}, {"4294967296", 0},
        {"4294967298", 2}, {"16777215", 0xFFFFFF}, {"-2147483648", INT_MIN}, {"-2147483649", INT_MAX},
        {"-4294967295", 1}, {"0x100000000", 0}, {"0x100000001", 1}, {"0x1FFFFFFFF", -1},
        // 99999999999999999999 mod 2^32 and (10^40 - 1) mod 2^32: long digit strings wrap as well.
        {"99999999999999999999", 1661992959}, {std::string(40, '9'), -1}, {"0x" + std::string(40, 'f'), -1},
        {"000000000000000000000000000012", 12},
        {"12abc", 77}, {"abc", 77}, {"", 77}, {"-", 77}, {"0x", 77}, {"-0x5", 77}, {"1 2", 77}, {"1.5", 77},
        {"0xG", 77}, {"\x1A" "8\x1A", 8},
    };
    for (const IntegerCase& c : cases) {
        // The text goes into the file unchanged, so its blanks, quotes and ^Z pass through the
        // same trimming as other values before the number is read.
        IniFile file = IniFile::fromBytes("n.ini", "[s]\nk=" + c.text + "\n");
        EXPECT_EQ(file.readInteger("s", "k", 77), c.expected) << "'" << c.text << "'";
    }
    // The table has the key present with empty text; here the key itself is absent. Both end in
    // the fallback.
    IniFile file = IniFile::fromBytes("n.ini", "[s]\nk=\n");
    EXPECT_EQ(file.readInteger("s", "missing", 77), 77);
}

// For two and zero the fallback is the opposite of the expected result, so returning it by mistake
// would fail. For "yes", which is no integer, and for the missing key the fallback is itself the
// right answer.
TEST(ReadBool, AnyNonZeroIntegerIsTrue) {
    IniFile file = IniFile::fromBytes("b.ini", "[s]\ntwo=2\nzero=0\nword=yes\n");
    EXPECT_TRUE(file.readBool("s", "two", false));
    EXPECT_FALSE(file.readBool("s", "zero", true));
    EXPECT_TRUE(file.readBool("s", "word", true));
    EXPECT_FALSE(file.readBool("s", "missing", false));
}

// sections() lists a repeated name again in its own spelling, so both b and B appear. keys("B")
// still means the first section of that name, [b], and so gives y and X but not z. The k=0 above
// the first header belongs to no section, and the comment and the line without = are no keys.
TEST(Listing, SectionsAndKeysInFileOrder) {
    IniFile file = IniFile::fromBytes("l.ini",
                                      "k=0\n[b]\n y = 1\n; c=3\nno key\nX=2\n[a]\n[B]\nz=9\n");
    EXPECT_EQ(file.sections(), (std::vector<std::string>{"b", "a", "B"}));
    EXPECT_EQ(file.keys("B"), (std::vector<std::string>{"y", "X"}));
    EXPECT_TRUE(file.keys("missing").empty());
    EXPECT_TRUE(file.hasSection(" A "));
    EXPECT_FALSE(file.hasSection("c"));
}

// The section list has no size limit: far more than 16384 bytes of names.
TEST(Listing, SectionListIsNotCut) {
    std::string bytes;
    // The names come to 53890 bytes: 5000 times the 7 of "button_" plus 18890 digits.
    for (int i = 0; i < 5000; ++i) bytes += "[button_" + std::to_string(i) + "]\r\ntype=1\r\n";
    IniFile file = IniFile::fromBytes("big.ini", bytes);
    std::vector<std::string> names = file.sections();
    ASSERT_EQ(names.size(), 5000u);
    EXPECT_EQ(names.front(), "button_0");
    EXPECT_EQ(names.back(), "button_4999");
    // The upper-case name shows that lookup ignores ASCII case in a long file too, far from its
    // start.
    EXPECT_EQ(file.readInteger("BUTTON_4321", "type", 0), 1);
}

// ---------------------------------------------------------------- writing

struct WriteCase {
    const char* what;
    std::string before;
    // Runs on a store made from the row's first text. It may make several writes in a row, for
    // rules that show only after an earlier edit.
    std::function<void(IniFile&)> edit;
    std::string after;
};

// Has no state of its own; each row builds a separate store, so no edit reaches another row.
class WriteBytes : public testing::TestWithParam<WriteCase> {};

// isModified() must say exactly whether the bytes differ. A row whose two texts are equal
// therefore also checks that an edit without effect leaves the store unmodified, which is what
// spares the file a rewrite.
TEST_P(WriteBytes, ChangesOnlyTheLinesWritten) {
    const WriteCase& c = GetParam();
    IniFile file = IniFile::fromBytes("case.ini", c.before);
    c.edit(file);
    EXPECT_EQ(file.bytes(), c.after) << c.what;
    EXPECT_EQ(file.isModified(), c.before != c.after) << c.what;
}

// Captures copies, because the returned function runs long after this call and its parameters are
// gone. The same holds for the two helpers below.
auto set(std::string s, std::string k, std::string v) {
    return [=](IniFile& f) { f.writeString(s, k, v); };
}
// Deletes one line per call: the first key of that name in the first section of that name.
auto del(std::string s, std::string k) {
    return [=](IniFile& f) { f.deleteKey(s, k); };
}
// Takes out the header and the lines up to the next header, one section per call even when the
// name is repeated.
auto erase(std::string s) {
    return [=](IniFile& f) { f.eraseSection(s); };
}

// A replaced line is rebuilt as name=value: "  Key = old " becomes "Key=new", without indent or
// blanks, but with the file's spelling of the name and its own line end. A new key goes after the
// last non-blank line of its section, and a comment counts as non-blank; that is why y=2 lands
// below "; about b". A new line ends as the first line of the file does, or with CR LF when the
// file is empty.
INSTANTIATE_TEST_SUITE_P(Table, WriteBytes, testing::Values(
    WriteCase{"replace in place, keeping the name's spelling and line end",
              "[S]\r\n  Key = old \r\nz=1\n", set("s", "key", "new"), "[S]\r\nKey=new\r\nz=1\n"},
    WriteCase{"new key after the last non-blank line, before blank lines",
              "[a]\r\nx=1\r\n\r\n \r\n[b]\r\n", set("a", "y", "2"), "[a]\r\nx=1\r\ny=2\r\n\r\n \r\n[b]\r\n"},
    WriteCase{"comments above a header belong to the section before",
              "[a]\nx=1\n; about b\n\n[b]\n", set("a", "y", "2"), "[a]\nx=1\n; about b\ny=2\n\n[b]\n"},
    WriteCase{"new key into an empty section", "[a]\n\n\n[b]\n", set("a", "k", "v"), "[a]\nk=v\n\n\n[b]\n"},
    WriteCase{"new key after a missing final line end", "[a]\nx=1", set("a", "y", "2"), "[a]\nx=1\ny=2\n"},
    WriteCase{"new lines take the file's first line end", "[a]\nx=1\r\n", set("a", "y", "2"), "[a]\nx=1\r\ny=2\n"},
    WriteCase{"new section at the end, no blank line added", "[a]\nx=1\n", set("b", "k", "v"), "[a]\nx=1\n[b]\nk=v\n"},
    WriteCase{"missing final line end added before a new section", "[a]\r\nx=1", set("b", "k", "v"),
              "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
    WriteCase{"a new file uses CR LF", "", set("s", "k", "v"), "[s]\r\nk=v\r\n"},
    WriteCase{"lone CR file", "[a]\rx=1\r", set("a", "y", "2"), "[a]\rx=1\ry=2\r"},
    WriteCase{"written value and names trimmed", "[s]\n", set(" s ", "\tk ", "  v w  "), "[s]\nk=v w\n"},
    WriteCase{"first duplicate key replaced", "[s]\nk=1\nk=2\n", set("s", "K", "9"), "[s]\nk=9\nk=2\n"},
    WriteCase{"first duplicate key deleted", "[s]\nk=1\nk=2\n", del("s", "k"), "[s]\nk=2\n"},
    WriteCase{"delete twice reaches the second", "[s]\nk=1\nk=2\n",
              [](IniFile& f) { f.deleteKey("s", "k"); f.deleteKey("s", "k"); }, "[s]\n"},
    WriteCase{"deleting keeps comments", "[s]\n;c\nk=1\n;d\n", del("s", "k"), "[s]\n;c\n;d\n"},
    WriteCase{"deleting the last line without line end", "[s]\nj=0\nk=1", del("s", "k"), "[s]\nj=0\n"},
    WriteCase{"the first duplicate section is written",
              "[s]\nk=1\n[s]\nj=2\n", set("s", "j", "3"), "[s]\nk=1\nj=3\n[s]\nj=2\n"},
    WriteCase{"erase takes comments above the next header, leaves those above its own",
              "; top\n[a]\nx=1\n\n; about b\n[b]\ny=2\n", erase("A"), "; top\n[b]\ny=2\n"},
    WriteCase{"erase the last section", "; top\n[a]\nx=1\n; about b\n[b]\ny=2", erase("b"),
              "; top\n[a]\nx=1\n; about b\n"},
    WriteCase{"erase reaches the later duplicate next",
              "[s]\nk=1\n[S]\nk=2\n[t]\n", [](IniFile& f) {
                  // With [s] gone, [S] is the first section of that name, so the write below must
                  // replace its k=2 and not start a new section.
                  f.eraseSection("s");
                  f.writeString("s", "k", "3");
              }, "[S]\nk=3\n[t]\n"},
    WriteCase{"erase, then write the same name: a new section at the end",
              "[s]\nk=1\n[t]\n", [](IniFile& f) {
                  // No section of that name is left after this, so the write below makes one at
                  // the end. The same lines come back but now after [t], and the store counts as
                  // modified.
                  f.eraseSection("s");
                  f.writeString("s", "k", "1");
              }, "[t]\n[s]\nk=1\n"},
    WriteCase{"bytes of other lines untouched", "[s]\n\xE9=\xFF\nk=1\n", set("s", "k", "2"), "[s]\n\xE9=\xFF\nk=2\n"},
    WriteCase{"the stored value changes nothing", "[s]\nk = v \n", set("s", "K", "v"), "[s]\nk = v \n"},
    WriteCase{"the read value changes nothing", "[s]\nk=\"v\"\n", set("s", "k", "v"), "[s]\nk=\"v\"\n"},
    WriteCase{"missing key, missing section: nothing", "[s]\nk=1\n",
              [](IniFile& f) { f.deleteKey("s", "j"); f.deleteKey("t", "k"); f.eraseSection("t"); }, "[s]\nk=1\n"},
    WriteCase{"integers and booleans", "[s]\n",
              [](IniFile& f) { f.writeInteger("s", "n", -5000000000LL); f.writeBool("s", "b", true); },
              "[s]\nn=-5000000000\nb=1\n"},
    WriteCase{"an integer the stored text reads as changes nothing",
              "[s]\nc=4294967295\nd=-1\nh=0x1F\nq=\"7\"\ne=abc\n",
              [](IniFile& f) {
                  // The stored 4294967295 reads as -1, since both are the same 32 bits. Writing -1
                  // therefore finds its value already there and keeps the unsigned spelling.
                  f.writeInteger("s", "c", -1);
                  // The same the other way round: the value written is wider than 32 bits signed,
                  // wraps to -1 and equals the stored text.
                  f.writeInteger("s", "d", 4294967295LL);
                  // Hexadecimal and, in the next call, quoted text are compared by the number they
                  // read as, so their spelling survives.
                  f.writeInteger("s", "h", 31);
                  f.writeInteger("s", "q", 7);
                  // "abc" is no number and so equals no integer, not even 0. This line is
                  // rewritten, the only one of the five.
                  f.writeInteger("s", "e", 0);
              },
              "[s]\nc=4294967295\nd=-1\nh=0x1F\nq=\"7\"\ne=0\n"},
    WriteCase{"UTF-8 byte-order mark kept", "\xEF\xBB\xBF[s]\r\nk=1\r\n", set("s", "k", "\xC3\xA9"),
              "\xEF\xBB\xBF[s]\r\nk=\xC3\xA9\r\n"},
    WriteCase{"UTF-16LE written back as UTF-16LE", utf16File(u"[s]\r\nk=1\r\n"), set("s", "k", "\xC3\xA9\xF0\x9F\x98\x80"),
              utf16File(u"[s]\r\nk=\u00E9\U0001F600\r\n")}));

// A long section goes through the key index; the same rules must hold there.
TEST(WriteBytes, LongSectionFollowsTheSameRules) {
    // Entries 3 and 20 are both named K and the other 38 are key0 to key39 with gaps. The expected
    // text leaves out both K lines from the start, because the test deletes them one after the
    // other.
    std::string before = "[s]\n", expected = "[s]\n";
    for (int i = 0; i < 40; ++i) {
        std::string line = (i == 3 || i == 20 ? "K" : "key" + std::to_string(i)) + "=" + std::to_string(i) + "\n";
        before += line;
        if (i != 3 && i != 20) expected += line;
    }
    before += "\n[t]\n";
    IniFile file = IniFile::fromBytes("long.ini", before);
    EXPECT_EQ(file.value("s", "k"), "3");
    // Takes away K=3. The next lookup must then find K=20, so whatever maps names to lines has to
    // follow the deletion and not forget the name or point at a line that is gone.
    file.deleteKey("s", "k");
    EXPECT_EQ(file.value("s", "k"), "20");
    // The last key is written between the two deletions, so its line must still be found after an
    // earlier one was removed.
    file.writeString("s", "key39", "x");
    file.deleteKey("s", "k");
    EXPECT_EQ(file.value("s", "k"), std::nullopt);
    file.writeString("s", "new", "n");
    // Must find the key added just before, despite the other letter case, and replace its value.
    // The result is one line, "new=m", in the spelling of the first write.
    file.writeString("s", "NEW", "m");
    expected.replace(expected.find("key39=39"), 8, "key39=x");
    // The new key stands after key39 and before the blank line that separates [t], as in a short
    // section.
    expected += "new=m\n\n[t]\n";
    EXPECT_EQ(file.bytes(), expected);
    EXPECT_EQ(file.value("s", "new"), "m");
}

// A name or value that could not be read back as written is refused with a UserError before
// anything changes. A line break would split the line, a NUL would cut the value short, and a key
// "a=b" would come back as key a with the value "b=v".
TEST(WriteRefused, LineBreaksNulAndKeyShapes) {
    struct Refused {
        std::string section, key, value;
    };
    const Refused cases[] = {
        {"s", "k", "a\nb"}, {"s", "k", "a\rb"}, {"s", "k", std::string("a\0b", 3)},
        {"s", "a=b", "v"}, {"s", "[x", "v"}, {"s", ";x", "v"}, {"s", "k\n", "v"},
        {"s\r", "k", "v"}, {std::string("s\0", 2), "k", "v"},
    };
    const std::string before = "[s]\nk=1\n";
    for (const Refused& c : cases) {
        // A new store for each row, so that one write accepted by mistake cannot affect the next
        // check. The path is here to be looked for in the message.
        IniFile file = IniFile::fromBytes("theme/desktop0.ini", before);
        try {
            file.writeString(c.section, c.key, c.value);
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining rows still run.
            ADD_FAILURE() << "accepted key '" << c.key << "'";
        } catch (const kae::UserError& e) {
            EXPECT_NE(std::string(e.what()).find("theme/desktop0.ini"), std::string::npos) << e.what();
        }
        // The refusal must come before the first change to the store. Otherwise a later flush
        // would write half an edit.
        EXPECT_EQ(file.bytes(), before);
        EXPECT_FALSE(file.isModified());
    }
    // FF is not valid UTF-8, so it has no 16-bit form to store in this file. In a file without a
    // byte-order mark such bytes pass through, as the table for reading shows.
    IniFile wide = IniFile::fromBytes("wide.ini", utf16File(u"[s]\r\n"));
    EXPECT_THROW(wide.writeString("s", "k", "\xFF"), kae::UserError);
}

// ---------------------------------------------------------------- round trips and the disk

TEST(RoundTrip, UnchangedBytesAreIdentical) {
    // Inputs that a store would damage if it rebuilt its bytes from parsed lines: blanks and
    // quotes around values, mixed and doubled line ends, no final line end, invalid UTF-8 after a
    // UTF-8 mark. The last one ends in the units D800, 0041 and DC00 and then the single byte 07,
    // which has no partner.
    const std::string inputs[] = {
        "",
        "; comment first\r\n\r\n[Desktop0]  ; note\r\n  Type = 0 \r\nx label=\"a b\"\n\xE9\xFF=\x80\r\n"
        "no key line\r\n[broken\r\n\t[ button_1 ]\r\n;x=1\r\nk=\r\n\r\n\r\nlast=1",
        "\xEF\xBB\xBF[s]\nk=\xFF\xFE invalid UTF-8 kept\n",
        "[a]\r\r\n\n\r",
        utf16File(u"[s]\r\nk=\u00E9\r\n") + std::string("\x00\xD8\x41\x00\x00\xDC\x07", 7),  // lone surrogates, odd byte
    };
    for (const std::string& input : inputs) {
        IniFile file = IniFile::fromBytes("same.ini", input);
        EXPECT_EQ(file.bytes(), input);
        EXPECT_FALSE(file.isModified());
    }
}

TEST(RoundTrip, EncodingIsReported) {
    EXPECT_EQ(IniFile::fromBytes("a", "[s]\n").encoding(), TextEncoding::CodePage);
    EXPECT_EQ(IniFile::fromBytes("a", "\xEF\xBB\xBF").encoding(), TextEncoding::Utf8);
    EXPECT_EQ(IniFile::fromBytes("a", "\xFF\xFE").encoding(), TextEncoding::Utf16le);
    // FE FF, the big-endian mark, is not taken for UTF-16. The file is handled as plain bytes, and
    // so are those two.
    EXPECT_EQ(IniFile::fromBytes("a", "\xFE\xFF[s]").encoding(), TextEncoding::CodePage);
}

TEST(Disk, NothingChangedMeansNoRewrite) {
    kae::test::ScratchFolder scratch;
    const fs::path path = scratch.file("desktop0.ini");
    // Has blanks and quotes around the value, two kinds of line end and no final one. Rewriting
    // any line in the usual form would show in the bytes.
    const std::string original = "; c\r\n[s]\r\nk = \"v\"\r\n\r\n[t]\nj=1";
    writeFile(path, original);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    // Four edits without effect: a value that is already stored in quotes, one found under names
    // in other letter case, and two removals of things that are not there.
    kae::ini::update(path.string(), [](IniFile& f) {
        f.writeString("s", "k", "v");
        f.writeString("T", "J", "1");
        f.deleteKey("s", "missing");
        f.eraseSection("missing");
    });
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // A flush that writes puts a new file in place of the old one, which changes the inode. The
    // same inode with the same time to the nanosecond shows that the file was neither replaced nor
    // written to.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(readFile(path), original);

    // A missing file stays missing when nothing is written.
    kae::ini::update(scratch.file("none.ini").string(), [](IniFile& f) { f.deleteKey("s", "k"); });
    // Opening and closing a store must not create the file by itself; that takes a change.
    EXPECT_FALSE(fs::exists(scratch.file("none.ini")));
}

TEST(Disk, FlushReplacesTheFileKeepingItsMode) {
    kae::test::ScratchFolder scratch;
    const fs::path path = scratch.file("form1.ini");
    writeFile(path, "[s]\nk=1\n");
    // 0640 differs from the 0644 that a new file gets under the common umask 022, so the check
    // below shows that the mode was carried over from the old file.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    kae::ini::update(path.string(), [](IniFile& f) { f.writeString("s", "k", "2"); });
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(readFile(path), "[s]\nk=2\n");
    // The mask drops the file type and leaves the permission, set-id and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed over the old one
    // The temporary file has taken the target's name, so the folder must hold nothing else.
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        EXPECT_EQ(entry.path().filename(), "form1.ini");

    // A new file is created by the first flush.
    IniFile fresh(scratch.file("new.ini").string());
    // Opening a path that does not exist gives an empty store and no error. Only the flush creates
    // the file.
    EXPECT_TRUE(fresh.sections().empty());
    fresh.writeString("s", "k", "v");
    fresh.flush();
    EXPECT_EQ(readFile(scratch.file("new.ini")), "[s]\r\nk=v\r\n");
    // After a flush the store equals the disk again, so a second one would have nothing to write.
    EXPECT_FALSE(fresh.isModified());
}

TEST(Disk, SymbolicLinkStaysALink) {
    kae::test::ScratchFolder scratch;
    writeFile(scratch.file("real.ini"), "[s]\n");
    // The relative target is resolved from the folder of the link, not from the working directory
    // of the test.
    fs::create_symlink("real.ini", scratch.file("link.ini"));
    kae::ini::update(scratch.file("link.ini").string(), [](IniFile& f) { f.writeString("s", "k", "1"); });
    // Renaming the temporary file over the link's own name would turn the link into a plain file
    // and leave real.ini as it was. The replace has to act on the file the link leads to.
    EXPECT_TRUE(fs::is_symlink(scratch.file("link.ini")));
    EXPECT_EQ(readFile(scratch.file("real.ini")), "[s]\nk=1\n");
}

// The first replace in a folder removes the temporary files that killed
// writers of any of its files left: this host's whose process is gone, and
// any older than a day. Live writers' files and everything else stay. Later
// replaces leave the folder alone; opening the theme cleans it again.
TEST(Disk, FirstReplaceInAFolderRemovesStaleTemporaryFiles) {
    // The tag ties a temporary file to its host and process. Without a host name it is empty, and
    // the rows below could not tell one writer from another.
    const std::string tagOfSelf = kae::ini::temporaryWriterTag(long(::getpid()));
    if (tagOfSelf.empty()) GTEST_SKIP() << "this host has no name";
    kae::test::ScratchFolder scratch;
    const fs::path path = scratch.file("desktop0.ini");
    writeFile(path, "[s]\r\nk=1\r\n");

    const pid_t live = ::fork();  // a writer that keeps running until it is killed
    ASSERT_GE(live, 0);
    if (live == 0) {
        ::pause();
        ::_exit(0);
    }
    // A failed ASSERT returns from the test function, and the destructor runs then too. A pid of 0
    // means that there is nothing left to stop; kill() with 0 would signal the whole process group
    // of the test.
    struct KillOnExit {  // a failed check must not leave the child running
        pid_t pid;
        ~KillOnExit() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } liveWriter{live};
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    // The child must be waited for, not just have ended: until then it is a zombie whose process
    // id still exists, and it would look like a live writer.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);

    const std::string temp = ".desktop0.ini" + std::string(kae::ini::kTempFileMarker);
    auto tag = [](pid_t pid) { return kae::ini::temporaryWriterTag(long(pid)); };
    struct Leftover {
        std::string name;
        bool old;    // last written two days ago
        // Whether the file must still be there after the first replace in the folder.
        bool stays;
    };
    // A name is made of a dot, the file's name, the marker, the writer's tag and six characters.
    // Rows differ from one another in few points, so that each shows one rule: the .bak row is old
    // and its writer is dead, yet it stays because its name goes on after the six characters. Keep
    // the first two rows where they are, as the end of the test uses them by index.
    const Leftover leftovers[] = {
        {temp + tag(live) + "-AAAAAA", false, true},
        {temp + tagOfSelf + "-BBBBBB", false, true},
        {temp + tag(dead) + "-CCCCCC", false, false},
        {temp + "other.host-" + std::to_string(dead) + "-DDDDDD", false, true},  // its process may run there
        {temp + "other.host-" + std::to_string(dead) + "-EEEEEE", true, false},
        {temp + "FFFFFF", false, true},  // no writer in the name: only age tells
        {temp + "GGGGGG", true, false},
        {".form1.ini" + std::string(kae::ini::kTempFileMarker) + tag(dead) + "-HHHHHH", false, false},
        {temp + "x.ini" + std::string(kae::ini::kTempFileMarker) + tag(dead) + "-IIIIII", false, false},  // of desktop0.ini.kae-tmp-x.ini
        {".form1.ini" + std::string(kae::ini::kTempFileMarker) + tag(live) + "-LLLLLL", false, true},
        {"form1.ini" + std::string(kae::ini::kTempFileMarker) + tag(dead) + "-MMMMMM", false, true},  // no leading '.'

        {temp + tag(dead) + "-JJJJJJ.bak", true, true},
        {"desktop0.ini.bak", true, true},
    };
    // 48 hours is well past the limit of one day, so the result does not hang on how long the test
    // runs.
    const auto twoDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
    for (const Leftover& leftover : leftovers) {
        writeFile(scratch.file(leftover.name), "partial");
        // Set after writing, because writing the file gives it the current time.
        if (leftover.old) fs::last_write_time(scratch.file(leftover.name), twoDaysAgo);
    }
    // Its name, dead writer and age would all have it removed if it were a file. Being a folder is
    // the only thing that keeps it.
    const fs::path folderNamedLikeOne = scratch.file(temp + tag(dead) + "-KKKKKK");
    fs::create_directory(folderNamedLikeOne);
    fs::last_write_time(folderNamedLikeOne, twoDaysAgo);

    // The first replace in this new folder, and so the one that cleans it. It touches only
    // desktop0.ini, yet the leftover of form1.ini must go as well.
    kae::ini::update(path.string(), [](IniFile& f) { f.writeString("s", "k", "2"); });
    EXPECT_EQ(readFile(path), "[s]\r\nk=2\r\n");
    for (const Leftover& leftover : leftovers)
        EXPECT_EQ(fs::exists(scratch.file(leftover.name)), leftover.stays) << leftover.name;
    EXPECT_TRUE(fs::is_directory(folderNamedLikeOne));

    // Once the live writer is gone, its file stays through the next replace
    // and goes when the theme is opened again.
    ::kill(live, SIGKILL);
    ASSERT_EQ(::waitpid(live, nullptr, 0), live);
    // The child has been waited for, so its number may pass to another process. Clearing it keeps
    // the destructor from killing that one.
    liveWriter.pid = 0;
    // The second replace in the same folder. The dead writer's file could go now, but the folder
    // has already been cleaned once and is not searched again.
    kae::ini::update(path.string(), [](IniFile& f) { f.writeString("s", "k", "3"); });
    EXPECT_TRUE(fs::exists(scratch.file(leftovers[0].name)));
    // Called directly, this cleans the folder whether or not a replace has done so before.
    kae::ini::removeStaleTemporaryFiles(scratch.path().string());
    EXPECT_FALSE(fs::exists(scratch.file(leftovers[0].name)));
    // This file carries the tag of the test process itself, which is still running.
    EXPECT_TRUE(fs::exists(scratch.file(leftovers[1].name)));
}

TEST(Disk, UnwritableAndUnreadableFilesGiveFileError) {
    kae::test::ScratchFolder scratch;
    const std::string path = scratch.file("missing-folder/desktop0.ini").string();
    // The missing folder is no error yet, since a file that does not exist opens as an empty
    // store. It comes to light at the flush.
    IniFile file(path);
    file.writeString("s", "k", "v");
    try {
        file.flush();
        ADD_FAILURE() << "flush into a missing folder succeeded";
    } catch (const kae::FileError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
    }
    // A failed flush leaves the edit in the store and still marked as unsaved, so it is not taken
    // for written.
    EXPECT_TRUE(file.isModified());
    // Unlike a missing file, a path that exists but cannot be read as a file fails at once, in the
    // constructor.
    EXPECT_THROW(IniFile(scratch.path().string()), kae::FileError);  // a folder is no INI file
}

TEST(Disk, UpdateFlushesWhatWasWrittenBeforeAnError) {
    kae::test::ScratchFolder scratch;
    const fs::path path = scratch.file("desktop0.ini");
    writeFile(path, "[s]\r\n");
    // update() must do two things when the edit throws: write what was changed up to then, and let
    // the same error through to its caller. x=1 on the disk shows the first, the expected
    // exception the second.
    EXPECT_THROW(kae::ini::update(path.string(), [](IniFile& f) {
                     f.writeString("s", "x", "1");
                     throw kae::UserError("'abc' is not a valid integer value");
                 }),
                 kae::UserError);
    EXPECT_EQ(readFile(path), "[s]\r\nx=1\r\n");
}

}  // namespace

// Each header gets an entry in file order under its own spelling, but a repeated name takes its
// value from the first section of that name. [A] therefore shows 1 and not its own 2, just as
// value() would answer. Once [a] is erased, [A] is the first and shows 2.
TEST(IniFileSectionValues, DuplicatesReadTheFirstOfTheirName) {
    kae::ini::IniFile file = kae::ini::IniFile::fromBytes("x.ini", "[a]\r\nk=1\r\n[b]\r\nj=0\r\n[A]\r\nk=2\r\n[c]\r\nk=\"3\"\r\n");
    auto text = [](const std::vector<kae::ini::IniFile::SectionValue>& values) {
        std::string out;
        // A dash stands for a section without the key, so that it cannot be mistaken for an empty
        // value.
        for (const auto& v : values) out += v.section + "=" + v.value.value_or("-") + " ";
        return out;
    };
    EXPECT_EQ(text(file.sectionsWithValue("K")), "a=1 b=- A=1 c=3 ");
    file.eraseSection("a");
    EXPECT_EQ(text(file.sectionsWithValue("k")), "b=- A=2 c=3 ");
}

// A large file closed unmodified is taken back by the next open while it is
// the same version on disk; any other version, replaced, rewritten in place
// or touched, is parsed afresh.
TEST(Disk, AWriteSessionParsesItsFileOnce) {
    kae::test::ScratchFolder scratch;
    const fs::path path = scratch.file("desktop0.ini");
    std::string text = "[desktop0]\r\ntype=0\r\n";
    for (int i = 0; i < 3000; ++i) text += "[button_" + std::to_string(i) + "]\r\ntype=1\r\nhint=Object\r\n";
    writeFile(path, text);
    // A fixed time that the changes further down set again, so that the modification time alone
    // cannot give a new version away.
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(path, anHourAgo);

    // The counter also holds files parsed earlier in this process, so only the difference is used.
    const size_t before = kae::ini::parsedFileCount();
    // Each round opens the file twice, once to write and once to read back. Of these six opens
    // only the first may parse. The reads must still see the new hint, so what is kept has to
    // match the file as flushed.
    for (int i = 0; i < 3; ++i) {
        kae::ini::update(path.string(), [&](IniFile& f) { f.writeString("button_7", "hint", "Edit " + std::to_string(i)); });
        EXPECT_EQ(IniFile(path.string()).readString("button_7", "hint"), "Edit " + std::to_string(i));
    }
    EXPECT_EQ(kae::ini::parsedFileCount() - before, 1u);

    struct Change {
        const char* what;
        // Puts another version on the disk without going through the store.
        std::function<void()> make;
        std::string hint;
    } const changes[] = {
        {"replaced by another writer",
         [&] {
             std::string replaced = text;
             // The search starts at the header of button_7, since the same hint line stands in the
             // sections before it. Both texts are 11 bytes long, so the size of the file stays the
             // same.
             replaced.replace(replaced.find("hint=Object", replaced.find("[button_7]")), 11, "hint=Other1");
             // Written beside the file and then renamed over it, so the path now leads to a
             // different inode.
             writeFile(scratch.file("new.ini"), replaced);
             fs::last_write_time(scratch.file("new.ini"), anHourAgo);
             fs::rename(scratch.file("new.ini"), path);
         },
         "Other1"},
        {"rewritten in place, an hour ago by its clock",
         [&] {
             std::string inPlace = text;
             inPlace.replace(inPlace.find("hint=Object", inPlace.find("[button_7]")), 11, "hint=Other2");
             // The file keeps its size and gets back the modification time it had after the change
             // before. What is left to tell the versions apart is the status change time, which a
             // program cannot set back in this way.
             writeFile(path, inPlace);
             fs::last_write_time(path, anHourAgo);
         },
         "Other2"},
    };
    for (const Change& change : changes) {
        // The temporary store is closed at the end of this line, unmodified, so the next open has
        // something it could take back. Without it the change would be read afresh in any case and
        // prove nothing.
        IniFile(path.string()).readString("button_7", "hint");  // kept again
        change.make();
        EXPECT_EQ(IniFile(path.string()).readString("button_7", "hint"), change.hint) << change.what;
    }
}

TEST(Disk, EncodingOfAFileFromItsFirstBytes) {
    kae::test::ScratchFolder scratch;
    struct Case {
        const char* bytes;
        kae::ini::TextEncoding encoding;
    } const cases[] = {
        {"\xEF\xBB\xBF[s]\r\n", kae::ini::TextEncoding::Utf8},
        {"\xFF\xFE[\0s\0]\0", kae::ini::TextEncoding::Utf16le},
        {"[s]\r\nk=\xE9\r\n", kae::ini::TextEncoding::CodePage},
        {"\xEF\xBB", kae::ini::TextEncoding::CodePage},  // a mark cut short
        {"", kae::ini::TextEncoding::CodePage},
    };
    for (const Case& c : cases) {
        writeFile(scratch.file("f.ini"), c.bytes);
        EXPECT_EQ(kae::ini::encodingOfFile(scratch.file("f.ini").string()), c.encoding) << c.bytes;
        // encodingOfFile() has to agree with the store that loads the file, or a caller asking
        // first would treat the text differently from the store.
        EXPECT_EQ(kae::ini::encodingOfFile(scratch.file("f.ini").string()), IniFile(scratch.file("f.ini").string()).encoding());
    }
    // A missing file gives the plain encoding and no error, in line with a missing file opening as
    // an empty store.
    EXPECT_EQ(kae::ini::encodingOfFile(scratch.file("missing.ini").string()), kae::ini::TextEncoding::CodePage);
}
