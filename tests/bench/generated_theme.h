/*
 * Both writers build each ini file as one string in memory and write it out in a single go, so the
 * content depends on the two counts alone and repeated runs measure the same bytes. Files
 * alternate between desktop and form, and one small timers.ini comes on top of the `files` asked
 * for.
 */
#pragma once
// The generated theme of the tree and check benchmarks: desktops and forms of
// objects of every kind, `files` files of `objectsPerFile` objects each.

#include <filesystem>
#include <fstream>
#include <string>

namespace kae::bench {

// The folder must exist already, since opening a stream creates no directories.
inline void writeGeneratedTheme(const std::filesystem::path& folder, int files, int objectsPerFile) {
    static const int kTypes[] = {1, 3, 16, 18, 17, 19, 24, 26, 30, 28};
    for (int f = 0; f < files; ++f) {
        bool form = f % 2 == 1;
        // Each pair of files shares a number: f = 0, 1, 2, 3 gives desktop0, form0, desktop1,
        // form1. Any count above zero thus yields the desktop0.ini that the benchmarks start from.
        std::string root = (form ? "form" : "desktop") + std::to_string(f / 2);
        std::string text = "[" + root + "]\r\ntype=" + (form ? "10" : "0") + "\r\nwallpaper=wall.png\r\n";
        for (int o = 0; o < objectsPerFile; ++o) {
            int type = kTypes[o % 10];
            text += "[object_" + std::to_string(o) + "]\r\ntype=" + std::to_string(type) +
                    "\r\nx=10\r\ny=20\r\nwidth=64\r\nheight=64\r\nfontname=Arial\r\nfontsize=8\r\n"
                    "fontcolor1=0\r\nfontstyle=n\r\ncommand=%c:\\program files\\app.exe%\r\nhint=Object\r\n";
        }
        // Binary mode keeps each \r\n as written on every platform; the temporary stream closes at
        // the end of the statement.
        std::ofstream(folder / (root + ".ini"), std::ios::binary) << text;
    }
    std::ofstream(folder / "timers.ini", std::ios::binary) << "[timer_1]\r\ninterval=1000\r\n";
}

// Desktops and forms as the editor's benchmarks open them: objects of the
// common kinds in turn, each named after its kind ("inputbox_5").
inline const char* const kKindPrefixes[] = {"button",   "picture",   "shape", "text",     "html",
                                            "inputbox", "themelist", "list",  "calendar", "flash"};

inline void writeKindsTheme(const std::filesystem::path& folder, int files, int objectsPerFile) {
    // Runs parallel to kKindPrefixes, so both need the same order and length: object 12 takes
    // index 2 in each and becomes [shape_12] with type=16.
    static const int kTypes[] = {1, 3, 16, 18, 17, 19, 24, 26, 30, 28};
    std::filesystem::create_directories(folder);
    for (int f = 0; f < files; ++f) {
        bool form = f % 2 == 1;
        std::string root = (form ? "form" : "desktop") + std::to_string(f / 2);
        std::string text = "[" + root + "]\r\ntype=" + (form ? "10" : "0") + "\r\nwallpaper=wall.png\r\n";
        for (int o = 0; o < objectsPerFile; ++o) {
            // The running number keeps section names unique within a file, though they repeat from
            // file to file.
            text += "[" + std::string(kKindPrefixes[o % 10]) + "_" + std::to_string(o) + "]\r\ntype=" +
                    std::to_string(kTypes[o % 10]) +
                    "\r\nx=10\r\ny=20\r\nwidth=64\r\nheight=64\r\nfontname=Arial\r\nfontsize=8\r\n"
                    "fontcolor1=0\r\nfontstyle=n\r\ncommand=%c:\\program files\\app.exe%\r\ntext=Object " +
                    std::to_string(o) + "\r\nhint=Object\r\n";
        }
        std::ofstream(folder / (root + ".ini"), std::ios::binary) << text;
    }
    std::ofstream(folder / "timers.ini", std::ios::binary) << "[timer_1]\r\ninterval=1000\r\n";
}

}  // namespace kae::bench
