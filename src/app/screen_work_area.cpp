/*
 * Copies the primary screen's bounds into the editor state.
 */
#include "app/screen_work_area.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace kae::app {

namespace {
// Adds up the far edges because QRect::right() is one less: x 0 and width 1920 give 1920, not
// 1919.
Rect rectOf(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
}  // namespace

void readScreenWorkArea(EditorState& state) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    state.screen = rectOf(screen->geometry());
    state.workArea = rectOf(screen->availableGeometry());
}

}  // namespace kae::app
