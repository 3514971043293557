#pragma once

namespace kae::app {

class MainWindow;

// Creates every property page the editor has and puts it into the notebook.
void registerPages(MainWindow& window);

}  // namespace kae::app
