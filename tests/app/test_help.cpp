// F1 opens the editor's manual with the desktop's handler.

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include "page_fixture.h"

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void f1OpensTheManual() {
        kae::test::PageEditor e("");
        UrlCatcher catcher;
        // Qt finds the slot by this name, so renaming open breaks the test only at run time.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        e.choose("desktop0");
        e.control("E_grid")->setFocus();  // from inside a field too
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        // Removed before the checks, because a failing QCOMPARE returns at once and the handler is
        // process-wide.
        QDesktopServices::unsetUrlHandler("file");
        // Also guards first() below, which needs a non-empty list.
        QCOMPARE(catcher.opened.size(), 1);
        QString manual = catcher.opened.first().toLocalFile();
        QVERIFY2(manual.endsWith("/help/index.html"), qPrintable(manual));
        QVERIFY(QFile::exists(manual));
    }
};

QTEST_MAIN(HelpTest)
#include "test_help.moc"
