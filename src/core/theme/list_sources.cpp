/*
 * Keeps the fixed rows of folder keywords and hands them out as a read-only view, in the order
 * they are written.
 */
#include "core/theme/list_sources.h"

namespace kae::theme {

namespace {
// The numbers jump from f20 to f53, so a row's position does not give its item name. A keyword may
// carry an argument, as f16 does.
constexpr FolderKeyword kFolderKeywords[] = {
    {"f1", "Control Panel", "control"},
    {"f2", "My Documents", "mydoc"},
    {"f3", "Quick Launch", "quicklaunch"},
    {"f4", "My Pictures", "mypic"},
    {"f5", "My Music", "mymusic"},
    {"f6", "My Video", "myvideo"},
    {"f7", "Desktop", "desktop"},
    {"f8", "Programs", "programs"},
    {"f9", "Recycle Bin", "recycle"},
    {"f10", "Fonts", "fonts"},
    {"f11", "Varnisk Folder", "varniskfolder"},
    {"f12", "Theme Folder", "openthemefolder"},
    {"f13", "Drives", ""},
    {"f14", "Drives (w/o Floppies)", "drives"},
    {"f15", "Connections", "connections"},
    {"f16", "Recent Documents", "recentfiles [type:*]"},
    {"f17", "Recent Programs", "recentprograms"},
    {"f18", "Recent Folders", "recentfolders"},
    {"f19", "Themes", "themes"},
    {"f20", "Tasks", "tasks"},
    {"f53", "Winamp Playlist", "winamp.m3u"},
};
}  // namespace

// The view points into static data, so it stays valid after the call.
std::span<const FolderKeyword> folderKeywords() { return kFolderKeywords; }

}  // namespace kae::theme
