#pragma once
// A page declares its keys as a table: key, control, how the key is read
// (with its default) and how it is written. The rows stand in the page's
// write order. One loader and one writer walk every table, so a page holds
// only its own rules.
//
// Controls are found by name under the page: a QLineEdit holds text, a
// checkable button or check box a boolean, a QSlider or QSpinBox an integer,
// a ColourSwatch a colour.

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
    enum class Kind { None, Text, IntegerFromText, Boolean, Integer, Colour, Constant, Command, Custom };
    Kind kind = Kind::None;
    std::string constantValue;
    // Custom: the value to store as text, or nullopt to leave the key as it is.
    std::function<std::optional<std::string>()> customWrite;

    static Write none() { return {}; }
    static Write text() { return {Kind::Text, {}, {}}; }
    // The field's text as a decimal integer; stops the apply when it is not one.
    static Write integerFromText() { return {Kind::IntegerFromText, {}, {}}; }
    static Write boolean() { return {Kind::Boolean, {}, {}}; }
    static Write integer() { return {Kind::Integer, {}, {}}; }
    static Write colour() { return {Kind::Colour, {}, {}}; }
    static Write constant(std::string value) { return {Kind::Constant, std::move(value), {}}; }
    static Write command() { return {Kind::Command, {}, {}}; }
    static Write custom(std::function<std::optional<std::string>()> f) { return {Kind::Custom, {}, std::move(f)}; }
};

struct KeyBinding {
    const char* key;
    const char* control;  // object name under the page; nullptr for none
    Read read;
    Write write;
};

// Reads every row into its control. Custom readers get the stored value.
void loadKeys(QWidget& page, std::span<const KeyBinding> rows, const ini::IniFile& file, std::string_view section,
              const TextCodec& codec);

// Writes the rows in order. The first field that does not convert stops the
// walk with UserError "'%s' is not a valid integer value"; keys before it are
// written (the caller's write session flushes them). `skip` leaves rows out.
void writeKeys(QWidget& page, std::span<const KeyBinding> rows, ini::IniFile& file, std::string_view section,
               const TextCodec& codec, const std::function<bool(const KeyBinding&)>& skip = {});

}  // namespace kae::app
