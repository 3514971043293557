#pragma once
// The text-file chooser of the Text block page ("..." b_text_b) and the Html
// page ("..." SpeedButton4): any file, named as the theme stores it.

#include <QString>
#include <optional>

#include "app/property_page.h"

class QWidget;

namespace kae::app {

// The text block may take a copy of the file into the theme; the Html page
// names files where they are.
enum class TextFileChooserFor { TextBlock, Html };

struct ChosenTextFile {
    QString storedName;  // what the file field shows and the theme stores
    QString path;        // where the file was chosen, to read it from
};

// Opens the chooser in the folder of `currentName` when that file exists,
// else in the theme folder. A file in the theme folder is named by its bare
// file name. For the text block a file elsewhere is copied into the theme
// folder (replacing a file of that name) when the user says yes to language
// message 8 and is then named by its bare name, else by its full path; the
// Html page names it by its full path without asking. nullopt when the
// chooser was cancelled or the copy failed (its message shown).
std::optional<ChosenTextFile> chooseTextFile(const PageServices& services, QWidget* parent, TextFileChooserFor page,
                                             const QString& currentName);

}  // namespace kae::app
