// The about-theme page through the real main window, offscreen: the theme's
// name, author, e-mail and homepage, its description in readme.txt, its
// screenshot (the theme's own or the editor's), and the screenshot refresh
// through a fake shell that answers, does not answer or does not run.

#include <QEvent>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "app/pages/about_page.h"
#include "app/shell_link.h"
#include "app/widgets/picture_preview.h"
#include "core/formats/bmp.h"
#include "core/theme/catalogue.h"
#include "page_fixture.h"
#include "test_bus.h"

using kae::test::PageEditor;

namespace {

void openAbout(PageEditor& e) {
    e.chooseThemeWide(kae::theme::image::AboutTheme);
    QCOMPARE(e.window->activePage(), QString("abouttheme"));
}

kae::app::AboutPage* aboutPage(const PageEditor& e) {
    return qobject_cast<kae::app::AboutPage*>(e.window->page("abouttheme"));
}

QSize shownScreenshot(const PageEditor& e) {
    const kae::Image& p = e.control<kae::app::PicturePreview>("ImageAbout")->picture();
    return {p.width, p.height};
}

std::string bmpOf(int width, int height) {
    std::vector<uint8_t> bytes = kae::formats::encodeBmp(kae::Image(width, height, {10, 20, 30, 255}));
    return {bytes.begin(), bytes.end()};
}

// The vertical positions the window was moved to, in order.
class MoveRecorder : public QObject {
public:
    QList<int> tops;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move) tops << static_cast<QMoveEvent*>(event)->pos().y();
        return false;
    }
};

}  // namespace

class AboutPageTest : public QObject {
    Q_OBJECT

private slots:
    // The keys default to "Unknown" and are written after the description,
    // in their order; the description keeps its file's line ends.
    void keysAndDescription() {
        PageEditor e("[theme]\r\nname=Dusk\r\n");
        e.writeFile("readme.txt", "First line\r\nSecond line\r\n");
        openAbout(e);
        QCOMPARE(QStringList({e.control("Edit1")->text(), e.control("Edit2")->text(), e.control("Edit3")->text(),
                              e.control("Edit4")->text()}),
                 QStringList({"Dusk", "Unknown", "Unknown", "Unknown"}));
        auto* memo = e.control<QPlainTextEdit>("Memo3");
        QCOMPARE(memo->toPlainText(), QString("First line\nSecond line"));
        QCOMPARE(e.state.currentElement, std::string("abouttheme"));
        QVERIFY(!e.window->isDirty());
        e.type("Edit3", "me@example.org");
        memo->appendPlainText("Third line");
        QVERIFY(e.window->isDirty());
        e.state.themeWideChanged = false;
        e.window->page(e.window->activePage())->writeAbsentKeys();
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked, QStringList());
        QCOMPARE(e.keyLines("theme"),
                 QStringList({"name=Dusk", "author=Unknown", "email=me@example.org", "homepage=Unknown", "type=15"}));
        QCOMPARE(PageEditor::readAt(e.theme() + "readme.txt"), std::string("First line\r\nSecond line\r\nThird line\r\n"));
        QVERIFY(!e.state.themeWideChanged);
    }

    // Applying unchanged gives the file's bytes back, whatever its form.
    void theDescriptionKeepsItsBytes() {
        const std::string files[] = {
            "unix lines\nand no end",
            "\xEF\xBB\xBFmarked as UTF-8: \xC3\xA9t\xC3\xA9\r\n",
            "caf\xE9 in the language's code page\r\n",
            "\r\n\r\n",
        };
        for (const std::string& bytes : files) {
            PageEditor e("");
            e.writeFile("readme.txt", bytes);
            openAbout(e);
            e.window->pressRedraw();
            QCOMPARE(PageEditor::readAt(e.theme() + "readme.txt"), bytes);
        }
    }

    // A description the theme's code page cannot hold is refused before
    // anything is written.
    void aDescriptionTheCodePageCannotHold() {
        PageEditor e("[theme]\r\nname=Dusk\r\n");
        e.writeFile("readme.txt", "Old text\r\n");
        openAbout(e);
        e.type("Edit1", "Dawn");
        e.control<QPlainTextEdit>("Memo3")->setPlainText(QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC"));
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked.size(), 1);
        QVERIFY(e.dialogs.asked[0].startsWith("error: "));
        QCOMPARE(PageEditor::readAt(e.theme() + "readme.txt"), std::string("Old text\r\n"));
        QCOMPARE(e.value("theme", "name"), std::string("Dusk"));
    }

    // An empty description still writes readme.txt, empty.
    void anEmptyDescriptionWritesAnEmptyReadme() {
        for (bool hadOne : {false, true}) {
            PageEditor e("");
            if (hadOne) e.writeFile("readme.txt", "Old text\r\n");
            openAbout(e);
            e.control<QPlainTextEdit>("Memo3")->clear();
            e.window->pressRedraw();
            QVERIFY(std::filesystem::exists(e.theme() + "readme.txt"));
            QCOMPARE(PageEditor::readAt(e.theme() + "readme.txt"), std::string());
        }
    }

    // The theme's theme.bmp, else the one of the editor's themes folder, else nothing.
    void theScreenshotOrTheEditorsPicture() {
        {
            PageEditor e("");
            e.writeFile("Theme.BMP", bmpOf(40, 30));
            openAbout(e);
            QCOMPARE(shownScreenshot(e), QSize(40, 30));
        }
        {
            PageEditor e("");
            openAbout(e);
            kae::Image shipped = kae::formats::decodeBmp(
                reinterpret_cast<const uint8_t*>(PageEditor::readAt(KAE_SOURCE_DIR "/data/themes/theme.bmp").data()),
                PageEditor::readAt(KAE_SOURCE_DIR "/data/themes/theme.bmp").size(), "theme.bmp");
            QVERIFY(shipped.width > 1);
            QCOMPARE(shownScreenshot(e), QSize(shipped.width, shipped.height));
        }
        {
            PageEditor e("");
            e.state.programPath = e.outside();
            openAbout(e);
            QVERIFY(!e.control<kae::app::PicturePreview>("ImageAbout")->hasPicture());
        }
    }

    // The shell answers: the page was applied first, the window was out of
    // the picture while the shell took it, and the new theme.bmp is shown.
    void theShellTakesTheScreenshot() {
        kae::test::TestBus bus;
        if (!bus.start()) QSKIP("no dbus-daemon here");
        kae::ShellLink link(bus.bus());
        PageEditor e("", &link);
        QVERIFY(bus.startShell({"--theme", QString::fromStdString(e.theme())}));
        openAbout(e);
        e.type("Edit1", "Bright");
        const QPoint home = e.window->pos();
        const int away = -e.window->frameGeometry().height() - 30;
        MoveRecorder moves;
        e.window->installEventFilter(&moves);
        e.control<QToolButton>("ImageButton3")->click();
        QCoreApplication::processEvents();
        e.window->removeEventFilter(&moves);
        QCOMPARE(e.dialogs.asked, QStringList());
        QCOMPARE(bus.shellLog(), QStringList({"SendMessage 3790 0 3"}));
        QCOMPARE(e.value("theme", "name"), std::string("Bright"));
        QCOMPARE(shownScreenshot(e), QSize(8, 8));  // the fake shell's picture
        QCOMPARE(e.control("Edit1")->text(), QString("Bright"));
        QVERIFY(!e.window->isDirty());  // loaded again
        QVERIFY2(moves.tops.contains(away), qPrintable(QString("moves: %1").arg(moves.tops.size())));
        QCOMPARE(e.window->pos(), home);
    }

    // The shell does not answer in time, or does not run: a message, the
    // old picture, the window back in place.
    void theShellDoesNotAnswer() {
        kae::test::TestBus bus;
        if (!bus.start()) QSKIP("no dbus-daemon here");
        kae::ShellLink link(bus.bus());
        PageEditor e("", &link);
        e.writeFile("theme.bmp", bmpOf(20, 10));
        QVERIFY(bus.startShell({"--theme", QString::fromStdString(e.theme())}));
        openAbout(e);
        aboutPage(e)->setScreenshotTimeout(300);
        const QPoint home = e.window->pos();
        QVERIFY(bus.pauseShell(true));
        e.control<QToolButton>("ImageButton3")->click();
        QVERIFY(bus.pauseShell(false));
        QCOMPARE(e.dialogs.asked.size(), 1);
        QVERIFY2(e.dialogs.asked[0].startsWith("error: The shell did not answer the screenshot request in time"),
                 qPrintable(e.dialogs.asked[0]));
        QCOMPARE(e.window->pos(), home);
        QCOMPARE(shownScreenshot(e), QSize(20, 10));

        bus.stopShell();
        e.dialogs.asked.clear();
        QTest::mouseClick(e.control<QWidget>("ImageAbout"), Qt::LeftButton);
        QCOMPARE(e.dialogs.asked,
                 QStringList({"error: The shell is not running, so it cannot take the screenshot."}));
        QCOMPARE(e.window->pos(), home);
    }
};

QTEST_MAIN(AboutPageTest)
#include "test_about_page.moc"
