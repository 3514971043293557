#pragma once
// The two trees of the main window, built from the theme folder: the object
// tree (desktops, forms and their objects, menu files, scripts, plug-ins,
// timers, analog clocks) and the theme-wide tree of nine elements.

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kae::theme {

struct TreeNode {
    int depth = 0;  // 0 for a root node, 1 for an object of a desktop or form
    int image = 0;  // the node's kind
    std::string text;
};

struct ObjectTree {
    std::vector<TreeNode> nodes;  // in tree order; the index is the absolute index
    int selected = -1;            // node selected after the build, -1 none
    std::vector<std::string> htmlViews;  // "owner.section" of every HTML and Flash object
};

// The texts of the nine theme-wide nodes, in tree order (from the language).
using ThemeWideTexts = std::array<std::string, 9>;

struct ThemeWideTree {
    std::vector<TreeNode> nodes;
    int selected = -1;
};

// Builds the object tree of a theme folder (ending in '/'). `currentFile`
// and `objectSelector` choose the node selected after the build; a selector
// of 1000 or 2000 is set to 0, as every build does.
ObjectTree buildObjectTree(const std::string& themePath, const std::string& currentFile, int& objectSelector);

// Adds the root node and objects of one desktop or form file. `selectAfterBuild`
// is set when the file is `currentFile` and holds the selected object.
void addFileNodes(ObjectTree& tree, const std::string& themePath, const std::string& fileName,
                  const std::string& currentFile, int& objectSelector, int& selectAfterBuild);

ThemeWideTree buildThemeWideTree(const ThemeWideTexts& texts);
// The nine texts from the object names of the interface language: 14, 15,
// 12, 11, 13, 23, 22 (the sounds group), 26 (the hot-key panel), 27 (about).
ThemeWideTexts themeWideTexts(const std::function<std::string(int)>& objectName);

// What the reload step at the end of a build selects, by the page that is
// active: a theme-wide node (then its button is pressed), or for "aclock" the
// analog clock numbered `startMode` (1000 the first). Everything else keeps
// the object tree's selection and loads that node as an object.
struct ReloadTarget {
    int themeWideIndex = -1;
    int objectIndex = -1;    // replaces the object tree's selection when set
    bool loadObject = false; // load the selected object node (press the object-tree button)
};
ReloadTarget reloadTargetForPage(const std::string& page, const std::string& currentElement, int startMode,
                                 const ObjectTree& tree);

// Both trees as `buildTrees` leaves them: the object tree with its selection,
// the theme-wide tree with its selection, and what the reload step loads.
struct Trees {
    ObjectTree objects;
    ThemeWideTree themeWide;
    ReloadTarget reload;
};
struct TreeBuildRequest {
    std::string themePath;
    std::string currentFile;
    std::string activePage;  // the notebook page shown when the build starts
    std::string currentElement;
    int startMode = 0;
    ThemeWideTexts themeWideTexts;
};
Trees buildTrees(const TreeBuildRequest& request, int& objectSelector);

}  // namespace kae::theme
