#pragma once
// The operations on whole objects of the object tree: reordering, moving,
// copy and paste, rename and delete, and the names of new objects. Each
// works on the theme folder's files (every file replaced atomically) and on
// the tree's nodes as plain data; the window rebuilds its trees afterwards.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/object_menu.h"
#include "core/theme/object_tree.h"

namespace kae::theme {

// ---- Reordering and moving

enum class Reorder { Up, Down, BringToFront, SendToBack };

// The place a reorder of object node `index` puts its section before (the
// `before` of moveSection): the previous sibling for Up (the root for the
// first child), the node two rows below for Down when that is an object
// (else the end), the file's start or end for the other two.
std::string reorderPlace(const std::vector<TreeNode>& nodes, int index, Reorder how);

// Where a dragged object node lands when dropped on node `target`: the
// owner it moves into and the section it goes before. Nullopt when the drop
// is refused (a root node dragged, a target that is neither an object nor a
// desktop or form, the node itself).
struct DropPlace {
    std::string targetOwner;
    std::string before;
};
std::optional<DropPlace> dropPlace(const std::vector<TreeNode>& nodes, int dragged, int target);

// ---- Copy and paste

// What Copy keeps of node `index`.
ObjectClipboard copyNode(const std::vector<TreeNode>& nodes, int index);

// The node a paste leaves to be selected: `section` under the root `owner`
// (for a root node both are its text).
struct PastedNode {
    std::string owner;
    std::string section;
};
// Pastes the clipboard at node `target`. Nullopt when nothing was pasted:
// an object onto a menu, script, timer or analog clock, or a copied section
// that is no longer in its file. A form, menu file or script is copied to
// the smallest free number ("form" + n, "menu" + n + ".mnu", "script" + n +
// ".vscr"); an analog clock takes a copy of its face file unless one of the
// new name exists, and so does a list of its item file (owner.name.vlst),
// its "listpath" then naming the copy when it named the original's. Throws FileError when a file cannot be written; the files
// are then as they were.
std::optional<PastedNode> pasteNode(const std::string& themePath, const std::vector<TreeNode>& nodes, int target,
                                    const ObjectClipboard& clipboard);

// The number of a pasted form, menu file or script: the smallest n from 1
// that no node of the tree bears as "form" + n (menu + n + ".mnu", ...) and
// no file of the theme has; 0 when the tree holds a single node.
int pasteNumber(const std::string& themePath, const std::vector<TreeNode>& nodes, int copiedKind);

// ---- Rename

// The pages whose node keeps its name: desktops, forms, timers, theme-wide elements.
bool pageKeepsName(std::string_view page);

enum class RenameOutcome { Renamed, NameTaken, NotFound };
// Renames object `oldName` of `owner` to `newName`: refused when the file
// has a section of that name (without regard to case). The section moves to
// the end of its file under the new name with every key it had (the page is
// then applied over it). A list's item file owner.old.vlst is renamed with
// it, after the name check, and its "listpath" follows when it named it. Throws FileError (nothing changed) when a file
// cannot be written, UserError when the list file of the new name exists.
RenameOutcome renameObject(const std::string& themePath, const std::string& owner, const std::string& oldName,
                           const std::string& newName, int image);

// The reason `name` cannot be the name of a new file of the theme folder
// (empty, a folder separator, "..", an existing file), or empty when it can.
std::string themeFileNameProblem(const std::string& themePath, const std::string& name);
// Renames a menu file or script of the theme folder. Throws UserError with
// the reason when the new name is refused (an existing file among them),
// FileError when the file cannot be written; the old file then stays.
void renameThemeFile(const std::string& themePath, const std::string& oldName, const std::string& newName);

// ---- Delete

// Deletes what node `index` stands for: its section (from the owner's file,
// timers.ini or desktop0.ini), the file of a desktop, form, menu file,
// script or plug-in, and the files named after it (a calendar's .vcal, a
// list's .vlst, an analog clock's .vclock). Files named after the objects of
// a deleted desktop or form stay. Throws FileError when a file cannot be
// written or removed; what was changed before is put back.
void deleteNode(const std::string& themePath, const std::vector<TreeNode>& nodes, int index);

// ---- Creation

// A kind of the New menu that makes a section or file of its own.
struct NewKind {
    int kind;
    std::string_view prefix;  // "button_", "desktop", "timer_"
    int image;
};
// Null for kinds not in the table (menus and scripts are named files).
const NewKind* newKind(int kind);

// The node a new object goes under: the parent of the selected node, the
// selected desktop or form itself, or else the first node. -1 when the tree is empty.
int parentForNewObject(const std::vector<TreeNode>& nodes, int selected);

// The name of a new object of `kind` under the root `parent` (ignored for
// desktops, forms, analog clocks and timers, which count the whole tree):
// the first candidate by the kind's count, raised while a node of the scope
// bears it.
std::string newObjectName(const std::vector<TreeNode>& nodes, int kind, int parent);

// Where a new node of `kind` goes in the tree's node list: after the last
// child of `parent` for objects, at the end of the root level otherwise.
size_t newNodePosition(const std::vector<TreeNode>& nodes, int kind, int parent);

// Writes a new custom menu file name + ".mnu" holding the single line
// "[menu]". Throws UserError when the name is refused, FileError when it
// cannot be written.
void createMenuFile(const std::string& themePath, const std::string& name);
// Writes a new, empty script file name + ".vscr"; refuses as createMenuFile.
void createScriptFile(const std::string& themePath, const std::string& name);

// A new plug-in object: the theme's copy of the template `templatePath`
// (plugins/name.ini of the editor's folder) as name + ".ini". A theme holds
// at most one plug-in of each kind, so an existing file of that name (any
// case) is left alone and AlreadyThere returned. Throws UserError for a
// name that is no plain file name, FileError when the copy fails.
enum class PluginCreation { Created, AlreadyThere };
PluginCreation createPluginInstance(const std::string& themePath, const std::string& name,
                                    const std::string& templatePath);

}  // namespace kae::theme
