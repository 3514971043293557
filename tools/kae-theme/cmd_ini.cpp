// kae-theme ini: reads and writes one INI file exactly as the editor does.
// Each writing subcommand is one write session (one atomic replace, none
// when nothing changes). The file's folder is the write root: a file that is
// a link out of it, or a FIFO or device, is refused and left as it is.

#include <cstdio>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "core/error.h"
#include "core/ini/ini_file.h"
#include "core/ini/ini_syntax.h"
#include "core/files/theme_jail.h"

namespace kae::tool {

namespace {

// Writes by length rather than as a C string, so a NUL byte inside a value does not cut the line
// short.
void printLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int runIni(const Args& given) {
    const ParsedArgs parsed(given, {});
    const Args& args = parsed.operands();
    if (args.size() < 2) throw UsageError("");
    const std::string& verb = args[0];
    const std::string& file = args[1];
    const size_t operands = args.size() - 2;
    const ini::ChosenFileFolder fileFolder(file, "the file's folder");

    if (verb == "get" && (operands == 2 || operands == 3)) {
        printLine(ini::IniFile(file).readString(args[2], args[3], operands == 3 ? args[4] : std::string()));
    } else if (verb == "getint" && operands == 3) {
        std::optional<int> fallback = ini::parseStoredInteger(ini::trimBlanks(args[4]));
        if (!fallback) throw UserError("'" + args[4] + "' is not a valid integer value");
        std::printf("%d\n", ini::IniFile(file).readInteger(args[2], args[3], *fallback));
    } else if (verb == "set" && operands == 3) {
        ini::update(file, [&](ini::IniFile& f) { f.writeString(args[2], args[3], args[4]); });
    } else if (verb == "erase" && operands == 1) {
        ini::update(file, [&](ini::IniFile& f) { f.eraseSection(args[2]); });
    } else if (verb == "delkey" && operands == 2) {
        ini::update(file, [&](ini::IniFile& f) { f.deleteKey(args[2], args[3]); });
    } else if (verb == "sections" && operands == 0) {
        for (const std::string& name : ini::IniFile(file).sections()) printLine(name);
    } else if (verb == "keys" && operands == 1) {
        for (const std::string& name : ini::IniFile(file).keys(args[2])) printLine(name);
    } else {
        throw UsageError("");
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace kae::tool
