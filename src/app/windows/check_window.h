#pragma once
// The "Check theme" window: the problems of the theme in a list, found on a
// background thread so that editing goes on meanwhile. Choosing a problem
// asks the main window to show its node.

#include <QFutureWatcher>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/theme/icon_reference.h"
#include "core/theme/theme_check.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kae::app {

class CheckWindow : public QWidget {
    Q_OBJECT
public:
    // `folders` gives the theme and icon folders as they are now (the theme
    // may change while the window is open); `showNode` is called with the
    // finding the user chooses.
    CheckWindow(QWidget* owner, std::function<theme::IconSearchFolders()> folders,
                std::function<void(const theme::Finding&)> showNode);
    ~CheckWindow() override;

    // Starts a check of the theme (a check still running is left to end
    // unheard). The list shows the findings when it is done.
    void check();
    bool isChecking() const;
    const std::vector<theme::Finding>& findings() const { return findings_; }
    // Chooses the finding in row `row` as a click on it does.
    void choose(int row);

signals:
    // The list shows the findings of the last check.
    void checked();

private:
    void showFindings();

    std::function<theme::IconSearchFolders()> folders_;
    std::function<void(const theme::Finding&)> showNode_;
    std::vector<theme::Finding> findings_;
    QFutureWatcher<std::vector<theme::Finding>>* watcher_ = nullptr;
    QLabel* state_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* again_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace kae::app
