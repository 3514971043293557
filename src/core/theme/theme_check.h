#pragma once
// The theme check: what in a theme folder the shell would stumble over,
// found before the user's desktop shows it. Files named by keys that do not
// exist, files that do not read, sections the shell cannot place, integer
// keys that are no integers; and as warnings what works only by luck (a
// name found only without regard to case or with '\'), what leaves the
// theme folder, and keys that no page reads (typos).
//
// The check reads every file itself and keeps no state between calls, so
// it may run on any thread while the editor goes on writing the theme: a
// file read half-written gives a finding, never a crash.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/icon_reference.h"

namespace kae::theme {

enum class Severity { Error, Warning };

struct Finding {
    Severity severity = Severity::Error;
    std::string file;     // relative to the theme folder
    std::string section;  // empty for a finding about the whole file
    std::string key;      // empty when no one key is meant
    std::string message;
    int line = 0;  // where in the file, for the order; 0 for the whole file
    friend bool operator==(const Finding&, const Finding&) = default;
};

// "error" or "warning".
std::string_view severityName(Severity severity);

// Receives the findings of a check one at a time, in their order, as they
// are found; called from one of the check's threads at a time.
using FindingSink = std::function<void(Finding&&)>;

// Every finding of the theme folder (ending in '/'), each once, in order of
// file and place in the file (a finding about a whole file that only its end
// tells, as "no root section", after the file's others), passed to `sink` as
// the check goes: a theme of millions of findings is never held at once.
// Bare icon names are looked up in `icons` (its themePath is the folder
// checked); modules of the system folders are not judged when no system
// folder is known. What the sink throws ends the check and is thrown on.
void checkTheme(const std::string& themePath, const IconSearchFolders& icons, const FindingSink& sink);
// The same, gathered.
std::vector<Finding> checkTheme(const std::string& themePath, const IconSearchFolders& icons);

bool hasErrors(std::span<const Finding> findings);

// The tree node a finding is about: a node of the theme-wide tree by its
// index, or the object-tree node named `section` under the root `owner`
// (a root node is its own owner). Neither for files no node stands for.
struct FindingNode {
    int themeWideIndex = -1;
    std::string owner;
    std::string section;
    bool objectNode() const { return !owner.empty(); }
};
FindingNode nodeOfFinding(const Finding& finding);

}  // namespace kae::theme
