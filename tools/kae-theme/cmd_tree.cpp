// kae-theme tree [--json]: the two trees exactly as the editor builds them at start.

#include <cstdio>
#include <filesystem>

#include "arguments.h"
#include "commands.h"
#include "output.h"
#include "core/error.h"
#include "core/i18n/language.h"
#include "core/theme/command_line.h"
#include "core/theme/object_tree.h"
#include "core/theme/program_folder.h"
#include "core/theme/startup.h"

namespace kae::tool {

namespace {
// The mark goes on the node whose index equals selected; a value that is no index of the list,
// such as -1, marks none.
void printNodes(const std::vector<theme::TreeNode>& nodes, int selected) {
    for (size_t i = 0; i < nodes.size(); ++i)
        std::printf("%d %d %s%s\n", nodes[i].depth, nodes[i].image, nodes[i].text.c_str(),
                    int(i) == selected ? " *" : "");
}

std::string jsonNodes(const std::vector<theme::TreeNode>& nodes, int selected) {
    // The separator goes in front of each object, so no comma follows the last one. An empty list
    // gives "[]"; otherwise the closing bracket is indented by two blanks to line up inside the
    // object that runTree prints.
    std::string out = "[";
    for (size_t i = 0; i < nodes.size(); ++i)
        out += std::string(i ? ",\n    " : "\n    ") + "{\"depth\": " + std::to_string(nodes[i].depth) +
               ", \"image\": " + std::to_string(nodes[i].image) + ", \"text\": " + jsonString(nodes[i].text) +
               ", \"selected\": " + (int(i) == selected ? "true" : "false") + "}";
    return out + (nodes.empty() ? "]" : "\n  ]");
}
}  // namespace

int runTree(const Args& given) {
    const ParsedArgs parsed(given, {{"--json", false}});
    const Args& args = parsed.operands();
    const bool json = parsed.has("--json");
    if (args.size() != 1 && args.size() != 4) throw UsageError("");
    // A theme alone is read as if 0 0 0 followed it, so "tree T" and "tree T 0 0 0" give the same
    // trees. Two or three operands are refused above: the last three come together or not at all.
    std::vector<std::string> line{args[0], "0", "0", "0"};
    if (args.size() == 4) line = args;
    theme::CommandLine commandLine = theme::parseCommandLine(line);

    EditorState state;
    // planStart fills state from the command line, so themePath can be tested only after this
    // call. The page it chooses goes on to buildTreesForState.
    theme::StartPlan plan = theme::planStart(commandLine, "", std::filesystem::current_path().string(), state);
    if (!std::filesystem::is_directory(state.themePath)) throw UserError("No theme folder at " + state.themePath);

    // The link /proc/self/exe resolves to the running binary, so the program folders are looked
    // for from where that lies, whatever the current directory is.
    std::string exeDir = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    theme::ProgramFolders folders = theme::findProgramFolders(exeDir);
    i18n::LanguageSource language{folders.installed, readLanguageSetting()};
    theme::ThemeWideTexts texts = theme::themeWideTexts([&](int n) { return i18n::objectName(language, n); });

    theme::Trees trees = theme::buildTreesForState(state, plan.page, texts);
    if (json) {
        std::printf("{\n  \"object\": %s,\n  \"themeWide\": %s\n}\n",
                    jsonNodes(trees.objects.nodes, trees.objects.selected).c_str(),
                    jsonNodes(trees.themeWide.nodes, trees.themeWide.selected).c_str());
        return 0;
    }
    std::printf("object\n");
    printNodes(trees.objects.nodes, trees.objects.selected);
    std::printf("theme-wide\n");
    printNodes(trees.themeWide.nodes, trees.themeWide.selected);
    return 0;
}

}  // namespace kae::tool
