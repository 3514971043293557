#pragma once
// The context menu of the object tree: which items show and which are
// enabled for a node, as a plain function of the tree and the clipboard.

#include <string>
#include <vector>

#include "core/theme/object_tree.h"

namespace kae::theme {

// What was copied for pasting (set by the copy command).
struct ObjectClipboard {
    int copiedKind = 0;  // tree image of the copied node
    std::string copiedOwner;
    std::string copiedSection;
};

struct ObjectMenuState {
    bool newMenu = true, separator1 = true;
    bool up = true, down = true, bringToFront = true, sendToBack = true;
    bool separator2 = true;
    bool rename = true, remove = true;
    bool separator3 = true;
    bool copy = true, paste = true;
    bool pasteEnabled = false;
    std::string pasteCaption;
    // What the pop-up sets for the commands behind the items.
    std::string currentSection;
    std::string ownerFile;
};

// `pasteText` is the paste button's hint in the interface language.
ObjectMenuState objectMenuState(const std::vector<TreeNode>& nodes, int index, const ObjectClipboard& clipboard,
                                const std::string& pasteText);

// The owner of a node: its parent's text, or its own for a root node.
std::string ownerOfNode(const std::vector<TreeNode>& nodes, int index);

}  // namespace kae::theme
