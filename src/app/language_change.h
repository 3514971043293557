#pragma once
// Choosing another interface language on the program page.

#include <QString>
#include <string>

#include "core/theme/editor_state.h"

namespace kae::app {

struct LanguageChange {
    std::string language;      // the registry value "language" as written
    std::string mainMenuFile;  // the registry value "mmenu" as written; empty when left as it was
    std::string copiedMenu;    // the language's main menu copied into the overlay, or empty
};

// Writes the registry values "language" := name and "mmenu" := name + ".mnu"
// ("mainmenu.mnu" for "English (default)"), and when the editor's folder has
// no name + ".mnu" yet, copies the language's languages/name.mnu into the
// user's overlay of that folder. A language with no menu in either place
// leaves "mmenu" as it was, so the shell keeps a main menu. Sets
// `state.language`. The caller marks the page dirty, raises reloadLevel to 2,
// applies the interface texts again and rebuilds the theme-wide nodes.
//
// Throws UserError for a name that is empty or names a path, or when the
// menu cannot be copied or the registry cannot be written; nothing is
// written to the registry then.
LanguageChange changeLanguage(EditorState& state, const QString& name);

}  // namespace kae::app
