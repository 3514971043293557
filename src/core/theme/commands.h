#pragma once
// Composing the command strings the shell runs: splitting a compound command
// into one command a line and joining the lines again, the theme-relative
// name of a chosen file, and the command menu read from `commenu.mnu` with
// the entries filled from the object tree.

#include <string>
#include <string_view>
#include <vector>

#include "core/theme/object_tree.h"

namespace kae::theme {

// Every '&' and every ';' ends a command; the pieces in order, empty ones included.
std::vector<std::string> splitCompoundCommand(std::string_view text);
// The non-empty lines with '&' between them.
std::string joinCommandLines(const std::vector<std::string>& lines);

// A file or folder chosen in a dialog as a command: the bare name when its
// folder is the theme folder (compared without case), else the full path; a
// result holding a space is the full path in double quotes. `path` of a
// folder ends in '/', so a folder is named by its full path, and the theme
// folder itself by nothing (the working folder of a button then stays the
// theme's).
std::string themeRelativeName(std::string_view path, std::string_view themePath);

// The key lines of the first section of that name (compared without case),
// in file order with repeated names kept: name and the trimmed text after
// the first '='. A line of the section without '=' gives a name with
// `hasValue` false. Comments and blank lines are left out.
struct SectionLine {
    std::string name;
    std::string value;
    bool hasValue = true;
};
std::vector<SectionLine> sectionLines(std::string_view fileText, std::string_view section);

// A top-level value of the command menu: the command split at every ';' and
// '&', the percent signs of the last part turned into double quotes, the
// non-empty parts joined by ';'. The `$icon$` part is not given here.
std::string topLevelMenuCommand(std::string_view command);

enum class DynamicList { None, ShowForm, ShowWindow, ShowTopForm, StartPlugin, ClosePlugin };

struct CommandMenuEntry {
    std::string caption;
    std::string command;  // what choosing the entry inserts or runs; empty for a submenu
    std::string icon;     // the file named after `$icon$`, else empty
    bool separator = false;
    bool columnBreak = false;  // the entry starts a new column
    int imageIndex = -1;       // of the theme's icon library: 100 inside submenus, none at the top
    DynamicList dynamic = DynamicList::None;
    bool submenu = false;
    std::vector<CommandMenuEntry> entries;  // of a submenu
};

// The menu of `commenu.mnu` (its bytes): the lines of section `menu` are the
// top-level entries; a value holding '[' and ']' opens the section it names,
// to any depth (a section already open on the way opens empty rather than
// again, so a file naming itself cannot loop).
std::vector<CommandMenuEntry> readCommandMenu(std::string_view fileText);

// The entries of a dynamic list from the object tree, in tree order.
struct DynamicEntry {
    std::string caption;
    std::string command;
};
std::vector<DynamicEntry> dynamicEntries(DynamicList list, const std::vector<TreeNode>& nodes);

}  // namespace kae::theme
