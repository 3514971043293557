/*
 * Shows an HTML manual in a text browser beside a tree of its headings, with a search field and
 * history buttons. The heading ids tie the parts together: loading a manual scans them out of the
 * HTML into the tree and a flat list, and going to a section means setting the browser's source to
 * the manual's URL with the id as fragment. The browser reports each change of source, and the
 * tree's mark follows that report, so links, Back and Forward need no code of their own. A manual
 * has to be set before a section is asked for, because the section's URL is built from the stored
 * path.
 */
#include "app/windows/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kae::app {

namespace {

// Each item of the contents keeps its heading's id under this role; a click reads it to go there,
// and markInContents() compares it to find the item.
constexpr int kSectionRole = Qt::UserRole + 1;
const QString kOverviewOfPages = QStringLiteral("pages");

// A heading's text without its tags and entities.
QString plainText(const QString& html) {
    // A text document does the HTML parsing, so "<b>Cut &amp;\n paste</b>" comes out as "Cut &
    // paste": tags dropped, entities resolved, and line breaks and runs of spaces folded into one
    // space.
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

}  // namespace

// Looks the page name up without regard to case, so "runbox" and "Runbox" both give "inputbox". A
// page that is not in the table gives the overview section. The result is not checked against the
// loaded manual; showSection() does that.
QString manualSectionFor(const QString& page, const std::string& element) {
    static const std::pair<const char*, const char*> kSections[] = {
        {"Form", "form"},         {"Button", "button"},     {"Picture", "picture"},   {"Shape", "shape"},
        {"Text", "text"},         {"calendar", "calendar"}, {"Html", "html"},         {"Runbox", "inputbox"},
        {"List", "list"},         {"themelist", "themelist"}, {"Timer", "timer"},     {"aclock", "aclock"},
        {"taskbar", "taskbar"},   {"clock", "clock"},       {"syspad", "panel"},      {"abouttheme", "about"},
        {"program", "program"},   {"sound", "sound"},       {"hotkeys", "hotkeys"},   {"script", "script"},
        {"plugin", "plugin"},     {"none", "window"},
    };
    // The menu page is handled before the table because its section also depends on the element.
    // That comparison is exact: "mainmenu" has its own section, and any other element gives
    // "menu".
    if (page.compare("menu", Qt::CaseInsensitive) == 0) return element == "mainmenu" ? "mainmenu" : "menu";
    for (auto [name, section] : kSections)
        if (page.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return section;
    return kOverviewOfPages;
}

// Builds the widgets and connects them; the manual itself comes later through setManual(), so the
// contents and the browser start empty.
HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("f_help");
    setWindowTitle("KAE Help");
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    // Buttons made here start disabled, as there is no history yet. The browser's
    // backwardAvailable and forwardAvailable signals, connected below, switch them on and off.
    auto makeButton = [&](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setEnabled(false);
        bar->addWidget(b);
        return b;
    };
    back_ = makeButton("b_helpback", QStringLiteral("◀ Back"), "Back (Alt+Left)");
    forward_ = makeButton("b_helpforward", QStringLiteral("Forward ▶"), "Forward (Alt+Right)");
    bar->addSpacing(12);
    auto* searchLabel = new QLabel("&Search:", this);
    search_ = new QLineEdit(this);
    search_->setObjectName("e_helpsearch");
    search_->setPlaceholderText("a word of the manual, Enter for the next place");
    search_->setClearButtonEnabled(true);
    searchLabel->setBuddy(search_);
    bar->addWidget(searchLabel);
    bar->addWidget(search_, 1);
    // Not made with makeButton, which would leave it disabled with no signal here to enable it.
    auto* next = new QToolButton(this);
    next->setObjectName("b_helpfind");
    next->setText("Find next");
    next->setToolTip("Find the next place (F3; Shift+F3 the one before)");
    next->setAccessibleName("Find next");
    bar->addWidget(next);
    found_ = new QLabel(this);
    found_->setObjectName("l_helpfound");
    found_->setMinimumWidth(90);
    bar->addWidget(found_);
    layout->addLayout(bar);

    auto* splitter = new QSplitter(this);
    contents_ = new QTreeWidget(splitter);
    contents_->setObjectName("tv_helpcontents");
    contents_->setAccessibleName("Contents");
    contents_->setHeaderHidden(true);
    contents_->setIndentation(14);
    browser_ = new QTextBrowser(splitter);
    browser_->setObjectName("tb_manual");
    browser_->setAccessibleName("Manual");
    browser_->setOpenExternalLinks(true);  // web pages and e-mail addresses: the desktop's handlers
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    // Extra width goes to the manual (index 1) when the window grows; the contents keep theirs.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    layout->addWidget(splitter, 1);
    setTabOrder(search_, next);
    setTabOrder(next, contents_);
    setTabOrder(contents_, browser_);
    browser_->setFocus();  // the keys scroll the manual at once; Ctrl+F goes to the search

    // The history belongs to the browser. The buttons and the Alt+arrow shortcuts just call its
    // slots, and its signals keep the buttons' state in step.
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    // Fires for links, Back and Forward as well as for showSection(). A URL without a fragment
    // matches no item, so the mark in the contents then stays where it was.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { markInContents(url.fragment()); });
    auto go = [this](QTreeWidgetItem* item) {
        if (item) showSection(item->data(0, kSectionRole).toString());
    };
    // A click goes to the section, and activation adds the keyboard way, such as Enter on the
    // current item.
    connect(contents_, &QTreeWidget::itemClicked, this, go);
    connect(contents_, &QTreeWidget::itemActivated, this, go);
    connect(search_, &QLineEdit::returnPressed, this, [this] { findNext(); });
    // A "Not found" speaks of the old text, so it goes as soon as the text changes.
    connect(search_, &QLineEdit::textChanged, this, [this] { found_->clear(); });
    // The lambda keeps the signal's `checked` argument from arriving as `backwards`.
    connect(next, &QToolButton::clicked, this, [this] { findNext(); });
    // The QShortcut is a child of the window, so it lives as long as the window and works wherever
    // the focus is within it.
    auto shortcut = [this](QKeySequence keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_F3), [this] { findNext(); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findNext(true); });
    shortcut(QKeySequence::Find, [this] { search_->setFocus(); search_->selectAll(); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { browser_->backward(); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { browser_->forward(); });
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
}

// Given the path already held, it returns at once and keeps the reader's place and history.
// Otherwise the contents are rebuilt from the file's text and the browser loads the same file by
// itself. A file that cannot be opened counts as empty text, which leaves no contents and no
// section ids.
void HelpWindow::setManual(const QString& path) {
    if (path == manual_) return;
    manual_ = path;
    QFile file(path);
    QString html = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    fillContents(html);
    browser_->setSource(QUrl::fromLocalFile(path));
    // Back must not lead into the manual shown before this one.
    browser_->clearHistory();
    justLoaded_ = true;
}

// Scans the HTML with patterns rather than a parser. The closing tag must have the same level as
// the opening one, and the heading's text ends at the first such tag. Ids are recognised in double
// quotes only.
void HelpWindow::fillContents(const QString& html) {
    contents_->clear();
    sections_.clear();
    // Every heading with an id (on the heading or on an anchor in it): the
    // second level under the first, the third under the second.
    static const QRegularExpression heading(QStringLiteral("<h([1-3])([^>]*)>(.*?)</h\\1>"),
                                            QRegularExpression::DotMatchesEverythingOption |
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ownId(QStringLiteral("\\bid\\s*=\\s*\"([^\"]+)\""));
    static const QRegularExpression anchorId(QStringLiteral("<a\\s[^>]*\\b(?:id|name)\\s*=\\s*\"([^\"]+)\""));
    // levels[n] is the latest item of heading level n that can still take children; index 0 is
    // unused. After h1 A, h2 B, h3 C, a further h2 D goes under A and clears levels[3], so the
    // next h3 goes under D.
    QTreeWidgetItem* levels[4] = {};
    for (QRegularExpressionMatchIterator it = heading.globalMatch(html); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        // The heading's own id is preferred; the id or name of an anchor inside it is the
        // fallback.
        QString id = ownId.match(m.captured(2)).captured(1);
        if (id.isEmpty()) id = anchorId.match(m.captured(3)).captured(1);
        // A heading without an id could not be gone to, so it is left out of both the tree and the
        // list.
        if (id.isEmpty()) continue;
        const int level = m.captured(1).toInt();
        // Made without a parent; addChild() or addTopLevelItem() below hands it over to the tree,
        // which deletes it on clear().
        auto* item = new QTreeWidgetItem({plainText(m.captured(3))});
        item->setToolTip(0, item->text(0));
        item->setData(0, kSectionRole, id);
        QTreeWidgetItem* parent = nullptr;
        // Takes the nearest level above that has an item. An h3 straight after an h1 finds
        // levels[2] null and goes under the h1; with nothing above, the heading becomes a
        // top-level item.
        for (int up = level - 1; up >= 1 && !parent; --up) parent = levels[up];
        if (parent) parent->addChild(item);
        else contents_->addTopLevelItem(item);
        levels[level] = item;
        // Deeper items belong to the previous branch and must not take children from this one.
        for (int below = level + 1; below <= 3; ++below) levels[below] = nullptr;
        sections_ << id;
    }
    contents_->expandAll();
}

// An id the manual lacks is replaced by the overview section before the URL is built, so callers
// may pass the result of manualSectionFor() unchecked.
void HelpWindow::showSection(const QString& id) {
    const QString section = sections_.contains(id) ? id : kOverviewOfPages;
    QUrl url = QUrl::fromLocalFile(manual_);
    url.setFragment(section);
    // Setting the whole URL, rather than scrolling to the anchor, makes the step part of the
    // browser's history.
    browser_->setSource(url);
    // Back leads to the sections gone to, not to the manual's top as it was loaded.
    if (justLoaded_) browser_->clearHistory();
    justLoaded_ = false;
    // Marked directly as well, so the contents are right whether or not the browser reports a
    // change of source.
    markInContents(section);
}

// Empty while the manual stands as loaded, since its URL has no fragment until a section is gone
// to.
QString HelpWindow::shownSection() const { return browser_->source().fragment(); }

// Selects the first item with the id; without a match the mark stays. Setting the current item
// emits neither itemClicked nor itemActivated, so this does not lead back into showSection().
void HelpWindow::markInContents(const QString& id) {
    for (QTreeWidgetItemIterator it(contents_); *it; ++it)
        if ((*it)->data(0, kSectionRole).toString() == id) {
            contents_->setCurrentItem(*it);
            contents_->scrollToItem(*it);
            return;
        }
}

// The browser's text cursor is the search position: a match is selected and moves it, so repeated
// calls step from place to place.
bool HelpWindow::findNext(bool backwards) {
    const QString text = search_->text();
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = browser_->find(text, flags);
    if (!found) {
        // Over the end: on from the other end of the manual.
        QTextCursor cursor = browser_->textCursor();
        // From the last match going forward, the first search fails, the cursor jumps to the start
        // and the second search finds the first match. A text that occurs once is thus found
        // again. If the second search fails too, the manual does not hold the text.
        cursor.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
        browser_->setTextCursor(cursor);
        found = browser_->find(text, flags);
    }
    found_->setText(found ? QString() : QStringLiteral("Not found"));
    return found;
}

}  // namespace kae::app
