// F1 opens the editor's manual in its own help window, at the section of the
// page on show; the window's contents, links, search, Back and Forward.

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include "app/windows/check_window.h"
#include "app/windows/help_window.h"
#include "page_fixture.h"

using kae::app::HelpWindow;

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

namespace {

template <class T>
T* part(HelpWindow* help, const char* name) {
    T* found = help->findChild<T*>(name);
    if (!found) qFatal("no control %s", name);
    return found;
}

// The view of the manual starts at the heading of `id` (or shows it, scrolled to the end).
bool viewStartsAt(HelpWindow* help, const QString& id) {
    auto* browser = part<QTextBrowser>(help, "tb_manual");
    QTextDocument* document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().anchorNames().contains(id)) continue;
            const int top = int(document->documentLayout()->blockBoundingRect(block).top());
            const QScrollBar* bar = browser->verticalScrollBar();
            return qAbs(bar->value() - top) <= 2 || (bar->value() == bar->maximum() && top > bar->value());
        }
    return false;
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    // No handler of HTML files is needed or asked for.
    void f1ShowsTheManualAtThePagesSection() {
        kae::test::PageEditor e("[button_1]\r\ntype=1\r\n");
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        e.choose("button_1");
        e.control("E_width")->setFocus();  // from inside a field too
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        HelpWindow* help = e.window->helpWindow();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->shownSection(), QString("button"));
        QVERIFY(viewStartsAt(help, "button"));
        QVERIFY(catcher.opened.isEmpty());

        e.choose("desktop0");
        QTest::keyClick(e.control<QTreeWidget>("tv_objects"), Qt::Key_F1);
        QCOMPARE(help->shownSection(), QString("form"));
        QCOMPARE(part<QTreeWidget>(help, "tv_helpcontents")->currentItem()->text(0), QString("Desktop and Form"));

        // From the window of the theme check, its own section (the overview while the manual lacks it).
        e.window->checkTheme();
        e.window->checkWindow()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(e.window->checkWindow()));
        QTest::keyClick(e.window->checkWindow(), Qt::Key_F1);
        QCOMPARE(help->shownSection(), help->sections().contains("check") ? QString("check") : QString("pages"));
        QDesktopServices::unsetUrlHandler("file");
        QVERIFY(catcher.opened.isEmpty());
    }

    // Each page has its section; one the manual lacks shows the overview of the pages.
    void everyPageHasItsSection() {
        const struct {
            const char* page;
            const char* element;
            const char* section;
        } cases[] = {
            {"Form", "", "form"},           {"Runbox", "", "inputbox"},  {"menu", "mainmenu", "mainmenu"},
            {"menu", "tools.mnu", "menu"},  {"syspad", "", "panel"},     {"abouttheme", "abouttheme", "about"},
            {"hotkeys", "", "hotkeys"},     {"none", "", "window"},      {"unknown", "", "pages"},
        };
        for (const auto& c : cases)
            QCOMPARE(kae::app::manualSectionFor(c.page, c.element), QString(c.section));

        HelpWindow help(nullptr);
        help.setManual(KAE_SOURCE_DIR "/data/help/index.html");
        QVERIFY(help.sections().contains("pages") && help.sections().contains("hotkeys"));
        help.showSection("no-such-section");
        QCOMPARE(help.shownSection(), QString("pages"));
    }

    // The contents are the headings with an id, on the heading or on an anchor in it, by level.
    void theContentsAreTheHeadings() {
        QTemporaryDir dir;
        const QString path = dir.filePath("manual.html");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h1>Title</h1><h2 id=\"one\">One</h2><p>a</p>"
                   "<H3><a name=\"two\">Two &amp; <b>more</b></a></H3><h2>No id</h2><h2 id=\"three\">Three</h2></body></html>");
        file.close();
        HelpWindow help(nullptr);
        help.setManual(path);
        QCOMPARE(help.sections(), QStringList({"one", "two", "three"}));
        auto* contents = part<QTreeWidget>(&help, "tv_helpcontents");
        QCOMPARE(contents->topLevelItemCount(), 2);
        QCOMPARE(contents->topLevelItem(0)->child(0)->text(0), QString("Two & more"));
        help.showSection("two");
        QCOMPARE(help.shownSection(), QString("two"));
    }

    // The contents lead to their sections, a link to its section, and Back and Forward retrace the way.
    void contentsLinksBackAndForward() {
        HelpWindow help(nullptr);
        help.setManual(KAE_SOURCE_DIR "/data/help/index.html");
        help.show();
        help.showSection("window");
        QVERIFY2(kae::test::unnamedControls(&help).isEmpty(), qPrintable(kae::test::unnamedControls(&help).join(", ")));
        auto* contents = part<QTreeWidget>(&help, "tv_helpcontents");
        QTreeWidgetItem* hotKeys = contents->findItems("Hot Keys", Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(hotKeys && hotKeys->parent());  // a page, under "The pages"
        contents->scrollToItem(hotKeys);
        QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(hotKeys).center());
        QCOMPARE(help.shownSection(), QString("hotkeys"));
        QVERIFY(viewStartsAt(&help, "hotkeys"));

        auto* browser = part<QTextBrowser>(&help, "tb_manual");
        browser->setSource(QUrl("#commands"));  // as a click on a link of the manual goes
        QCOMPARE(help.shownSection(), QString("commands"));
        QCOMPARE(contents->currentItem()->data(0, Qt::UserRole + 1).toString(), QString("commands"));

        auto* back = part<QToolButton>(&help, "b_helpback");
        auto* forward = part<QToolButton>(&help, "b_helpforward");
        QVERIFY(back->isEnabled() && !forward->isEnabled());
        back->click();
        QCOMPARE(help.shownSection(), QString("hotkeys"));
        QVERIFY(forward->isEnabled());
        forward->click();
        QCOMPARE(help.shownSection(), QString("commands"));
    }

    // The search goes from place to place, starts over at the end, and says when nothing is there.
    void searchFindsEachPlaceInTurn() {
        HelpWindow help(nullptr);
        help.setManual(KAE_SOURCE_DIR "/data/help/index.html");
        help.show();
        auto* search = part<QLineEdit>(&help, "e_helpsearch");
        auto* browser = part<QTextBrowser>(&help, "tb_manual");
        QTest::keyClicks(search, "kae-theme");
        QTest::keyClick(search, Qt::Key_Return);
        const int first = browser->textCursor().position();
        QCOMPARE(browser->textCursor().selectedText(), QString("kae-theme"));
        QVERIFY(help.findNext());
        QVERIFY(browser->textCursor().position() > first);
        for (int i = 0; i < 200 && browser->textCursor().position() != first; ++i) QVERIFY(help.findNext());
        QCOMPARE(browser->textCursor().position(), first);  // round the end and back to the first place

        search->setText("no such words in the manual");
        QVERIFY(!help.findNext());
        QCOMPARE(part<QLabel>(&help, "l_helpfound")->text(), QString("Not found"));
    }
};

QTEST_MAIN(HelpTest)
#include "test_help.moc"
