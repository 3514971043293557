#pragma once
// Mnemonics (Alt+letter) on the captions of a window: each page of the
// notebook, and the window's own buttons, is a scope whose captions get
// letters that differ from one another. A label's letter focuses its field.

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace kae::app {

// For each caption, the position of the letter to underline, or -1: the
// first free letter that starts a word, else the first free letter or digit.
// Letters are compared without regard to case; a caption that has a
// mnemonic already keeps it and takes its letter.
std::vector<int> chooseMnemonics(const QStringList& captions);

// Puts mnemonics on the labels with a buddy and the buttons, check boxes and
// radio buttons with a caption under `scope`, leaving out those under any of
// `exclude` (the pages, which are scopes of their own).
void assignMnemonics(QWidget& scope, const std::vector<QWidget*>& exclude = {});

}  // namespace kae::app
