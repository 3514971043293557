#pragma once
// What a kae-theme command prints: name=value lines for people and shell
// scripts, or the same as JSON (--json) for other programs.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kae::tool {

// A JSON string literal. Theme texts are bytes of a code page as often as
// UTF-8: a byte that does not start valid UTF-8 is given as the character
// of the same number (U+0080..U+00FF), so the output is always valid JSON.
std::string jsonString(std::string_view text);

// Named values in the order they were added.
class Fields {
public:
    void add(std::string name, std::string value) { fields_.push_back({std::move(name), std::move(value), false}); }
    void add(std::string name, long long value) { fields_.push_back({std::move(name), std::to_string(value), true}); }
    // name=value lines, or one JSON object (numbers as numbers).
    std::string text() const;
    std::string json() const;

private:
    struct Field {
        std::string name, value;
        bool number;
    };
    std::vector<Field> fields_;
};

// True when the arguments hold "--json"; it is taken out of them.
bool takeJsonFlag(std::vector<std::string>& args);

}  // namespace kae::tool
