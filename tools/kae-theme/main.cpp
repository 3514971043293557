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
    const char* help;  // what `kae-theme NAME --help` says beyond the usage
};

const Command kCommands[] = {
    {"ini", kae::tool::runIni,
     "ini get FILE SECTION KEY [DEFAULT] | getint FILE SECTION KEY DEFAULT |\n"
     "      set FILE SECTION KEY VALUE | erase FILE SECTION | delkey FILE SECTION KEY |\n"
     "      sections FILE | keys FILE SECTION",
     "Reads and writes an INI file of a theme exactly as the editor does.\n"
     "  get      prints a value as read (one pair of enclosing quotes removed); DEFAULT when absent\n"
     "  getint   prints an integer as the shell reads it (32 bits, wrapping; lower-case 0x for hex)\n"
     "  set      writes one value in one write session; every other byte of the file stays\n"
     "  erase    removes a section with its keys; delkey removes one key\n"
     "  sections, keys   list the sections or a section's keys in file order\n"
     "A write is atomic: the file holds the old or the new bytes, never a mix."},
    {"tree", kae::tool::runTree, "tree THEME [DESKTOP SELECTOR MODE] [--json]",
     "Prints both trees as the editor builds them: the line 'object', every node of the\n"
     "object tree as DEPTH IMAGE TEXT, then 'theme-wide' and its nodes; the selected node\n"
     "of each tree ends with ' *'. DESKTOP, SELECTOR and MODE are the editor's own\n"
     "arguments (see kae --help). --json prints {\"object\": [...], \"themeWide\": [...]}\n"
     "with depth, image, text and selected for each node."},
    {"icons", kae::tool::runIcons, "icons FILE [--json]",
     "Lists the images of an .ico file ('ico N', then WIDTH HEIGHT COLORS BITS BYTES ID a line)\n"
     "or the group icons of an icon library or program module ('group INDEX NAME N', then its\n"
     "entries), as stored. --json gives the same as one object."},
    {"icon", kae::tool::runIcon, "icon REFERENCE SIZE OUT.png [--theme DIR] [--background 0xRRGGBB]",
     "Draws an icon reference (a file name, or a module, a comma and an icon number) at SIZE\n"
     "pixels as the editor draws it, onto the background colour, and writes OUT.png. It prints\n"
     "the file the reference was found in and the icon number; --theme names the theme folder\n"
     "that bare names are looked up in."},
    {"info", kae::tool::runInfo, "info FILE [--json]  (.vbtn, .vcal, .vclock, .vshape, .btn3, .bmp, .png, .jpg)",
     "Prints what a button file, calendar file, clock file, shape skin, strip or picture holds, one\n"
     "name=value a line (--json: one JSON object, numbers as numbers). A damaged file gives\n"
     "the reader's message on standard error and a non-zero exit."},
    {"convert", kae::tool::runConvert, "convert IN OUT [--bits 24|32]  (between .png and .bmp; JPEG may be read)",
     "Converts a picture between PNG and BMP by the extension of OUT; a BMP is written with 24\n"
     "bits unless --bits 32. OUT is replaced atomically."},
    {"render", kae::tool::runRender,
     "render skin FILE.vshape WIDTH HEIGHT OUT.png [--color N] [--preview N] |\n"
     "      render shape THEME OWNER SECTION OUT.png [--preview N] [--box WxH] |\n"
     "      render desktop THEME DESKTOP OUT.png [--scale N] [--screen WxH]",
     "skin: draws a shape skin at WIDTH x HEIGHT onto the preview colour (--preview, default 0)\n"
     "with the shape colour --color (default 12632256) and writes a 24-bit PNG.\n"
     "shape: the preview of the shape in SECTION of OWNER.ini exactly as the Shape page draws it;\n"
     "--box is the preview's size (default the shape's own). Colours are decimal 0x00BBGGRR.\n"
     "clock FILE.vclock HH:MM:SS OUT.png [--preview N] [--24]: the analog clock's preview frame\n"
     "at that time (no time zone; the font display is not drawn) on the preview colour, a 24-bit\n"
     "PNG of the face's size; --24 turns the hour hand once a day.\n"
     "desktop: the whole desktop or form DESKTOP (numbered as on the editor's command line:\n"
     "1000 + N is form N) as the editor's canvas draws it, without texts; desktops at --screen\n"
     "(default 1024x768), every pixel --scale times. Parts left out are named on standard error."},
    {"check", kae::tool::runCheck, "check THEME [--json]",
     "Checks a theme folder as the shell will read it and prints every problem, one a line:\n"
     "SEVERITY<TAB>FILE<TAB>SECTION<TAB>KEY<TAB>MESSAGE (error or warning; FILE relative to\n"
     "the theme; empty fields where they do not apply), sorted by file and place. Errors:\n"
     "named files that do not exist or do not read, sections without a known type, duplicate\n"
     "sections, desktop and form files without their root section, integer keys that are no\n"
     "integers. Warnings: names found only by letter case or with '\\', names outside the\n"
     "theme folder, keys no page reads. Exit 1 when there is an error. --json gives the same\n"
     "as an array of objects."},
    {"pack", kae::tool::runPack, "pack THEME OUT.zip [--json] [--force]",
     "Runs the check (printed as check prints it; an error stops the pack unless --force), then\n"
     "writes OUT.zip with exactly the files the theme uses, under the theme's folder name, the\n"
     "same bytes for the same files. Prints 'packed<TAB>NAME' for each entry and\n"
     "'unused<TAB>NAME' for each file of the folder it left out."},
    {"unpack", kae::tool::runUnpack, "unpack ARCHIVE FOLDER",
     "Unpacks a theme archive into a new folder of FOLDER, named as the archive's theme folder,\n"
     "and prints its path. Refuses (exit 1, with the reason) entry names with '..', full paths\n"
     "or drive letters, links, names differing only in letter case, archives past the size,\n"
     "entry count or compression limits, and an existing folder; a refused or failed unpack\n"
     "leaves nothing on disk."},
    {"menu", kae::tool::runMenu, "menu FILE  (.mnu, .vlst: ICON<TAB>CAPTION<TAB>COMMAND a line)",
     "Prints the items of a custom menu or list file as the editor's item grid shows them."},
};

const Command* findCommand(const char* name) {
    for (const Command& c : kCommands)
        if (std::strcmp(name, c.name) == 0) return &c;
    return nullptr;
}

void printUsage(FILE* out) {
    std::fprintf(out, "usage: kae-theme COMMAND ARGS...\n\ncommands:\n");
    for (const Command& c : kCommands) std::fprintf(out, "  %s\n", c.usage);
    std::fprintf(out, "\nkae-theme COMMAND --help tells more of one command.\n");
}

void printCommandHelp(const Command& c) { std::printf("usage: kae-theme %s\n\n%s\n", c.usage, c.help); }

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
    if (!std::strcmp(argv[1], "help") && argc == 3) {
        if (const Command* c = findCommand(argv[2])) {
            printCommandHelp(*c);
            return 0;
        }
    }
    if (const Command* c = findCommand(argv[1])) {
        kae::tool::Args args(argv + 2, argv + argc);
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
            printCommandHelp(*c);
            return 0;
        }
        try {
            return c->run(args);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kae-theme %s: %s\n", c->name, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "kae-theme: unknown command '%s'\n", argv[1]);
    printUsage(stderr);
    return 2;
}
