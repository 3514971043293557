#pragma once
// The app's side of the interface language: texts as QStrings for the
// widgets, read at each call as the editor always does.

#include <QString>
#include <QStringList>

#include "core/theme/editor_state.h"

namespace kae::app {

// A text of the language file with its built-in default.
QString languageText(const EditorState& state, const char* section, const char* key, const char* fallback);
// Object name n of the language ("not found" when missing).
QString objectNameText(const EditorState& state, int n);
// The caption of a node's kind in the page header.
QString nodeCaption(const EditorState& state, int image);
// The plug-ins of the editor's folder, for the New menus.
QStringList pluginNames(const EditorState& state);

}  // namespace kae::app
