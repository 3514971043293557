// The registry store on arbitrary bytes: a damaged file is a FormatError and
// nothing else; a file that parses writes back bytes that parse to the same
// bytes, before and after edits.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/ini/registry.h"

using kae::ini::Registry;

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}

void checkStable(const Registry& registry) {
    const std::string bytes = registry.bytes();
    check(Registry::fromBytes("again.reg", bytes).bytes() == bytes);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    try {
        Registry registry = Registry::fromBytes("fuzz.reg", input);
        checkStable(registry);
        for (const char* subkey : {"", "HotKeys"}) {
            for (const std::string& name : registry.valueNames(subkey)) {
                check(registry.hasValue(name, subkey));
                registry.readString(name, "", subkey);
                registry.readInteger(name, 0, subkey);
            }
        }
        std::string firstName;
        if (!registry.valueNames().empty()) firstName = registry.valueNames().front();
        registry.writeString("fuzz \"text\\", "a \\ b \"c\"");
        registry.writeInteger("fuzz dword", -7, "HotKeys");
        registry.clearSubkey("HotKeys");
        registry.writeBool("x", true, "HotKeys");
        registry.deleteValue(firstName);
        checkStable(registry);
        Registry again = Registry::fromBytes("again.reg", registry.bytes());
        check(again.readString("fuzz \"text\\") == "a \\ b \"c\"");
        check(again.readInteger("x", 0, "HotKeys") == 1);
    } catch (const kae::FormatError&) {
    } catch (const kae::UserError&) {
        // a name read from the file that a write refuses
    }
    return 0;
}
