// kae-theme: the command-line companion of the theme editor, built on the
// core library alone.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "core/version.h"

namespace {

// One row of the command table. main finds the row by name, calls run with the arguments after
// that name and returns its result as the exit status; the two texts serve the usage and help
// output.
struct Command {
    const char* name;
    int (*run)(const kae::tool::Args&);
    // Starts with the command's own name and leaves out "kae-theme", which usageLines puts in
    // front. A further form of the command begins on a new line with exactly two blanks and the
    // name again, since usageLines looks for that pattern; a line that only continues a form is
    // indented further.
    const char* usage;
    const char* help;  // what `kae-theme NAME --help` says beyond the usage
};

// The rows are listed by printUsage in this order. A name must occur once, because findCommand
// stops at the first match. Neither text ends with a newline, as the functions that print them add
// it. A new command needs a row here to be reachable, and its usage and help should change
// together with the options its run function accepts.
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
     "A write is atomic: the file holds the old or the new bytes, never a mix. A value that\n"
     "starts with '-' and is no number follows '--': ini set FILE SECTION KEY -- -x."},
    {"tree", kae::tool::runTree, "tree THEME [DESKTOP SELECTOR MODE] [--json]",
     "Prints both trees as the editor builds them: the line 'object', every node of the\n"
     "object tree as DEPTH IMAGE TEXT, then 'theme-wide' and its nodes; the selected node\n"
     "of each tree ends with ' *'. DESKTOP, SELECTOR and MODE are the editor's own\n"
     "arguments (see kae --help).\n"
     "  --json   prints {\"object\": [...], \"themeWide\": [...]} with depth, image, text and\n"
     "           selected for each node"},
    {"info", kae::tool::runInfo, "info FILE [--json]",
     "Prints what a button file (.vbtn), calendar file (.vcal), clock file (.vclock), shape\n"
     "skin (.vshape), button strip (.btn3) or picture (.bmp, .png, .jpg) holds, one name=value\n"
     "a line. A damaged file gives the reader's message on standard error and exit status 1.\n"
     "  --json   one JSON object instead, numbers as numbers"},
    {"convert", kae::tool::runConvert, "convert IN OUT [--bits 24|32]",
     "Converts a picture between PNG and BMP by the extension of OUT (.png or .bmp); IN may\n"
     "also be a JPEG or a button strip. OUT is replaced atomically.\n"
     "  --bits 24|32   the depth of a BMP written (default 24)"},
    {"icons", kae::tool::runIcons, "icons FILE [--json]",
     "Lists the images of an .ico file ('ico N', then WIDTH HEIGHT COLORS BITS BYTES ID a line)\n"
     "or the group icons of an icon library (.icl) or program module (.exe, .dll) ('group INDEX\n"
     "NAME N', then its entries), as stored.\n"
     "  --json   the same as one JSON object"},
    {"icon", kae::tool::runIcon, "icon REFERENCE SIZE OUT.png [--theme DIR] [--background COLOUR]",
     "Draws an icon reference (a file name, or a module, a comma and an icon number) at SIZE\n"
     "pixels (1 to 256) as the editor draws it, writes OUT.png and prints the file the\n"
     "reference was found in and the icon number. An icon that cannot be drawn (its file is\n"
     "found nowhere or does not read, the number is not in it) is an error: nothing is written.\n"
     "  --theme DIR          the theme folder that bare names are looked up in first\n"
     "  --background COLOUR  the colour under the icon (default black)"},
    {"render", kae::tool::runRender,
     "render skin FILE.vshape WIDTH HEIGHT OUT.png [--color COLOUR] [--preview COLOUR]\n"
     "  render shape THEME OWNER SECTION OUT.png [--preview COLOUR] [--box WxH]\n"
     "  render clock FILE.vclock HH:MM:SS OUT.png [--preview COLOUR] [--24]\n"
     "  render desktop THEME DESKTOP OUT.png [--scale N] [--screen WxH]",
     "Draws a picture as the editor draws it and writes it as a 24-bit PNG.\n"
     "skin: a shape skin at WIDTH x HEIGHT.\n"
     "  --color COLOUR    the shape colour under the skin (default 12632256, silver)\n"
     "  --preview COLOUR  the preview background (default black)\n"
     "shape: the shape in SECTION of OWNER.ini (OWNER is desktop0, form1, ...) exactly as the\n"
     "Shape page previews it.\n"
     "  --preview COLOUR  the preview background (default black)\n"
     "  --box WxH         the size of the preview picture (default the shape's own)\n"
     "clock: an analog clock's preview frame at that time of day (00:00:00 to 23:59:59), the\n"
     "size of its face; no time zone, and the font display is not drawn.\n"
     "  --preview COLOUR  the preview background (default black)\n"
     "  --24              turn the hour hand once a day (also when the file says so)\n"
     "desktop: the whole desktop or form DESKTOP as the editor's canvas draws it, without its\n"
     "texts (DESKTOP as on the editor's command line: 0-999 desktopN.ini, 1000 + N formN.ini,\n"
     "2000 themebrowser.ini).\n"
     "  --screen WxH      the screen a desktop fills (default 1024x768); a form has its own size\n"
     "  --scale N         every pixel N times, 1 to 16 (default 1)\n"
     "A damaged file of skin, shape or clock writes nothing (exit status 1). A desktop whose\n"
     "part cannot be drawn (a damaged picture) is written without that part; each part left\n"
     "out is named once on standard error, and the exit status is 3."},
    {"menu", kae::tool::runMenu, "menu FILE",
     "Prints the items of a custom menu (.mnu) or list file (.vlst) as the editor's item grid\n"
     "shows them, one a line: ICON<TAB>CAPTION<TAB>COMMAND (the command with its double\n"
     "quotes; bytes as the file holds them)."},
    {"check", kae::tool::runCheck, "check THEME [--json]",
     "Checks a theme folder as the shell will read it and prints every problem, one a line:\n"
     "SEVERITY<TAB>FILE<TAB>SECTION<TAB>KEY<TAB>MESSAGE (error or warning; FILE relative to\n"
     "the theme; empty fields where they do not apply), sorted by file and place in the file.\n"
     "Errors:\n"
     "  - pictures, button pictures, icons, wallpapers, text files, list files and the theme's\n"
     "    own menu file that do not exist (icons looked up as the editor does: the theme, the\n"
     "    editor's icons, its folder, then the Windows folders when a Wine prefix is known)\n"
     "  - button files, strips, shape skins, calendar and clock files, BMP, PNG, JPEG and ICO\n"
     "    files and icon libraries that do not read (the reader's message, once, where the file\n"
     "    is first named), and icon numbers a library does not hold\n"
     "  - INI files that do not read\n"
     "  - sections without a type or with an unknown one, and sections of a kind the shell\n"
     "    reads only from desktop0.ini found in another file\n"
     "  - a section that repeats an earlier one's name (the later one is never read)\n"
     "  - desktop and form files without their root section\n"
     "  - integer, boolean and colour keys that do not read as integers\n"
     "  - day scripts of the clock (dayscripts.txt) under a name that is no time of day\n"
     "Warnings:\n"
     "  - names found only by ignoring the case of their letters, or written with '\\'\n"
     "  - names that leave the theme folder\n"
     "  - keys that no page of the editor reads (typos)\n"
     "Exit status 1 when one of them is an error, else 0.\n"
     "  --json   the same as one JSON array of objects with severity, file, section, key\n"
     "           and message"},
    {"find", kae::tool::runFind, "find THEME EXPR [--json]",
     "Prints what the editor's filter finds in a theme, one key a line:\n"
     "FILE<TAB>SECTION<TAB>KEY<TAB>VALUE (the value as read, one pair of enclosing quotes\n"
     "dropped, in the bytes the file holds, to the end of the line; KEY and VALUE empty for a\n"
     "section found by its name), sorted by file, section and key. Terms, all of which must match: a word (in the name), kind:KIND,\n"
     "KEY:TEXT, *:TEXT (any key), uses:FILE; \"quotes\" hold blanks. Exit 0 when something\n"
     "is found, 1 when nothing is, 2 for a bad expression. --json gives an array of objects."},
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
};

// Compares whole names with their letter case, so "Ini" or "in" finds nothing. The result points
// into the static table and stays valid for the whole run; null means that no command has the
// name, and callers have to test for it.
const Command* findCommand(const char* name) {
    for (const Command& c : kCommands)
        if (std::strcmp(name, c.name) == 0) return &c;
    return nullptr;
}

// Ends with a newline, as kConventions does; the line breaks in printUsage's formats count on that
// to leave one blank line after each text.
constexpr const char* kIntroduction =
    "Reads, writes, draws and checks the files of a Varnisk theme exactly as the theme\n"
    "editor does, for scripts and for looking inside files.\n";

// The exit statuses told here have to agree with what main and the run functions return, because
// scripts rely on them.
constexpr const char* kConventions =
    "colours:\n"
    "  Every COLOUR is the theme's own decimal value 0x00BBGGRR, red in the low byte\n"
    "  (255 is red, 16711680 blue), or hexadecimal RGB as #RRGGBB or 0xRRGGBB (#ff0000\n"
    "  is red).\n"
    "\n"
    "options:\n"
    "  An argument that starts with '-' and is no number is an option; an option a command\n"
    "  does not know is refused. '--' ends the options.\n"
    "  --help, -h   tells one command's arguments (kae-theme COMMAND --help, kae-theme help\n"
    "               COMMAND) or, alone, lists the commands\n"
    "  --version    prints the version\n"
    "\n"
    "exit status:\n"
    "  0  done\n"
    "  1  an error, told on standard error: a file that does not exist, does not read or\n"
    "     cannot be written, a value that does not fit; check: the theme has an error.\n"
    "     Nothing is written.\n"
    "  2  the arguments do not fit the command (its usage is printed); nothing is written\n"
    "  3  render desktop: the picture is written without the parts named on standard error\n";

// The stream is the caller's choice: help that was asked for goes to standard output, while a call
// without arguments gets the same text on standard error.
void printUsage(FILE* out) {
    std::fprintf(out, "usage: kae-theme COMMAND ARGS...\n       kae-theme --help | --version\n\n%s\ncommands:\n",
                 kIntroduction);
    // Two blanks in front of the usage give its first form the same indent that further forms
    // already carry in the table, so all forms of a command line up.
    for (const Command& c : kCommands) std::fprintf(out, "  %s\n", c.usage);
    std::fprintf(out, "\n%s\nkae-theme COMMAND --help tells more of one command.\n", kConventions);
}

// "usage: kae-theme ..." with every further form of the command on a line of its own.
std::string usageLines(const Command& c, const std::string& usage) {
    // The usage may come from the table or from a UsageError that names a single form, so it is
    // passed separately from the command. The command is needed for its name, which marks where a
    // further form starts.
    std::string out = "usage: kae-theme " + usage + "\n";
    // For render this is a line break, two blanks and "render ". The continuation lines of ini
    // have six blanks and do not match, so they stay part of the form above them.
    const std::string further = std::string("\n  ") + c.name + " ";
    // Each pass replaces the three characters in front of the name, the line break and two blanks,
    // with a line break, seven blanks and "kae-theme ". Seven is the length of "usage: ", so the
    // forms line up. The new text has more than two blanks before the next word and no longer
    // matches, which is why searching from the start again still ends: the four forms of render
    // take three passes.
    for (size_t at; (at = out.find(further)) != std::string::npos;)
        out.replace(at, 3, "\n       kae-theme ");
    return out;
}

void printCommandHelp(const Command& c) { std::printf("%s\n%s\n", usageLines(c, c.usage).c_str(), c.help); }

// --help or -h among the options of a command (before any "--").
bool asksForHelp(const kae::tool::Args& args) {
    // The scan knows nothing of operands or option values, so "-h" counts wherever it stands
    // before "--". "ini set F S K -h" prints the help, while "ini set F S K -- -h" runs the
    // command.
    for (const std::string& a : args) {
        // Has to be tested in the same pass as the help options: the first of them to appear
        // decides.
        if (a == "--") return false;
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

}  // namespace

// Global options and the word help are handled first, then the command table. Only argv[1] is
// looked at for these, so "kae-theme ini --help" goes on to the command and prints the help of ini
// alone.
int main(int argc, char** argv) {
    // Every later test reads argv[1], so a call without arguments has to leave here.
    if (argc < 2) {
        printUsage(stderr);
        return kae::tool::exitstatus::Usage;
    }
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        printUsage(stdout);
        return 0;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("kae-theme %s\n", kae::versionText());
        return 0;
    }
    // help is handled here and has no row in the table, so a row added under that name would never
    // be reached.
    if (!std::strcmp(argv[1], "help")) {
        if (argc == 2) {
            printUsage(stdout);
            return 0;
        }
        // Only exactly one name after help is looked up. With more arguments the pointer is null
        // and the call ends in the message below.
        if (const Command* c = argc == 3 ? findCommand(argv[2]) : nullptr) {
            printCommandHelp(*c);
            return 0;
        }
        // argc is at least 3 here, since a bare "help" has returned above; argv[3] is read only
        // when argc is above 3.
        std::fprintf(stderr, "kae-theme help: no command '%s'\nkae-theme --help lists the commands.\n",
                     argc == 3 ? argv[2] : argv[3]);
        return kae::tool::exitstatus::Usage;
    }
    if (const Command* c = findCommand(argv[1])) {
        // Skips the program name and the command name, so a command sees its own first argument at
        // index 0.
        kae::tool::Args args(argv + 2, argv + argc);
        // Asked before the command runs, so help is printed even when operands are missing or
        // wrong, and the command does no work.
        if (asksForHelp(args)) {
            printCommandHelp(*c);
            return 0;
        }
        // The commands report failure by throwing, and the handlers here turn that into a message
        // and an exit status. A command can also return a status of its own, which passes through
        // unchanged: runPack returns 1 when the theme's errors stop it.
        try {
            return c->run(args);
        } catch (const kae::tool::UsageError& e) {
            // Many callers throw UsageError with an empty text when just the number of operands is
            // wrong; the usage then stands alone, without a line that has nothing after its colon.
            if (*e.what()) std::fprintf(stderr, "kae-theme %s: %s\n", c->name, e.what());
            // A usage carried by the exception wins over the one in the table. "render skin" with
            // too few operands therefore shows the skin form alone, while an unknown kind, thrown
            // without a usage, shows all forms of render.
            std::fputs(usageLines(*c, e.usage.empty() ? c->usage : e.usage).c_str(), stderr);
            return kae::tool::exitstatus::Usage;
        } catch (const std::exception& e) {
            // The command's name goes in front, so the message can be traced to its source in a
            // script that runs several commands. The usage is not repeated, as the arguments had
            // the right form and the work itself failed.
            std::fprintf(stderr, "kae-theme %s: %s\n", c->name, e.what());
            return kae::tool::exitstatus::Failed;
        }
    }
    // Reached when argv[1] is neither a global option nor a name in the table. The first character
    // only picks the word for the message: "-x" is called an option, "foo" a command, and so is an
    // empty argument, whose first character is the closing NUL.
    std::fprintf(stderr, "kae-theme: unknown %s '%s'\n", argv[1][0] == '-' ? "option" : "command", argv[1]);
    std::fprintf(stderr, "kae-theme --help lists the commands.\n");
    return kae::tool::exitstatus::Usage;
}
