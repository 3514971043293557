#pragma once

namespace kae {
// The editor's version, as printed by --version.
const char* versionText();
}  // namespace kae
