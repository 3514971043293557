#pragma once
// The picture-file chooser of the Picture, Form and Shape pages: the chosen
// file becomes the name the theme stores, copied into the theme folder when
// the user wants it there.

#include <QString>
#include <optional>

#include "app/property_page.h"

class QWidget;

namespace kae::app {

// The Form and Shape pages also take shape skins (.vshape).
enum class PictureChooserFor { Picture, Form, Shape };

// Opens the chooser in the folder of `currentName` when that file exists,
// else in the theme folder. A file outside the theme folder is copied into
// it when the user says yes to language message 8 (replacing a file of that
// name) and is then named by its bare file name, else by its full path; a
// file in the theme folder is named by its bare file name. nullopt when the
// chooser was cancelled or the copy failed (its message shown).
std::optional<QString> choosePictureFile(const PageServices& services, QWidget* parent, PictureChooserFor page,
                                         const QString& currentName);

}  // namespace kae::app
