#pragma once
// The "Check theme" window: the problems of the theme in a list, found on a
// background thread so that editing goes on meanwhile, and shown as they are
// found. Choosing a problem asks the main window to show its node; the
// selected problems copy as text (Ctrl+C or the list's context menu).

#include <QElapsedTimer>
#include <QFuture>
#include <QList>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "core/theme/finding_store.h"
#include "core/theme/icon_reference.h"
#include "core/theme/theme_check.h"

class QLabel;
class QPushButton;
class QTableView;

namespace kae::app {

class FindingModel;

class CheckWindow : public QWidget {
    Q_OBJECT
public:
    // `folders` gives the theme and icon folders as they are now (the theme
    // may change while the window is open); `showNode` is called with the
    // finding the user chooses; `findReferences` with the finding whose
    // file the user asks the references of (its context menu's "Find references").
    CheckWindow(QWidget* owner, std::function<theme::IconSearchFolders()> folders,
                std::function<void(const theme::Finding&)> showNode,
                std::function<void(const theme::Finding&)> findReferences = {});
    // A check under way is stopped and waited for.
    ~CheckWindow() override;

    // Starts a check of the theme; a check still running is stopped and
    // left to end unheard. The list fills as the findings come.
    void check();
    bool isChecking() const { return checking_; }
    const theme::FindingStore& findings() const;
    // Chooses the finding in row `row` as a click on it does.
    void choose(int row);
    // The selected findings, a line each as `kae-theme check` prints them.
    QString selectedText() const;
    // Puts selectedText() on the clipboard.
    void copySelected();
    // Asks for the references of the file the current row's key names.
    void findReferencesOfCurrent();

signals:
    // The list shows every finding of the last check.
    void checked();

private:
    void receive(unsigned generation, std::vector<theme::Finding> batch, bool last);
    void stopChecking();
    void showCount();

    std::function<theme::IconSearchFolders()> folders_;
    std::function<void(const theme::Finding&)> showNode_;
    std::function<void(const theme::Finding&)> findReferences_;
    FindingModel* model_ = nullptr;
    QFuture<void> running_;
    QList<QFuture<void>> ending_;              // stopped checks not yet ended
    std::shared_ptr<std::atomic<bool>> stop_;  // of the check under way
    unsigned generation_ = 0;                  // of the check whose findings are shown
    bool checking_ = false;
    bool columnsFitted_ = false;               // to the first findings shown
    QElapsedTimer sinceCounted_;               // since the count was last shown
    QLabel* state_ = nullptr;
    QTableView* list_ = nullptr;
    QPushButton* again_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace kae::app
