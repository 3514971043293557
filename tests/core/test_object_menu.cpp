// The enabling rules of the object tree's context menu.

#include <gtest/gtest.h>

#include "core/theme/object_menu.h"

using namespace kae::theme;

namespace {

// desktop0 with two objects, desktop1 with one, form1 with one, then a menu
// file, a plug-in, an analog clock.
std::vector<TreeNode> sampleTree(bool menuAfterForm) {
    std::vector<TreeNode> nodes{{0, 17, "desktop0"}, {1, 2, "button_1"}, {1, 3, "picture_1"},
                                {0, 17, "desktop1"}, {1, 35, "calendar_1"}, {0, 1, "form1"}, {1, 2, "button_1"}};
    if (menuAfterForm) nodes.push_back({0, 9, "a.mnu"});
    nodes.push_back({0, 32, "plug"});
    nodes.push_back({0, 36, "aclock_1"});
    return nodes;
}

std::string shown(const ObjectMenuState& m) {
    std::string s;
    auto flag = [&](bool on, const char* name) { if (on) s += std::string(s.empty() ? "" : " ") + name; };
    flag(m.up, "up");
    flag(m.down, "down");
    flag(m.bringToFront, "front");
    flag(m.sendToBack, "back");
    flag(m.rename, "rename");
    flag(m.remove, "delete");
    flag(m.copy, "copy");
    flag(m.paste, "paste");
    return s;
}

}  // namespace

TEST(ObjectMenu, ItemsByNode) {
    struct Case { bool menuAfterForm; int index; const char* expected; };
    const Case cases[] = {
        {true, 1, "down back rename delete copy paste"},             // first object: no Up
        {true, 2, "up front rename delete copy paste"},              // last of its desktop: no Down
        {true, 4, "delete copy paste"},                              // a lone calendar: no Rename
        {true, 6, "rename delete copy paste"},                       // before a menu file: no Down
        {false, 6, "down back rename delete copy paste"},            // before a plug-in: Down stays
        {true, 0, "paste"},                                          // the first desktop: no Delete
        {true, 3, "delete paste"},                                   // another desktop
        {true, 5, "delete copy paste"},                              // a form
        {true, 7, "rename delete copy paste"},                       // a menu file
        {true, 8, "delete"},                                         // a plug-in
        {true, 9, "delete copy paste"},                              // an analog clock
    };
    for (const Case& c : cases) {
        ObjectMenuState m = objectMenuState(sampleTree(c.menuAfterForm), c.index, {}, "Paste");
        EXPECT_EQ(shown(m), c.expected) << "node " << c.index;
    }
}

TEST(ObjectMenu, PasteCaptionAndEnabling) {
    auto nodes = sampleTree(true);
    struct Case { int kind; const char* owner; const char* section; int index; bool enabled; const char* caption; };
    const Case cases[] = {
        {0, "", "", 1, false, "Paste"},
        {2, "desktop0", "button_1", 1, true, "Paste  (desktop0.button_1)"},
        {9, "x", "a.mnu", 1, true, "Paste  (a.mnu)"},
        {3, "desktop0", "picture_1", 7, false, "Paste"},     // a picture cannot go onto a menu file
        {2, "desktop0", "button_1", 7, false, "Paste"},      // nor a button
        {9, "x", "b.mnu", 7, true, "Paste  (b.mnu)"},
        {1, "desktop0", "form1", 9, true, "Paste  (desktop0.form1)"},
    };
    for (const Case& c : cases) {
        ObjectMenuState m = objectMenuState(nodes, c.index, {c.kind, c.owner, c.section}, "Paste");
        EXPECT_EQ(m.pasteEnabled, c.enabled) << c.section;
        EXPECT_EQ(m.pasteCaption, c.caption);
    }
}

TEST(ObjectMenu, SetsSectionAndOwner) {
    auto nodes = sampleTree(true);
    ObjectMenuState m = objectMenuState(nodes, 6, {}, "Paste");
    EXPECT_EQ(m.currentSection, "button_1");
    EXPECT_EQ(m.ownerFile, "form1");
    m = objectMenuState(nodes, 5, {}, "Paste");
    EXPECT_EQ(m.ownerFile, "form1");
}
