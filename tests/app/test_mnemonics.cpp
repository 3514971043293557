// Mnemonics on the captions: distinct letters in each page, Alt+letter
// reaching the field a label names.

#include <QAbstractButton>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QTest>

#include "app/mnemonics.h"
#include "page_fixture.h"

using kae::app::chooseMnemonics;

// The first test calls the letter chooser directly with small caption lists; the second builds a
// window and checks the captions that result, then presses one of the mnemonics.
class MnemonicsTest : public QObject {
    Q_OBJECT

private slots:
    void lettersAreChosenOnce() {
        // An expected number is the index of the chosen letter in its caption, any ampersand
        // counted, and -1 means none. In "Effect (close):" the E and f are taken, so the word
        // start c at 8 wins over the c at 4.
        struct Case {
            QStringList captions;
            std::vector<int> expected;
        } const cases[] = {
            {{"Grid size:", "Caching", "Close method"}, {0, 0, 6}},       // "m" starts a word of the third
            {{"Width:", "Wallpaper:", "W"}, {0, 1, -1}},                  // no letter left for the last
            {{"E&xit", "Edit", "Exact"}, {2, 0, 2}},                      // an existing mnemonic keeps its letter
            {{"Font :", "Effect (open):", "Effect (close):"}, {0, 0, 8}}, // word starts first, then any letter
            {{"Über", "über"}, {0, 1}},                                   // letters of any script, without case
        };
        for (const Case& c : cases) QCOMPARE(chooseMnemonics(c.captions), c.expected);
    }

    void everyPageHasDistinctMnemonics() {
        kae::test::PageEditor e("");
        e.window->useMnemonics(true);
        e.window->applyTexts();
        auto* notebook = e.control<QStackedWidget>("noteb");
        int withMnemonics = 0;
        for (int i = 0; i < notebook->count(); ++i) {
            // The set starts empty for each page, so two pages may use the same letter.
            QSet<QChar> letters;
            for (QWidget* w : notebook->widget(i)->findChildren<QWidget*>()) {
                QString text;
                // In Qt a label shows a mnemonic only when it has a buddy; other widgets leave the
                // text empty and are skipped below.
                if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) text = l->text();
                else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
                // "&&" is Qt's escape for a literal ampersand and would otherwise be taken for a
                // mnemonic.
                int at = text.replace("&&", "").indexOf('&');
                if (at < 0 || at + 1 >= text.size()) continue;
                QChar letter = text[at + 1].toLower();
                QVERIFY2(!letters.contains(letter),
                         qPrintable(notebook->widget(i)->objectName() + ": " + letter + " twice"));
                letters.insert(letter);
                ++withMnemonics;
            }
        }
        // Without a minimum the loop would also pass on captions that carry no mnemonics at all.
        QVERIFY(withMnemonics > 20);

        e.choose("desktop0");
        auto* label = qobject_cast<QLabel*>(e.control("E_grid")->parentWidget()->findChildren<QLabel*>().first());
        QVERIFY(label);
        // The first label is only a starting value; the one whose buddy is E_grid replaces it.
        for (QLabel* l : e.window->page("Form")->findChildren<QLabel*>())
            if (l->buddy() == e.control("E_grid")) label = l;
        int at = label->text().indexOf('&');
        QVERIFY(at >= 0);
        // Focus starts on another field, so the last check proves that the key moved it.
        e.control("ea_form")->setFocus();
        QTest::keyClick(e.window.get(), label->text().at(at + 1).toLatin1(), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.control("E_grid")));
    }
};

QTEST_MAIN(MnemonicsTest)
#include "test_mnemonics.moc"
