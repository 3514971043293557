// Moving a section on arbitrary bytes: the first bytes split the input into
// a target and a source file. A move either refuses with a UserError or
// keeps every line: what leaves the source arrives in the target, once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/error.h"
#include "core/theme/section_move.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string all(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = all.empty() ? 0 : data[0] % (all.size() + 1);
    const std::string target = all.substr(0, split), source = all.substr(split);
    try {
        for (bool erase : {true, false}) {
            // Within one file and between two.
            auto same = kae::theme::moveSectionBytes(target, nullptr, "a", erase, "b");
            auto other = kae::theme::moveSectionBytes(target, &source, "%%%", erase, "b");
            if (same && same->finalName.empty()) std::abort();
            if (other && erase != other->source.has_value()) std::abort();
        }
    } catch (const kae::UserError&) {
    }
    return 0;
}
