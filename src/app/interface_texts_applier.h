#pragma once
// Applies the interface language to the editor's windows: the language named
// in the registry, the writing system of the interface fonts, and every text
// of the table in interface_texts_table.h, read from the language file with
// its built-in English default.

#include <QFontDatabase>
#include <QList>

#include "app/interface_texts_table.h"
#include "core/text/charset.h"
#include "core/i18n/language.h"
#include "core/theme/editor_state.h"

class QWidget;

namespace kae::app {

// Reads the registry value "language" into `state.language` (absent and
// "English (default)" both mean "English"), gives the fonts of `windows` a
// family that can show the language's writing system, and sets every text of
// the table on the windows (found by their object names, see
// interface_texts_table.h). The main window tells its layout by the property
// "compactLayout". Throws UserError when the registry or the language file
// cannot be read.
void applyInterfaceTexts(EditorState& state, const QList<QWidget*>& windows);

// The code page in which the language file and the theme's texts are read
// and written, for the language of `state`.
int interfaceCodePage(const EditorState& state);

// The writing system the interface fonts must cover for a character set.
QFontDatabase::WritingSystem writingSystemOf(i18n::Charset charset);

// Where the language file of `state` is read from: the user's overlay of the
// editor's folder when it holds the file, else the installed folder.
i18n::LanguageSource interfaceLanguageSource(const EditorState& state);

// Rebuilds one list of the table (a QComboBox of `window` named by the list)
// in design order. Keeps the chosen item and sends no change signals, so that
// pages which act on a choice are not triggered.
void fillComposedList(QWidget* window, const texts::ComposedList& list, const i18n::LanguageTexts& language);

}  // namespace kae::app
