#include "core/version.h"

namespace kae {
const char* versionText() { return KAE_VERSION; }
}  // namespace kae
