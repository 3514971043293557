// kae-theme: the command-line companion of the theme editor, built on the
// core library alone.

#include <cstdio>
#include <cstring>
#include <exception>

#include "commands.h"
#include "core/version.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const kae::tool::Args&);
    const char* usage;
};

const Command kCommands[] = {
    {"ini", kae::tool::runIni,
     "ini get FILE SECTION KEY [DEFAULT] | getint FILE SECTION KEY DEFAULT |\n"
     "      set FILE SECTION KEY VALUE | erase FILE SECTION | delkey FILE SECTION KEY |\n"
     "      sections FILE | keys FILE SECTION"},
    {"tree", kae::tool::runTree, "tree THEME [DESKTOP SELECTOR MODE]"},
    {"icons", kae::tool::runIcons, "icons FILE"},
    {"icon", kae::tool::runIcon, "icon REFERENCE SIZE OUT.png [--theme DIR] [--background 0xRRGGBB]"},
    {"info", kae::tool::runInfo, "info FILE  (.vbtn, .vcal, .vshape, .btn3, .bmp, .png, .jpg)"},
    {"convert", kae::tool::runConvert, "convert IN OUT [--bits 24|32]  (between .png and .bmp; JPEG may be read)"},
    {"render", kae::tool::runRender,
     "render skin FILE.vshape WIDTH HEIGHT OUT.png [--color N] [--preview N] |\n"
     "      render shape THEME OWNER SECTION OUT.png [--preview N] [--box WxH]"},
    {"menu", kae::tool::runMenu, "menu FILE  (.mnu, .vlst: ICON<TAB>CAPTION<TAB>COMMAND a line)"},
};

void printUsage(FILE* out) {
    std::fprintf(out, "usage: kae-theme COMMAND ARGS...\n\ncommands:\n");
    for (const Command& c : kCommands) std::fprintf(out, "  %s\n", c.usage);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        printUsage(stdout);
        return 0;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("kae-theme %s\n", kae::versionText());
        return 0;
    }
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        kae::tool::Args args(argv + 2, argv + argc);
        try {
            return c.run(args);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kae-theme %s: %s\n", c.name, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "kae-theme: unknown command '%s'\n", argv[1]);
    printUsage(stderr);
    return 2;
}
