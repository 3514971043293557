#pragma once

#include <vector>

namespace kae::app {

class MainWindow;
class PropertyPage;
struct PageServices;

// Makes every property page the editor has, each with its own copy of the
// services: the one place that knows the page classes.
std::vector<PropertyPage*> makePages(const PageServices& services);

// Puts the pages makePages makes into the window's notebook (defined with
// the window, app/main_window_pages.cpp).
void registerPages(MainWindow& window);

}  // namespace kae::app
