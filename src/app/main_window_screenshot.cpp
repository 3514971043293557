// The about page's screenshot: the shell takes it while the editor waits,
// with the editor's window moved out of the picture.

#include "app/main_window.h"
#include "app/property_page.h"
#include "app/shell_link.h"
#include "core/theme/catalogue.h"
#include "core/theme/edit_cycle.h"

namespace kae::app {

ShellReply MainWindow::takeScreenshot(int timeoutMs) {
    if (!applyIfDirty()) return ShellReply::NotApplied;
    if (!shell_->shellRunning()) return ShellReply::NotRunning;
    const QPoint home = pos();
    // Above the top of the screen by its whole height and a margin more.
    move(home.x(), -frameGeometry().height() - 30);
    const bool answered = shell_->sendNotification(theme::notify::Screenshot, timeoutMs);
    // The page again as the files now hold it, with the new theme.bmp.
    if (answered)
        for (size_t i = 0; i < trees_.themeWide.nodes.size(); ++i)
            if (trees_.themeWide.nodes[i].image == theme::image::AboutTheme) loadThemeWideNode(int(i));
    move(home);
    return answered ? ShellReply::Answered : ShellReply::NoAnswer;
}

}  // namespace kae::app
