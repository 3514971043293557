#pragma once
// The sub-editors the window opens for a page (app/main_window_pages.cpp).

#include <QString>
#include <functional>
#include <string>

namespace kae::app {

class MainWindow;

// "Edit..." of the Form and List pages (`originPage`, whose section is on
// the page): applies the page if it is dirty, then shows the Button page as
// the default-button editor of that section. Its back button applies the
// Button page if it is dirty and shows the origin page again, loaded by
// `reloadOrigin`. False, with the message shown, when an apply failed.
bool editDefaultButton(MainWindow& window, const QString& originPage, std::function<void()> reloadOrigin);

// "Edit ..." of the List page and the shell's request for one list row: the
// menu page as the editor of the list's file, row `row` selected.
bool editListFile(MainWindow& window, const std::string& listField, std::function<void()> reloadOrigin, int row);

}  // namespace kae::app
