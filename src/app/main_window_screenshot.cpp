// The about page's screenshot: the shell takes it while the editor waits,
// with the editor's window moved out of the picture.

#include "app/main_window.h"
#include "app/property_page.h"
#include "app/shell_link.h"
#include "core/theme/edit_cycle.h"

namespace kae::app {

ShellReply MainWindow::takeScreenshot(int timeoutMs) {
    if (!applyIfDirty()) return ShellReply::NotApplied;
    if (!shell_->shellRunning()) return ShellReply::NotRunning;
    const QPoint home = pos();
    // Above the top of the screen by its whole height and a margin more.
    move(home.x(), -frameGeometry().height() - 30);
    const bool answered = shell_->sendNotification(theme::notify::Screenshot, timeoutMs);
    move(home);
    return answered ? ShellReply::Answered : ShellReply::NoAnswer;
}

}  // namespace kae::app
