#pragma once
// A page declares its keys as a table: key, control, how the key is read
// (with its default) and how it is written. The rows stand in the page's
// write order. One binder (KeyBinder) loads and writes every table, so a page
// holds only its own rules. Stored integers are read by the INI reader's rule
// (0x hex, wrapping modulo 2^32); the field rule is for what the user types.
//
// Controls are found by name under the page: a QLineEdit holds text, a
// checkable button or check box a boolean, a QSlider or QSpinBox an integer,
// a ColourSwatch a colour.

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini/ini_file.h"

class QWidget;

namespace kae {
struct EditorState;
}

namespace kae::app {

// Theme texts are bytes in the code page of the interface language (UTF-8 in
// files that start with a byte-order mark); widgets hold Unicode.
class TextCodec {
public:
    TextCodec(const ini::IniFile& file, const EditorState& state);
    TextCodec(ini::TextEncoding encoding, const EditorState& state);
    explicit TextCodec(int codePage) : codePage_(codePage) {}
    QString decode(std::string_view bytes) const;
    // Throws UserError for a character the code page cannot hold.
    std::string encode(const QString& text) const;

private:
    int codePage_;
};

struct Read {
    enum class Kind { None, Text, Boolean, Integer, Colour, Command, Custom };
    Kind kind = Kind::None;
    std::string fallback;  // Text, Command
    long long number = 0;  // Boolean, Integer, Colour
    std::function<void(const std::optional<std::string>& stored)> customRead;

    static Read none() { return {}; }
    static Read text(std::string fallback = {}) { return {Kind::Text, std::move(fallback), 0, {}}; }
    static Read boolean(bool fallback) { return {Kind::Boolean, {}, fallback ? 1 : 0, {}}; }
    static Read integer(int fallback) { return {Kind::Integer, {}, fallback, {}}; }
    static Read colour(uint32_t fallback) { return {Kind::Colour, {}, fallback, {}}; }
    // Text with the command encoding undone ('%' back to '"').
    static Read command() { return {Kind::Command, {}, 0, {}}; }
    static Read custom(std::function<void(const std::optional<std::string>&)> f) {
        return {Kind::Custom, {}, 0, std::move(f)};
    }
};

struct Write {
    enum class Kind { None, Text, IntegerFromField, Boolean, Integer, Colour, Constant, Command, Custom, Action };
    Kind kind = Kind::None;
    std::string constantValue;
    // Custom: the value to store as text, or nullopt to leave the key as it is.
    std::function<std::optional<std::string>()> customWrite;

    static Write none() { return {}; }
    static Write text() { return {Kind::Text, {}, {}}; }
    // The field's text as a decimal integer; stops the apply when it is not one.
    static Write integerFromField() { return {Kind::IntegerFromField, {}, {}}; }
    static Write boolean() { return {Kind::Boolean, {}, {}}; }
    static Write integer() { return {Kind::Integer, {}, {}}; }
    static Write colour() { return {Kind::Colour, {}, {}}; }
    static Write constant(std::string value) { return {Kind::Constant, std::move(value), {}}; }
    static Write command() { return {Kind::Command, {}, {}}; }
    static Write custom(std::function<std::optional<std::string>()> f) { return {Kind::Custom, {}, std::move(f)}; }
    // A row that writes files besides its key (pictures, a text file): run at
    // every write in its place, never to compare with the load; what it
    // returns is written as the key's text.
    static Write action(std::function<std::optional<std::string>()> f) { return {Kind::Action, {}, std::move(f)}; }
};

// A stored value read as an integer by the INI reader's rule (as
// IniFile::readInteger reads it), or the fallback when absent or no integer.
// Custom readers take their numbers with it; the field rule is for typing.
int storedInteger(const std::optional<std::string>& stored, int fallback);

struct KeyBinding {
    const char* key;
    const char* control;  // object name under the page; nullptr for none
    Read read;
    Write write;
};

// The rule every page and the settings page share: a value that was stored
// and whose row would still write what it would have written right after the
// load goes back as it was stored, byte for byte; only a row the user changed
// writes a new text. So a value its control cannot show ("locked" 2, an
// "opacity" of 150, "alignf=01", "timezone=0x3", effect bits no toggle stands
// for) stays as stored until the user changes that control.
class AfterLoad {
public:
    void clear() { rows_.clear(); }
    // Records one row: its stored text (nullopt when absent) and its place.
    void record(std::string place, std::optional<std::string> stored);
    // Takes what a recorded row writes right after the load.
    void settle(const std::string& place, std::string written);
    // A row written: what the file now holds is its stored text, and what
    // it writes now its text after the load.
    void written(const std::string& place, std::optional<std::string> stored, std::string writtenNow);
    // The stored text to write back when the row is unchanged, else nullopt.
    std::optional<std::string> unchanged(const std::string& place, const std::string& writtenNow) const;
    // True when the row's key was absent at the load and the row is unchanged.
    bool unchangedAbsent(const std::string& place, const std::string& writtenNow) const;
    // True when the row's key was absent at the last load.
    bool absentAtLoad(const std::string& place) const;

private:
    struct Row {
        std::optional<std::string> stored;
        std::string written;
        bool settled = false;
    };
    std::map<std::string, Row, std::less<>> rows_;
};

// A page's key rows, loaded and written by one rule (see AfterLoad). Rows
// are recorded by file, section and key, so a page may load several tables
// (or one table into several sections) and write them in any grouping.
class KeyBinder {
public:
    explicit KeyBinder(QWidget& page) : page_(page) {}

    // Forgets what the last load recorded; the next load starts afresh.
    void clear();
    // What the last load read into a control: section, key and control name.
    struct LoadedControl {
        std::string section, key, control;
    };
    const std::vector<LoadedControl>& loadedControls() const { return loadedControls_; }
    // A key the section lacked at the load stays absent while its row is
    // unchanged, so a load and apply without an edit changes no byte. A new
    // object is written with every key of its page: its creation asks for
    // the absent keys too, until the next load.
    void writeAbsentKeys() { writeAbsent_ = true; }
    // Reads every row into its control and records the stored text.
    // Custom readers get the stored value.
    void load(std::span<const KeyBinding> rows, const ini::IniFile& file, std::string_view section,
              const TextCodec& codec);
    // Takes what every row loaded since the last settle would write now: the
    // page calls it when its load has ended (PropertyPage's fill guard does).
    void settle();
    // Writes the rows in order. The first changed field that does not convert
    // stops the walk with UserError "'%s' is not a valid integer value"; keys
    // before it are written (the caller's write session flushes them). `skip`
    // leaves rows out. A row written counts as loaded with what it wrote, so
    // the next apply compares with that.
    void write(std::span<const KeyBinding> rows, ini::IniFile& file, std::string_view section,
               const TextCodec& codec, const std::function<bool(const KeyBinding&)>& skip = {});

private:
    struct Pending {
        std::string place;
        KeyBinding row;
        TextCodec codec;
    };
    QWidget& page_;
    AfterLoad afterLoad_;
    std::vector<Pending> pending_;  // loaded, not settled yet
    std::vector<LoadedControl> loadedControls_;
    bool writeAbsent_ = false;
};

}  // namespace kae::app
