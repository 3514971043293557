#include "commands.h"
#include "core/ini/registry.h"

namespace kae::tool {

std::string readLanguageSetting() {
    ini::Registry registry(ini::defaultRegistryPath());
    return registry.readString("language", "");
}

}  // namespace kae::tool
