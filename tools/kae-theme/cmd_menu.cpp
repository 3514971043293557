// kae-theme menu FILE: the items of a menu or list file as the editor's item
// grid shows them, one a line: ICON, a tab, the caption, a tab, the command
// (with its double quotes). Bytes are printed as the file holds them.

#include <cstdio>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "core/files/file_io.h"
#include "core/theme/menu_file.h"

namespace kae::tool {

int runMenu(const Args& given) {
    const ParsedArgs parsed(given, {});
    const Args& args = parsed.operands();
    if (args.size() != 1) throw UsageError("");
    std::vector<uint8_t> bytes = formats::readFile(args[0]);
    theme::MenuFile file = theme::parseMenuFile(std::string(bytes.begin(), bytes.end()));
    for (const theme::MenuRow& row : theme::menuRows(file)) {
        std::string line = row.item.icon + "\t" + row.item.caption + "\t" + row.item.command + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return 0;
}

}  // namespace kae::tool
