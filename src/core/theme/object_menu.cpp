/*
 * Decides what the tree's context menu offers for one node from its image, its neighbours in the
 * flat node list and the clipboard. The item flags of ObjectMenuState start out true, so the work
 * is mostly taking items away: an object loses the move items at the edges of its group, while
 * other nodes lose nearly everything and get a few items back by kind. Later assignments override
 * earlier ones, so their order matters.
 */
#include "core/theme/object_menu.h"

#include "core/theme/catalogue.h"

namespace kae::theme {

namespace {
bool isOneOf(int image, std::initializer_list<int> images) {
    for (int i : images)
        if (image == i) return true;
    return false;
}
// Nodes an object cannot be moved past: the roots of files and the file nodes
// that follow the desktops and forms.
bool isBarrier(int image) {
    using namespace image;
    return isOneOf(image, {Form, MenuFile, Script, Desktop, Timer});
}
}  // namespace

// Walks back to the nearest node of smaller depth, which is the parent because children follow
// their parent in the list. With desktop0, button_1, button_2, index 2 skips button_1 and gives
// "desktop0". An index outside the list gives an empty string.
std::string ownerOfNode(const std::vector<TreeNode>& nodes, int index) {
    if (index < 0 || index >= int(nodes.size())) return {};
    if (nodes[size_t(index)].depth == 0) return nodes[size_t(index)].text;
    for (int i = index - 1; i >= 0; --i)
        if (nodes[size_t(i)].depth < nodes[size_t(index)].depth) return nodes[size_t(i)].text;
    return nodes[size_t(index)].text;
}

ObjectMenuState objectMenuState(const std::vector<TreeNode>& nodes, int index, const ObjectClipboard& clipboard,
                                const std::string& pasteText) {
    using namespace image;
    ObjectMenuState m;
    if (index < 0 || index >= int(nodes.size())) return m;
    const TreeNode& node = nodes[size_t(index)];
    const int kind = clipboard.copiedKind;

    // Paste: the prefix names the copied object's owner, except for file-like kinds.
    std::string prefix = isOneOf(kind, {MenuFile, Script, Timer, AnalogClock}) ? "" : clipboard.copiedOwner + ".";
    m.pasteEnabled = !clipboard.copiedOwner.empty() && !clipboard.copiedSection.empty();
    // A copied form passes although the target holds no objects: pasting it makes a new file and
    // leaves the target's alone.
    if (isOneOf(node.image, {MenuFile, Script, Timer, AnalogClock}) &&
        !isOneOf(kind, {MenuFile, Script, Timer, AnalogClock, Form}))
        m.pasteEnabled = false;
    m.pasteCaption = m.pasteEnabled ? pasteText + "  (" + prefix + clipboard.copiedSection + ")" : pasteText;

    m.currentSection = node.text;
    m.ownerFile = ownerOfNode(nodes, index);

    const bool isObject = !isOneOf(node.image, {Desktop, Form, MenuFile, Script, Plugin, Timer, AnalogClock});
    if (isObject) {
        const bool last = index == int(nodes.size()) - 1;
        // Testing `last` first keeps index + 1 inside the list.
        if (last || isBarrier(nodes[size_t(index) + 1].image)) m.down = m.sendToBack = false;
        if (index > 0 && isBarrier(nodes[size_t(index) - 1].image)) m.up = m.bringToFront = false;
    } else {
        // Clears the items before the switch below gives some back by kind; run after it, this
        // would wipe them again.
        m.rename = m.remove = m.up = m.down = m.bringToFront = m.sendToBack = m.copy = m.paste = false;
        m.separator1 = m.separator2 = m.separator3 = false;
    }

    switch (node.image) {
    case Calendar: m.rename = false; break;
    case MenuFile:
    case Script: m.rename = m.remove = m.separator2 = true; break;
    case Plugin: m.remove = m.separator2 = true; break;
    case Desktop:
        m.copy = false;
        m.paste = m.separator3 = true;
        if (index != 0) m.remove = m.separator2 = true;
        break;
    default: break;
    }
    if (isOneOf(node.image, {Timer, AnalogClock})) m.remove = m.separator2 = true;
    if (node.image == Form) m.remove = m.separator2 = true;
    if (isOneOf(node.image, {Form, MenuFile, Script, Timer, AnalogClock})) m.copy = m.paste = m.separator3 = true;
    return m;
}

}  // namespace kae::theme
