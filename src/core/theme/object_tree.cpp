#include "core/theme/object_tree.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string_view>

#include "core/ini/ini_file.h"
#include "core/ini/ini_syntax.h"
#include "core/ini/section_scan.h"
#include "core/theme/catalogue.h"
#include "core/theme/command_line.h"
#include "core/files/theme_folder.h"
#include "core/theme/page_values.h"

namespace kae::theme {

namespace {

std::string withoutLastChars(const std::string& text, size_t count) {
    return text.size() > count ? text.substr(0, text.size() - count) : std::string();
}

}  // namespace

namespace {

// What an object section of a `type` adds to the tree, looked up by code:
// the catalogue's image and numbering group (image 0 for no node).
struct ChildKind {
    int image = 0;
    SelectorGroup group = SelectorGroup::None;
};
const ChildKind& childKindOfType(int type) {
    static const std::array<ChildKind, 32> kinds = [] {
        std::array<ChildKind, 32> table{};
        for (int code = 0; code < 32; ++code)
            if (std::optional<int> image = childImageOfType(code)) table[size_t(code)] = {*image, selectorGroupOfType(code)};
        return table;
    }();
    static const ChildKind none;
    return type >= 0 && type < 32 ? kinds[size_t(type)] : none;
}

// A section's `type` as an integer read gives it (a missing one counts as 1).
// Type codes are short decimal numbers: those are read directly.
int typeCode(const std::optional<std::string_view>& value) {
    if (!value) return 1;
    std::string_view v = *value;
    if (!v.empty() && v.size() <= 4 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int n = 0;
        for (char c : v) n = n * 10 + (c - '0');
        return n;
    }
    return ini::parseStoredInteger(v).value_or(1);
}

void addNodesOfFile(ObjectTree& tree, const ini::SectionValues& file, const std::string& fileName,
                    const std::string& currentFile, int& objectSelector, int& selectAfterBuild) {
    std::vector<int> types;
    types.reserve(file.sections.size());
    for (const std::optional<std::string_view>& value : file.values) types.push_back(typeCode(value));
    if (objectSelector == 1000 || objectSelector == 2000) objectSelector = 0;
    const bool isCurrent = equalsIgnoringCase(fileName, currentFile);

    // First pass: the root sections. The last one is the parent of the objects.
    int parent = -1;
    std::string parentText;
    for (size_t i = 0; i < file.sections.size(); ++i) {
        int type = types[i];
        if (type != 0 && type != 10) continue;
        const std::string section(file.sections[i]);
        tree.nodes.push_back({0, type == 0 ? image::Desktop : image::Form, section});
        parent = int(tree.nodes.size()) - 1;
        parentText = section;
        if (isCurrent && objectSelector == 0) selectAfterBuild = parent;
    }
    // A file without a root section has no node to hang its objects on: they
    // are not listed, since an object's file is found from its parent's name
    // and any other parent would send its edits to the wrong file.
    if (parent < 0) return;

    // Second pass: the objects, in the order of their sections.
    int firstGroupCount = 0;
    int secondGroupCount = 0;
    for (size_t i = 0; i < file.sections.size(); ++i) {
        int type = types[i];
        const ChildKind& kind = childKindOfType(type);
        if (kind.image == 0) continue;
        TreeNode& node = tree.nodes.emplace_back();
        node.depth = 1;
        node.image = kind.image;
        node.text.assign(file.sections[i]);
        int index = int(tree.nodes.size()) - 1;
        SelectorGroup group = kind.group;
        if (group == SelectorGroup::First) {
            ++firstGroupCount;
            if (isCurrent && objectSelector >= 1 && objectSelector <= 999 && firstGroupCount == objectSelector)
                selectAfterBuild = index;
        } else if (group == SelectorGroup::Second) {
            ++secondGroupCount;
            if (isCurrent && objectSelector >= 1001 && secondGroupCount + 1000 == objectSelector)
                selectAfterBuild = index;
        }
        if (type == 17 || type == 28) tree.htmlViews.push_back(parentText + "." + tree.nodes.back().text);
    }
}

// The type of a section as a read of it gives it (the first of that name).
std::optional<std::string_view> typeOf(const ini::SectionValues& file, std::string_view name) {
    for (size_t i = 0; i < file.sections.size(); ++i)
        if (equalsIgnoringCase(file.sections[i], name)) return file.values[i];
    return std::nullopt;
}

// The files of one build, each read once. The later steps ask a desktop or
// form file only whether it is a plug-in and which analog clocks it holds, so
// that is all that is kept of it: its text goes as soon as its nodes are added.
class BuildFiles {
public:
    struct Summary {
        std::optional<std::string> pluginType;  // `type` of its section "plugin"
        std::vector<std::string> analogClocks;  // sections whose `type` reads "27"
    };
    using Use = std::function<void(const ini::SectionValues&)>;

    explicit BuildFiles(std::string themePath) : themePath_(std::move(themePath)) {}

    // `use` sees the file's sections when this read is the first of it.
    const Summary& read(const std::string& name, const Use& use = nullptr) {
        const std::string& key = name;  // names as the folder lists them
        auto it = files_.find(key);
        if (it != files_.end()) return it->second;
        ini::SectionValues file = ini::readSectionValues(themePath_ + name, "type");
        if (use) use(file);
        Summary summary;
        if (auto type = typeOf(file, "plugin"); type) summary.pluginType = std::string(*type);
        for (size_t i = 0; i < file.sections.size(); ++i)
            if (file.values[i].value_or("0") == "27") summary.analogClocks.emplace_back(file.sections[i]);
        return files_.emplace(key, std::move(summary)).first->second;
    }

private:
    std::string themePath_;
    std::map<std::string, Summary> files_;
};

}  // namespace

void addFileNodes(ObjectTree& tree, const std::string& themePath, const std::string& fileName,
                  const std::string& currentFile, int& objectSelector, int& selectAfterBuild) {
    addNodesOfFile(tree, ini::readSectionValues(themePath + fileName, "type"), fileName, currentFile, objectSelector,
                   selectAfterBuild);
}

ObjectTree buildObjectTree(const std::string& themePath, const std::string& currentFile, int& objectSelector) {
    ObjectTree tree;
    int selectAfterBuild = 0;
    BuildFiles files(themePath);
    const std::vector<std::string> folder = listFiles(themePath);
    // desktopN.ini and formN.ini; a file whose middle part is not a number
    // (a copy named with a suffix, say) is no desktop or form and is skipped.
    auto numbered = [&](std::string_view prefix, std::string_view suffix) {
        std::vector<std::string> names;
        for (const std::string& name : folder) {
            if (name.size() <= prefix.size() + suffix.size() || !startsWithIgnoringCase(name, prefix) ||
                !endsWithIgnoringCase(name, suffix))
                continue;
            std::string_view middle(name.data() + prefix.size(), name.size() - prefix.size() - suffix.size());
            if (parseFieldInteger(middle) && middle.find_first_of(" \t+") == std::string_view::npos) names.push_back(name);
        }
        return names;
    };
    auto find = [&](std::string_view wanted) -> std::optional<std::string> {
        std::optional<std::string> found;
        for (const std::string& name : folder)
            if (name == wanted) return name;
            else if (!found && equalsIgnoringCase(name, wanted)) found = name;
        return found;
    };

    std::vector<std::string> objectFiles = numbered("desktop", ".ini");
    for (std::string& name : numbered("form", ".ini")) objectFiles.push_back(std::move(name));
    if (auto browser = find("themebrowser.ini")) objectFiles.push_back(*browser);
    for (const std::string& name : objectFiles)
        files.read(name, [&](const ini::SectionValues& file) {
            // The files of a theme are much alike: room for as many nodes in
            // each as in the first saves growing the list again and again.
            if (tree.nodes.empty()) tree.nodes.reserve(objectFiles.size() * (file.sections.size() + 1) + 64);
            addNodesOfFile(tree, file, name, currentFile, objectSelector, selectAfterBuild);
        });

    // Menu files, scripts and plug-ins, in folder order.
    for (const std::string& name : folder) {
        std::string lower = toLowerAscii(name);
        if (lower.find(".mnu") != std::string::npos && lower != "mainmenu.mnu")
            tree.nodes.push_back({0, image::MenuFile, name});
        if (lower.find(".vscr") != std::string::npos) tree.nodes.push_back({0, image::Script, name});
        if (lower.find(".ini") != std::string::npos) {
            if (files.read(name).pluginType.value_or("1234") == "25")
                tree.nodes.push_back({0, image::Plugin, withoutLastChars(name, 4)});
        }
    }

    if (auto timers = find("timers.ini"))
        for (std::string_view section : ini::readSectionValues(themePath + *timers, "type").sections)
            tree.nodes.push_back({0, image::Timer, std::string(section)});
    if (auto desktop0 = find("desktop0.ini"))
        for (const std::string& clock : files.read(*desktop0).analogClocks)
            tree.nodes.push_back({0, image::AnalogClock, clock});

    if (selectAfterBuild >= 0 && selectAfterBuild < int(tree.nodes.size())) tree.selected = selectAfterBuild;
    return tree;
}

ThemeWideTree buildThemeWideTree(const ThemeWideTexts& texts) {
    static constexpr int kImages[9] = {image::Program, image::Panel,  image::Tray,
                                       image::Taskbar, image::Clock,  image::MainMenu,
                                       image::Sounds,  image::Button, image::AboutTheme};
    ThemeWideTree tree;
    for (int i = 0; i < 9; ++i) tree.nodes.push_back({0, kImages[i], texts[size_t(i)]});
    return tree;
}

ThemeWideTexts themeWideTexts(const std::function<std::string(int)>& objectName) {
    static constexpr int kObjectNames[9] = {14, 15, 12, 11, 13, 23, 22, 26, 27};
    ThemeWideTexts texts;
    for (size_t i = 0; i < 9; ++i) texts[i] = objectName(kObjectNames[i]);
    return texts;
}

ReloadTarget reloadTargetForPage(const std::string& page, const std::string& currentElement, int startMode,
                                 const ObjectTree& tree) {
    ReloadTarget target;
    auto is = [&](std::string_view name) { return equalsIgnoringCase(page, name); };
    if (is("syspad")) target.themeWideIndex = 1;
    else if (is("menu")) target.themeWideIndex = 5;
    else if (is("taskbar") && currentElement == "taskbar") target.themeWideIndex = 3;
    else if (is("taskbar") && currentElement == "systray") target.themeWideIndex = 2;
    else if (is("clock")) target.themeWideIndex = 4;
    else if (is("sound")) target.themeWideIndex = 6;
    else if (is("program")) target.themeWideIndex = 0;
    else if (is("abouttheme")) target.themeWideIndex = 8;
    else if (is("hotkeys")) target.themeWideIndex = 7;
    else if (is("script")) target.themeWideIndex = 1;  // the panel loader runs: no script node is restored
    else if (is("aclock")) {
        int number = 1000;
        for (size_t i = 0; i < tree.nodes.size(); ++i) {
            if (tree.nodes[i].image != image::AnalogClock) continue;
            if (number == startMode) target.objectIndex = int(i);
            ++number;
        }
    } else {
        target.loadObject = true;
    }
    return target;
}

Trees buildTrees(const TreeBuildRequest& request, int& objectSelector) {
    Trees trees;
    trees.themeWide = buildThemeWideTree(request.themeWideTexts);
    trees.objects = buildObjectTree(request.themePath, request.currentFile, objectSelector);
    trees.reload = reloadTargetForPage(request.activePage, request.currentElement, request.startMode, trees.objects);
    if (trees.reload.objectIndex >= 0) trees.objects.selected = trees.reload.objectIndex;
    trees.themeWide.selected = trees.reload.themeWideIndex;
    return trees;
}

}  // namespace kae::theme
