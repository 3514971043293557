/*
 * Carries out the object tree's commands on the theme's files: reorder, drag, copy, paste, rename,
 * delete and create. The tree comes in as a flat list in which a node of depth 0 is a root and the
 * deeper nodes after it are its children; it is only read, and callers get names and positions
 * back. Menus, scripts and forms are files of their own, while other objects are sections of their
 * owner's file, some with a side file named after them, so paste and delete branch on the node's
 * image. Steps that change both a section and its side file are undone when a FileError stops them
 * halfway.
 */
#include "core/theme/object_operations.h"

#include "core/error.h"
#include "core/files/file_io.h"
#include "core/files/atomic_file.h"
#include "core/ini/ini_file.h"
#include "core/ini/ini_syntax.h"
#include "core/theme/catalogue.h"
#include "core/theme/section_move.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"

namespace kae::theme {

namespace {
bool isOneOf(int image, std::initializer_list<int> images) {
    for (int i : images)
        if (image == i) return true;
    return false;
}
bool valid(const std::vector<TreeNode>& nodes, int index) { return index >= 0 && index < int(nodes.size()); }
// Walks back to the nearest node of depth 0, which works because children follow their root in the
// list. A root gives itself; the index must already be valid.
int rootOf(const std::vector<TreeNode>& nodes, int index) {
    while (index > 0 && nodes[size_t(index)].depth > 0) --index;
    return index;
}
// Letter case is ignored, so a node "Form1" blocks the name "form1".
bool anyNodeNamed(const std::vector<TreeNode>& nodes, std::string_view name) {
    for (const TreeNode& node : nodes)
        if (equalsIgnoringCase(node.text, name)) return true;
    return false;
}

// A file of the theme by its stored name, or nullopt when there is none.
std::optional<std::string> themeFile(const std::string& themePath, const std::string& name) {
    return resolveFile(themePath, name);
}

// The text of a key of `section` that names the theme file at `oldPath`,
// made to name `newName` (a bare name in the theme folder) in the same form:
// a bare name stays bare, a path keeps its folders. Nullopt when the key
// names another file or is not there.
std::optional<std::string> keyFollowingFile(const std::string& themePath, const ini::IniFile& file,
                                            const std::string& section, const std::string& key,
                                            const std::string& oldPath, const std::string& newName) {
    std::optional<std::string> stored = file.value(section, key);
    if (!stored || stored->empty()) return std::nullopt;
    std::optional<std::string> named = resolveFile(themePath, *stored);
    // The paths are compared as text, so oldPath must come from resolveFile as well, which is what
    // themeFile returns.
    if (!named || *named != oldPath) return std::nullopt;
    const size_t slash = stored->find_last_of("/\\");
    // With newName "desktop0.b.vlst", a stored ".\desktop0.a.vlst" becomes ".\desktop0.b.vlst".
    return (slash == std::string::npos ? std::string() : stored->substr(0, slash + 1)) + newName;
}

// Removes a side file of an object after its section was erased; when it
// cannot be removed, the section's file goes back as it was.
void removeSideFile(const std::string& themePath, const std::string& name, const std::string& sectionFile,
                    const std::optional<std::string>& sectionFileBefore) {
    std::optional<std::string> path = themeFile(themePath, name);
    // A side file that is not there is no error: the section stays erased.
    if (!path) return;
    try {
        ini::removeFile(*path);
    } catch (const FileError& e) {
        if (sectionFileBefore) ini::replaceFileAtomically(sectionFile, *sectionFileBefore);
        throw FileError(std::string(e.what()) + " Nothing was deleted.");
    }
}

// Erases a section from its file (the other bytes stay), then removes its side file.
void eraseWithSideFile(const std::string& themePath, const std::string& owner, const std::string& section,
                       const std::string& sideFile) {
    // The section goes first and the side file second, because the section's file can be put back
    // from the bytes held here, while the content of a removed side file is kept nowhere. The
    // bytes must therefore be read before the erase.
    const std::string path = objectFilePath(themePath, owner);
    std::optional<std::string> before = ini::readFileIfExists(path);
    if (before) {
        ini::IniFile file = ini::IniFile::fromBytes(path, *before);
        file.eraseSection(section);
        file.flush();
    }
    // This runs even when the owner's file is missing, so a side file left behind is still
    // removed.
    if (!sideFile.empty()) removeSideFile(themePath, sideFile, path, before);
}

// A form's name has no extension, since its node reads "form2" while its file is form2.ini; menus
// and scripts carry theirs in the node's text. Any kind other than the first two gets a script
// name, so pass only these three.
std::string pasteName(int copiedKind, int n) {
    std::string number = std::to_string(n);
    if (copiedKind == image::Form) return "form" + number;
    if (copiedKind == image::MenuFile) return "menu" + number + ".mnu";
    return "script" + number + ".vscr";
}
}  // namespace

// The result names the section to move in front of; empty stands for the end of the file. With the
// rows desktop0, a, b, c, moving a down gives "c", so it lands between b and c, and moving b down
// gives empty, as only c is left below it. The index is not checked against the list's end, so it
// must be valid.
std::string reorderPlace(const std::vector<TreeNode>& nodes, int index, Reorder how) {
    switch (how) {
        case Reorder::BringToFront: return std::string(kFileStart);
        case Reorder::SendToBack: return {};
        // For the first object of a file the row above is the root, whose name means the front of
        // the file, as in dropPlace.
        case Reorder::Up: return index > 0 ? nodes[size_t(index) - 1].text : std::string();
        case Reorder::Down:
            // Two rows below, when both rows below are objects of the same file.
            if (index + 2 < int(nodes.size()) && nodes[size_t(index) + 1].depth > 0 && nodes[size_t(index) + 2].depth > 0)
                return nodes[size_t(index) + 2].text;
            return {};
    }
    return {};
}

// Only objects can be dragged, not roots, and not onto themselves. A drop on an object means the
// place before it in that object's file, which may belong to another root than the dragged one;
// among roots, only desktops and forms take a drop.
std::optional<DropPlace> dropPlace(const std::vector<TreeNode>& nodes, int dragged, int target) {
    if (!valid(nodes, dragged) || !valid(nodes, target) || dragged == target) return std::nullopt;
    if (nodes[size_t(dragged)].depth == 0) return std::nullopt;
    const TreeNode& onto = nodes[size_t(target)];
    if (onto.depth > 0) return DropPlace{ownerOfNode(nodes, target), onto.text};
    if (!isOneOf(onto.image, {image::Desktop, image::Form})) return std::nullopt;
    return DropPlace{onto.text, onto.text};  // before the root section: the front of the file
}

ObjectClipboard copyNode(const std::vector<TreeNode>& nodes, int index) {
    // The empty clipboard returned here is refused by pasteNode, which wants both an owner and a
    // section.
    if (!valid(nodes, index)) return {};
    return {nodes[size_t(index)].image, ownerOfNode(nodes, index), nodes[size_t(index)].text};
}

int pasteNumber(const std::string& themePath, const std::vector<TreeNode>& nodes, int copiedKind) {
    if (nodes.size() <= 1) return 0;
    // In a tree of two or more nodes, a number is free only when neither the tree nor the theme
    // folder has the name. With form1 in the tree and a form2.ini known only to the folder, the
    // next form is 3. The ".ini" is added for forms because pasteName leaves it out.
    int n = 1;
    while (anyNodeNamed(nodes, pasteName(copiedKind, n)) ||
           themeFile(themePath, pasteName(copiedKind, n) + (copiedKind == image::Form ? ".ini" : "")))
        ++n;
    return n;
}

// Pastes in one of two ways: a form, menu or script becomes a new file, and any other object
// becomes a section in the file of the target's root, followed by its side file. Nullopt means
// that nothing was pasted, for a bad target, an empty clipboard or a place that does not take the
// object.
std::optional<PastedNode> pasteNode(const std::string& themePath, const std::vector<TreeNode>& nodes, int target,
                                    const ObjectClipboard& clipboard) {
    using namespace image;
    if (!valid(nodes, target) || clipboard.copiedOwner.empty() || clipboard.copiedSection.empty()) return std::nullopt;
    const int kind = clipboard.copiedKind;

    if (isOneOf(kind, {Form, MenuFile, Script})) {
        const int n = pasteNumber(themePath, nodes, kind);
        const std::string name = pasteName(kind, n);
        if (kind == Form) {
            const std::string from = objectFilePath(themePath, clipboard.copiedOwner);
            std::optional<std::string> bytes = ini::readFileIfExists(from);
            if (!bytes) throw FileError(from + ": the copied form's file is gone.");
            // A form cannot be copied byte for byte like a menu or script, since its root section
            // bears the form's own name and has to follow the new one.
            IniLines copy = IniLines::decode(*bytes);
            // Only the root section's header changes; the objects keep their names.
            for (std::string& line : copy.lines) {
                // The view points into the line that is replaced below. That works because the new
                // text is built in full before it is assigned. The line still carries its line
                // end, which is split off here and put back after the new header.
                std::string_view text(line);
                size_t contentSize = text.find_first_of("\r\n");
                std::string_view content = text.substr(0, contentSize);
                if (ini::classifyLine(content) == ini::LineKind::Header &&
                    equalsIgnoringCase(ini::headerName(content), clipboard.copiedOwner))
                    line = "[" + name + "]" + std::string(text.substr(content.size()));
            }
            ini::replaceFileAtomically(themePath + name + ".ini", copy.encode());
        } else {
            // For menus and scripts the node's text is the file name itself, extension included,
            // so copiedSection can be looked up directly.
            std::optional<std::string> from = themeFile(themePath, clipboard.copiedSection);
            if (!from) throw FileError(themePath + clipboard.copiedSection + ": the copied file is gone.");
            formats::copyFileAtomically(*from, themePath + name);
        }
        return PastedNode{name, name};
    }

    // The target may be an object or a root; either way its root decides which file receives the
    // section.
    const int root = rootOf(nodes, target);
    // Ordinary objects are refused under a menu, script, timer or clock. A copied timer or clock
    // may be pasted there, because its file does not depend on the target.
    if (isOneOf(nodes[size_t(root)].image, {MenuFile, Script, Timer, AnalogClock}) &&
        !isOneOf(kind, {MenuFile, Script, Timer, AnalogClock}))
        return std::nullopt;
    std::string sourceOwner = clipboard.copiedOwner, targetOwner = nodes[size_t(root)].text;
    // Timers and clocks are roots in the tree, so the owner found there is the node's own name and
    // not a file. Their sections are in the timers file and in desktop0.
    if (kind == Timer) sourceOwner = targetOwner = "timers";
    if (kind == AnalogClock) sourceOwner = targetOwner = "desktop0";
    const std::string targetPath = objectFilePath(themePath, targetOwner);
    // These bytes are taken before the section is added, so that a side file that cannot be copied
    // leaves the target's file as it was.
    std::optional<std::string> targetBefore = ini::readFileIfExists(targetPath);
    std::optional<std::string> finalName =
        moveSection(themePath, targetOwner, sourceOwner, nodes[size_t(target)].text, false, clipboard.copiedSection);
    // The section may have ended up under another name than the copied one, so the side files
    // below are named after finalName.
    if (!finalName) return std::nullopt;
    if (kind == AnalogClock) {
        std::optional<std::string> face = themeFile(themePath, clipboard.copiedSection + ".vclock");
        // A face file already there under the new name is kept and not overwritten.
        if (face && !themeFile(themePath, *finalName + ".vclock")) {
            try {
                formats::copyFileAtomically(*face, themePath + *finalName + ".vclock");
            } catch (const FileError& e) {
                if (targetBefore) ini::replaceFileAtomically(targetPath, *targetBefore);
                throw FileError(std::string(e.what()) + " Nothing was pasted.");
            }
        }
    }
    if (kind == List) {
        // The copy gets its own item file, and its file field names it when it named the original's.
        const std::string name = targetOwner + "." + *finalName + ".vlst";
        std::optional<std::string> items = themeFile(themePath, sourceOwner + "." + clipboard.copiedSection + ".vlst");
        if (items && !themeFile(themePath, name)) {
            try {
                // The key is read from the target's file after the section has arrived, under its
                // final name, where it still holds the original's text. When it names some other
                // list, field stays empty and the key is left alone.
                std::optional<std::string> field =
                    keyFollowingFile(themePath, ini::IniFile(targetPath), *finalName, "listpath", *items, name);
                formats::copyFileAtomically(*items, themePath + name);
                // The key is written only once the new item file exists, so it does not point at a
                // file still to be made.
                if (field) ini::update(targetPath, [&](ini::IniFile& f) { f.writeString(*finalName, "listpath", *field); });
            } catch (const FileError& e) {
                if (targetBefore) ini::replaceFileAtomically(targetPath, *targetBefore);
                // The name was free before the copy, so a file found under it now was made here
                // and can go.
                if (std::optional<std::string> made = themeFile(themePath, name)) ini::removeFile(*made);
                throw FileError(std::string(e.what()) + " Nothing was pasted.");
            }
        }
    }
    // Timers and clocks are roots, so the node to select is its own owner, although the section
    // was written to another file.
    if (isOneOf(kind, {Timer, AnalogClock})) return PastedNode{*finalName, *finalName};
    return PastedNode{targetOwner, *finalName};
}

bool pageKeepsName(std::string_view page) {
    for (std::string_view keeps : {"syspad", "clock", "Form", "Timer", "taskbar", "program"})
        if (equalsIgnoringCase(page, keeps)) return true;
    return false;
}

// Checks come first, then the list's item file moves, then its "listpath" key, and the section is
// renamed last. An unusable name throws, while a taken name or a missing section is reported
// through the outcome; in these cases nothing on disk has changed.
RenameOutcome renameObject(const std::string& themePath, const std::string& owner, const std::string& oldName,
                           const std::string& newName, int image) {
    if (newName.empty()) throw UserError("Please enter a name.");
    if (std::string problem = ini::sectionNameProblem(newName); !problem.empty())
        throw UserError("The name \"" + newName + "\" cannot be used: " + problem + ".");
    ini::IniFile file(objectFilePath(themePath, owner));
    bool found = false;
    for (const std::string& section : file.sections()) {
        // A match on the new name ends the search at once, even if the old name has not been seen.
        // Since case is ignored, a rename that changes only the case of letters also gives
        // NameTaken.
        if (equalsIgnoringCase(section, newName)) return RenameOutcome::NameTaken;
        found = found || equalsIgnoringCase(section, oldName);
    }
    if (!found) return RenameOutcome::NotFound;

    // A list's item file is bound to its name: it goes with it, after the check.
    std::optional<std::string> oldList, newList;
    // The list's file field follows the file when it named it.
    const std::string ownerPath = objectFilePath(themePath, owner);
    std::optional<std::string> ownerBefore, listField;
    if (image == image::List) {
        oldList = themeFile(themePath, owner + "." + oldName + ".vlst");
        if (oldList) {
            const std::string name = owner + "." + newName + ".vlst";
            // This is the last check before the disk is touched; a stray item file under the new
            // name stops the rename here instead of being overwritten.
            if (std::string problem = themeFileNameProblem(themePath, name); !problem.empty()) throw UserError(problem);
            listField = keyFollowingFile(themePath, file, oldName, "listpath", *oldList, name);
            newList = themePath + name;
            formats::copyFileAtomically(*oldList, *newList);
            try {
                ini::removeFile(*oldList);
            } catch (const FileError&) {
                // Dropping the new copy leaves only the old item file, which still fits the
                // section's unchanged name.
                ini::removeFile(*newList);
                throw;
            }
        }
    }
    try {
        if (listField) {
            ownerBefore = ini::readFileIfExists(ownerPath);
            // The section still has its old name at this point, so the key is written there and
            // travels along when the section is renamed.
            ini::update(ownerPath, [&](ini::IniFile& f) { f.writeString(oldName, "listpath", *listField); });
        }
        moveSection(themePath, owner, owner, "", true, oldName, newName);
    } catch (const FileError&) {
        // Undoes the finished steps: first the section's file, if its key was rewritten, then the
        // item file. newList is set only after oldList was found, so oldList can be read here.
        if (ownerBefore) ini::replaceFileAtomically(ownerPath, *ownerBefore);
        if (newList) {
            formats::copyFileAtomically(*newList, *oldList);
            ini::removeFile(*newList);
        }
        throw;
    }
    return RenameOutcome::Renamed;
}

namespace {
// Why `name` cannot be a file of the theme folder, whether or not it exists.
std::string plainFileNameProblem(const std::string& name) {
    if (name.empty() || ini::trimBlanks(name).empty()) return "Please enter a name.";
    if (name.find_first_of("/\\") != std::string::npos)
        return "The name \"" + name + "\" holds a folder separator (/ or \\): files are made in the theme folder only.";
    // Two dots are refused anywhere in the name, so "a..b" is refused as well.
    if (name.find("..") != std::string::npos)
        return "The name \"" + name + "\" holds \"..\": files are made in the theme folder only.";
    if (name.find('\0') != std::string::npos || !ini::sectionNameProblem(name).empty())
        return "The name \"" + name + "\" holds a line break or a NUL character.";
    return {};
}
}  // namespace

// Adds to the form check that the name must be free; an empty result means the name can be used.
std::string themeFileNameProblem(const std::string& themePath, const std::string& name) {
    if (std::string problem = plainFileNameProblem(name); !problem.empty()) return problem;
    if (themeFile(themePath, name)) return "A file named \"" + name + "\" already exists in the theme folder.";
    return {};
}

void renameThemeFile(const std::string& themePath, const std::string& oldName, const std::string& newName) {
    // An unchanged name is done already; without this return it would be reported as taken.
    if (oldName == newName) return;
    std::optional<std::string> from = themeFile(themePath, oldName);
    if (!from) throw FileError(themePath + oldName + ": no such file.");
    std::string problem = themeFileNameProblem(themePath, newName);
    // Another case of the same name is the file itself, not another one.
    if (!problem.empty() && !(equalsIgnoringCase(oldName, newName) && themeFile(themePath, newName) == from))
        throw UserError(problem);
    const std::string to = themePath + newName;
    formats::copyFileAtomically(*from, to);
    try {
        ini::removeFile(*from);
    } catch (const FileError&) {
        ini::removeFile(to);
        throw;
    }
}

void deleteNode(const std::string& themePath, const std::vector<TreeNode>& nodes, int index) {
    using namespace image;
    if (!valid(nodes, index)) return;
    const TreeNode& node = nodes[size_t(index)];
    const std::string owner = ownerOfNode(nodes, index);
    // A file that is already gone counts as deleted, so no error is raised for it.
    auto removeThemeFile = [&](const std::string& name) {
        if (std::optional<std::string> path = themeFile(themePath, name)) ini::removeFile(*path);
    };
    switch (node.image) {
        // The main menu's node stays; the call does nothing.
        case MainMenu: return;
        case MenuFile:
        case Script: removeThemeFile(node.text); return;
        case Plugin: removeThemeFile(node.text + ".ini"); return;
        case Desktop:
        case Form:
            // The clocks' sections are in this file too, so removing it would take them along.
            if (equalsIgnoringCase(node.text, "desktop0"))
                throw UserError("The first desktop cannot be deleted: desktop0.ini holds the theme-wide settings.");
            ini::removeFile(objectFilePath(themePath, node.text));
            return;
        case Timer: eraseWithSideFile(themePath, "timers", node.text, ""); return;
        // A clock's face is named after the clock alone, while calendars and lists put the owner's
        // name in front.
        case AnalogClock: eraseWithSideFile(themePath, "desktop0", node.text, node.text + ".vclock"); return;
        case Calendar: eraseWithSideFile(themePath, owner, node.text, owner + "." + node.text + ".vcal"); return;
        case List: eraseWithSideFile(themePath, owner, node.text, owner + "." + node.text + ".vlst"); return;
        // Any image not named above is taken for a section without a side file, so a new kind that
        // has one needs its own case or the file stays behind.
        default: eraseWithSideFile(themePath, owner, node.text, ""); return;
    }
}

// The result points into a table that lives as long as the program; an unknown code gives null,
// which callers must check.
const NewKind* newKind(int kind) {
    using namespace image;
    // Each row holds the kind's code, the prefix of its names and its tree image. Codes 1 and 2
    // share the Button image, which affects the counting in newObjectName.
    static const NewKind kinds[] = {
        {1, "button_", Button},       {2, "textbutton_", Button},  {3, "picture_", Picture},
        {16, "shape_", Shape},        {17, "html_", Html},         {18, "text_", Text},
        {19, "inputbox_", InputBox},  {24, "themelist_", ThemeList}, {26, "list_", List},
        {28, "flash_", Flash},        {30, "calendar_", Calendar}, {0, "desktop", Desktop},
        {10, "form", Form},           {27, "aclock_", AnalogClock}, {29, "timer_", Timer},
    };
    for (const NewKind& k : kinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// Gives the root that takes the new object: the selected desktop or form, or the root of the
// selected object. Any other selection falls back on the first node, and an empty tree gives -1.
int parentForNewObject(const std::vector<TreeNode>& nodes, int selected) {
    using namespace image;
    if (nodes.empty()) return -1;
    if (!valid(nodes, selected) || isOneOf(nodes[size_t(selected)].image, {MenuFile, Script, MainMenu})) selected = 0;
    if (nodes[size_t(selected)].depth > 0) return rootOf(nodes, selected);
    return isOneOf(nodes[size_t(selected)].image, {Desktop, Form}) ? selected : 0;
}

namespace {
// These codes are the desktop, form, clock and timer rows of the table in newKind; keep the two in
// step.
bool isRootKind(int kind) { return kind == 0 || kind == 10 || kind == 27 || kind == 29; }
}  // namespace

// The number starts from a count of nodes with the same image and goes up until the name is free.
// Root kinds are compared with the whole tree, others only with the parent's children, so two
// forms may each have a button_1.
std::string newObjectName(const std::vector<TreeNode>& nodes, int kind, int parent) {
    const NewKind* k = newKind(kind);
    if (!k) return {};
    const std::string prefix(k->prefix);
    if (isRootKind(kind)) {
        int candidate = 1;
        // Forms are not counted: they start at 1, or at 0 while the tree has a single node.
        if (kind == 10) candidate = nodes.size() == 1 ? 0 : 1;
        else if (nodes.size() >= 2) {
            candidate = 1;
            for (const TreeNode& node : nodes)
                if (node.image == k->image) ++candidate;
        }
        while (anyNodeNamed(nodes, prefix + std::to_string(candidate))) ++candidate;
        return prefix + std::to_string(candidate);
    }
    // Objects count and compare among the parent's children.
    std::vector<TreeNode> children;
    // The children end at the next node of depth 0. An invalid parent leaves the list empty, and
    // the number is then 1.
    if (valid(nodes, parent))
        for (size_t i = size_t(parent) + 1; i < nodes.size() && nodes[i].depth > 0; ++i) children.push_back(nodes[i]);
    // Counting goes by image, so under a parent with button_1 and textbutton_1 a new button starts
    // at 3 and becomes button_3.
    int candidate = 1;
    for (const TreeNode& child : children)
        if (child.image == k->image) ++candidate;
    while (anyNodeNamed(children, prefix + std::to_string(candidate))) ++candidate;
    return prefix + std::to_string(candidate);
}

// New roots go to the end of the list and objects after the last child of their parent, which
// keeps each root's children together, as rootOf needs.
size_t newNodePosition(const std::vector<TreeNode>& nodes, int kind, int parent) {
    if (isRootKind(kind) || !valid(nodes, parent)) return nodes.size();
    size_t at = size_t(parent) + 1;
    while (at < nodes.size() && nodes[at].depth > 0) ++at;
    return at;
}

namespace {
// The file name + extension of the theme folder, which must not exist yet.
std::string newThemeFileName(const std::string& themePath, const std::string& name, const std::string& extension) {
    // The bare name is checked before the extension is added, because an empty name would pass as
    // ".mnu" afterwards.
    if (std::string problem = themeFileNameProblem(themePath, name); !problem.empty()) throw UserError(problem);
    const std::string file = name + extension;
    if (std::string problem = themeFileNameProblem(themePath, file); !problem.empty()) throw UserError(problem);
    return file;
}
}  // namespace

void createMenuFile(const std::string& themePath, const std::string& name) {
    // The header line is needed even in an empty menu: menuRows skips the first line whatever it
    // holds, so an item written there would not show.
    ini::replaceFileAtomically(themePath + newThemeFileName(themePath, name, ".mnu"), "[menu]\r\n");
}

void createScriptFile(const std::string& themePath, const std::string& name) {
    ini::replaceFileAtomically(themePath + newThemeFileName(themePath, name, ".vscr"), "");
}

PluginCreation createPluginInstance(const std::string& themePath, const std::string& name,
                                    const std::string& templatePath) {
    if (std::string problem = plainFileNameProblem(name + ".ini"); !problem.empty()) throw UserError(problem);
    // An existing settings file is left untouched and reported as a result, not as an error.
    if (themeFile(themePath, name + ".ini")) return PluginCreation::AlreadyThere;
    formats::copyFileAtomically(templatePath, themePath + name + ".ini");
    return PluginCreation::Created;
}

}  // namespace kae::theme
