#pragma once
// The editor's manual in a window of its own: the contents (the manual's
// headings), a search field, Back and Forward, and the manual itself, whose
// links lead from section to section. No web browser is needed; links that
// leave the manual (web pages, e-mail) go to the desktop's handlers.

#include <QStringList>
#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;
class QTreeWidget;

namespace kae::app {

// The section of the manual about a notebook page (its name, and the element
// the page shows: the menu page shows custom menus and the main menu).
QString manualSectionFor(const QString& page, const std::string& element);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);

    // Loads the manual (an HTML file) unless it is already shown.
    void setManual(const QString& path);
    // Shows the section `id`; the manual's overview of the pages when the
    // manual has no section of that name.
    void showSection(const QString& id);
    // The section last gone to (by a link, the contents, Back or Forward).
    QString shownSection() const;
    // The section ids of the manual, in order.
    const QStringList& sections() const { return sections_; }
    // Looks for the search field's text after the cursor (`backwards`: before
    // it), starting over at the other end; false when the manual does not hold it.
    bool findNext(bool backwards = false);

private:
    void fillContents(const QString& html);
    void markInContents(const QString& id);

    QString manual_;
    bool justLoaded_ = false;  // no section gone to since the manual was loaded
    QStringList sections_;
    QTreeWidget* contents_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* found_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
};

}  // namespace kae::app
