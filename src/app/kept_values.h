#pragma once
// Stored values that their control cannot show ("locked" 2, "opacity" 150,
// "pic eff" with bits no toggle stands for): a page loaded and applied
// unchanged writes them back as they were. A key is kept only while its
// control has not been changed by the user since the load.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/ini/ini_file.h"

namespace kae::app {

class KeptValues {
public:
    void clear() { kept_.clear(); }
    // After a load: keeps the stored text of `key` when it is not the text
    // the control would write now.
    void keepUnlessShown(const ini::IniFile& file, std::string_view section, const char* key,
                         const std::string& shownText) {
        std::optional<std::string> stored = file.value(section, key);
        if (stored && *stored != shownText) kept_[key] = *stored;
        else kept_.erase(key);
    }
    // The user changed the control: its value counts from now on.
    void forget(const char* key) { kept_.erase(key); }
    // What to write for `key`: the kept text, else the control's.
    std::string orShown(const char* key, std::string shownText) const {
        auto it = kept_.find(key);
        return it == kept_.end() ? std::move(shownText) : it->second;
    }
    bool holds(const char* key) const { return kept_.count(key) > 0; }

private:
    std::map<std::string, std::string, std::less<>> kept_;
};

}  // namespace kae::app
