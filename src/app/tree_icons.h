#pragma once
// One icon per tree image: the desktop's icon theme where it has a fitting
// icon, else a small glyph of our own.

#include <QIcon>

namespace kae::app {
QIcon treeIcon(int image);
}
