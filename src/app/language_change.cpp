#include "app/language_change.h"

#include <optional>

#include "core/error.h"
#include "core/i18n/language.h"
#include "core/files/atomic_file.h"
#include "core/files/change_journal.h"
#include "core/ini/registry.h"
#include "core/theme/edit_cycle.h"
#include "core/theme/program_folder.h"
#include "core/theme/program_settings.h"

namespace kae::app {

namespace {

// The name becomes part of two file names, so it must be one plain name.
void checkLanguageName(const std::string& name) {
    bool plain = !name.empty() && name != "." && name != "..";
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) plain = false;
    if (!plain) throw UserError("\"" + name + "\" is not the name of a language file.");
}

// Copies the language's main menu beside the editor, into the overlay; returns
// the path written, or empty when there is nothing to copy.
std::string copyLanguageMenu(const EditorState& state, const std::string& name) {
    const theme::ProgramFolders folders = theme::editorFolders(state);
    const std::string menuName = name + ".mnu";
    if (theme::findProgramFile(folders, menuName)) return {};
    std::optional<std::string> source = theme::findProgramFile(folders, "languages/" + menuName);
    if (!source) return {};
    if (folders.overlay.empty())
        throw UserError("The main menu of the language \"" + name +
                        "\" cannot be copied: no folder for the editor's own files is known.");
    std::optional<std::string> bytes = ini::readFileIfExists(*source);
    if (!bytes) return {};  // gone since it was found
    const std::string target = theme::writableProgramFile(folders, menuName);
    ini::replaceFileAtomically(target, *bytes);
    return target;
}

}  // namespace

LanguageChange changeLanguage(EditorState& state, const QString& name) {
    const std::string chosen = name.toStdString();
    checkLanguageName(chosen);
    ini::JournalStepScope step("choice of the language " + chosen);
    // The shell rereads everything after a language change (reload level 2), and so after its undo.
    ini::changeJournal().markNotification(theme::notify::FullReload);

    LanguageChange change;
    change.language = chosen;
    change.mainMenuFile = i18n::mainMenuFileFor(chosen);
    // The menu first: when it cannot be copied the registry still names the
    // language that works.
    change.copiedMenu = copyLanguageMenu(state, chosen);

    // A language without a main menu of its own leaves the menu chosen as it
    // was: naming a file that is not there would leave the shell without one.
    if (!theme::findProgramFile(theme::editorFolders(state), change.mainMenuFile)) change.mainMenuFile.clear();

    ini::Registry registry(ini::defaultRegistryPath());
    theme::writeSetting(registry, theme::setting::Language, change.language);
    if (!change.mainMenuFile.empty()) theme::writeSetting(registry, theme::setting::MainMenu, change.mainMenuFile);
    registry.flush();

    state.language = i18n::languageName(chosen);
    return change;
}

}  // namespace kae::app
