#pragma once
// Subcommands of kae-theme. Each takes the arguments after its own name,
// prints its result to standard output and returns the exit status.
// Errors go to standard error with a non-zero status.

#include <string>
#include <vector>

#include "core/theme/icon_reference.h"
#include "core/theme/theme_check.h"

namespace kae::tool {

using Args = std::vector<std::string>;

// The interface language of the editor's settings (empty when not set).
std::string readLanguageSetting();

int runIni(const Args& args);    // ini get|getint|set|erase|delkey|sections|keys
int runTree(const Args& args);   // tree THEME [DESKTOP SELECTOR MODE]
int runIcons(const Args& args);  // icons FILE
int runIcon(const Args& args);   // icon REFERENCE SIZE OUT.png [--theme DIR] [--background COLOUR]
int runInfo(const Args& args);     // info FILE
int runConvert(const Args& args);  // convert IN OUT [--bits 24|32]
int runRender(const Args& args);   // render skin ... | render shape ...
int renderDesktop(const Args& args);  // render desktop THEME DESKTOP OUT.png [--scale N] [--screen WxH]
int runMenu(const Args& args);     // menu FILE
int runCheck(const Args& args);    // check THEME [--json]
int runFind(const Args& args);     // find THEME EXPR [--json]
int runPack(const Args& args);     // pack THEME OUT.zip [--json] [--force]
int runUnpack(const Args& args);   // unpack ARCHIVE FOLDER

// The theme check as `check` runs it: the icon folders it looks in, and its
// findings as lines or as a JSON array.
theme::IconSearchFolders checkFolders(const std::string& themePath);
std::string findingsText(const std::vector<theme::Finding>& findings);
std::string findingsJson(const std::vector<theme::Finding>& findings);

}  // namespace kae::tool
