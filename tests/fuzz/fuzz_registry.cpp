// The registry store on arbitrary bytes, in either export format: a damaged
// file is a FormatError and nothing else; a file that parses writes back bytes
// that parse to the same bytes and the same values, before and after edits;
// an edit that is refused leaves the bytes as they were. The hot keys read
// from the file and written back read as the complete rows they were.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/ini/registry.h"
#include "core/theme/hot_keys.h"

using kae::ini::Registry;

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}

// Every value of the key and of HotKeys, as read.
std::string digest(const Registry& registry) {
    std::string out;
    for (const char* subkey : {"", "HotKeys"}) {
        for (const std::string& name : registry.valueNames(subkey)) {
            check(registry.hasValue(name, subkey));
            out += name + '=' + registry.readString(name, "\x01", subkey) + '/' +
                   std::to_string(registry.readInteger(name, 0, subkey)) + '\n';
        }
        out += '|';
    }
    return out;
}

void checkStable(const Registry& registry) {
    const std::string bytes = registry.bytes();
    Registry again = Registry::fromBytes("again.reg", bytes);
    check(again.bytes() == bytes);
    check(digest(again) == digest(registry));
}

bool isLanguage(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name == "language";
}

// One edit: done, or refused with a UserError and no change at all.
bool edit(Registry& registry, const std::function<void()>& change) {
    const std::string before = registry.bytes();
    const bool wasModified = registry.isModified();
    try {
        change();
    } catch (const kae::FormatError&) {
        std::abort();  // an edit never makes a damaged file
    } catch (const kae::UserError&) {
        check(registry.bytes() == before);
        check(registry.isModified() == wasModified);
        return false;
    }
    checkStable(registry);
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::optional<Registry> read;
    try {
        read.emplace(Registry::fromBytes("fuzz.reg", input));
    } catch (const kae::FormatError&) {
        return 0;
    }
    Registry& registry = *read;
    check(registry.bytes() == input);  // read and not changed: every byte as it was
    checkStable(registry);

    std::string firstName;
    if (!registry.valueNames().empty()) firstName = registry.valueNames().front();
    const std::string text = "a \\ b \"c\"";
    if (edit(registry, [&] { registry.writeString("fuzz \"text\\", text); }))
        check(Registry::fromBytes("again.reg", registry.bytes()).readString("fuzz \"text\\") == text);
    if (edit(registry, [&] { registry.writeInteger("fuzz dword", -7, "HotKeys"); }))
        check(registry.readInteger("fuzz dword", 0, "HotKeys") == -7);
    // The hot-key grid: every name parses to a shortcut that writes back as it
    // reads, or to none; the rows written read again as the complete ones.
    const std::vector<kae::theme::HotKeyRow> rows = kae::theme::readHotKeyRows(registry);
    check(!rows.empty());
    for (const kae::theme::HotKeyRow& row : rows)
        if (std::optional<kae::theme::Shortcut> s = kae::theme::parseShortcut(row.hotKey))
            check(kae::theme::parseShortcut(kae::theme::shortcutText(*s)) == s);
    if (edit(registry, [&] { kae::theme::writeHotKeyRows(registry, rows); })) {
        std::vector<kae::theme::HotKeyRow> complete;
        for (const kae::theme::HotKeyRow& row : rows)
            if (!row.hotKey.empty() && !row.command.empty()) complete.push_back(row);
        if (complete.empty()) complete.emplace_back();
        check(kae::theme::readHotKeyRows(registry) == complete);
    }
    if (edit(registry, [&] { registry.clearSubkey("HotKeys"); })) check(registry.valueNames("HotKeys").empty());
    if (edit(registry, [&] { registry.writeBool("x", true, "HotKeys"); }))
        check(Registry::fromBytes("again.reg", registry.bytes()).readInteger("x", 0, "HotKeys") == 1);
    if (edit(registry, [&] { registry.deleteValue(firstName); }))
        check(!registry.hasValue(firstName));
    // A language of another code page takes the file's texts into it; every
    // other text keeps its characters.
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::string& name : registry.valueNames())
        if (!isLanguage(name)) texts.emplace_back(name, registry.readString(name));
    if (edit(registry, [&] { registry.writeString("language", "Russian"); })) {
        Registry again = Registry::fromBytes("again.reg", registry.bytes());
        check(again.readString("language") == "Russian");
        for (const auto& [name, value] : texts) check(again.readString(name) == value);
    }
    // Texts beyond ASCII: what the file's code page holds, or refused.
    for (const std::string wide : {"Gr\xc3\xb6\xc3\x9f" "e", "\xd0\xa2\xd0\xb5\xd0\xbc\xd0\xb0 \xf0\x9d\x84\x9e"})
        if (edit(registry, [&] { registry.writeString("wide", wide); }))
            check(Registry::fromBytes("again.reg", registry.bytes()).readString("wide") == wide);
    return 0;
}
