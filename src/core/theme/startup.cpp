/*
 * Settles what the editor opens first: it fills the shared EditorState and returns a StartPlan
 * with the layout choices. Both planning functions store the desktop number, selector and start
 * mode, then hand over to one helper that reads them back from the state. buildTreesForState works
 * from the state they leave, so it comes after a plan that has a theme.
 */
#include "core/theme/startup.h"

#include "core/files/theme_folder.h"

namespace kae::theme {

namespace {
StartPlan planFor(EditorState& state, const std::string& workingDir, const std::string& folder, bool shellSpaces) {
    std::string path = folder;
    if (!shellSpaces) {
        // A real path: keep its '#' characters; normaliseFolderPath turns them
        // into spaces, so protect them first.
        path.clear();
        // The byte 1 stands in for '#' only across the call: "/t/a#b" goes in with that byte
        // between a and b, and gets its '#' back below.
        for (char c : folder) path += c == '#' ? '\x01' : c;
    }
    state.themePath = normaliseFolderPath(path, workingDir);
    for (char& c : state.themePath)
        if (c == '\x01') c = '#';
    // Reads desktopNumber, so callers must set it before they come here.
    state.currentFile = currentFileForDesktop(state.desktopNumber);
    state.themeIconLibrary = state.themePath + "icons32.icl";

    StartPlan plan;
    StartModeAction action = startModeAction(state.startMode);
    bool hasDesktop0 = resolveFile(state.themePath, "desktop0.ini").has_value();
    // On this way out the theme path and current file are already in the state, but selector and
    // element stay as they were and the plan keeps page "none".
    if (!hasDesktop0 || !action.known) {
        // Modes outside the table and folders without desktop0.ini start as mode 0.
        plan.readWindowSettings = true;
        return plan;
    }
    if (action.clearSelector) state.objectSelector = 0;
    if (!action.page.empty()) plan.page = action.page;
    if (!action.element.empty()) state.currentElement = action.element;
    plan.compact = action.compact;
    plan.hideTreeSizeButton = action.compact;
    plan.hideTrees = action.hideTrees;
    plan.createKind = action.createKind;
    // The saved layout counts only when the start mode imposes none of its own; a createKind of 0
    // or more also rules it out.
    plan.readWindowSettings = !action.compact && !action.analogClock && action.createKind < 0;
    return plan;
}
}  // namespace

StartPlan planStart(const CommandLine& commandLine, const std::string& defaultPath, const std::string& workingDir,
                    EditorState& state) {
    if (!commandLine.themeArgument.empty()) {
        state.desktopNumber = commandLine.desktopNumber;
        state.objectSelector = commandLine.objectSelector;
        state.startMode = commandLine.startMode;
        return planFor(state, workingDir, commandLine.themeArgument, true);
    }
    state.desktopNumber = state.objectSelector = state.startMode = 0;
    if (defaultPath.empty()) {
        StartPlan plan;
        // themePath is not touched here; a folder picked in the dialog comes in through
        // planStartFromChosenFolder.
        plan.askForTheme = true;
        return plan;
    }
    return planFor(state, workingDir, defaultPath, true);
}

StartPlan planStartFromChosenFolder(const std::string& folder, const std::string& workingDir, EditorState& state) {
    state.desktopNumber = state.objectSelector = state.startMode = 0;
    return planFor(state, workingDir, folder, false);
}

Trees buildTreesForState(EditorState& state, const std::string& activePage, const ThemeWideTexts& texts) {
    TreeBuildRequest request;
    request.themePath = state.themePath;
    request.currentFile = state.currentFile;
    request.activePage = activePage;
    request.currentElement = state.currentElement;
    request.startMode = state.startMode;
    request.themeWideTexts = texts;
    Trees trees = buildTrees(request, state.objectSelector);
    state.selectAfterBuild = trees.themeWide.selected;
    return trees;
}

}  // namespace kae::theme
