// The pages and the core's key knowledge agree: every node of the sample
// theme is loaded and applied with every key of its page written (as for a
// new object), and then every key in the theme's files is one the core knows
// for the section's kind, and every key the core reads as an integer holds one.
// A page that gains a key the core does not know, or writes text where the
// core expects a number, fails here.

#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "core/ini/ini_file.h"
#include "core/ini/ini_syntax.h"
#include "core/theme/kind_keys.h"
#include "core/files/theme_folder.h"
#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

// The files whose sections have kinds: desktops, forms, the theme browser, the timers.
std::vector<std::string> objectFiles(const std::string& theme) {
    std::vector<std::string> files;
    for (const std::string& name : kae::theme::listFiles(theme)) {
        bool objects = kae::theme::startsWithIgnoringCase(name, "desktop") ||
                       kae::theme::startsWithIgnoringCase(name, "form") || name == "themebrowser.ini";
        if (name.ends_with(".ini") && (objects || name == "timers.ini")) files.push_back(name);
    }
    return files;
}

// Presses "Redraw" on every node of both trees, one after another, each
// page writing every key of its table (those the section lacks too).
QStringList applyEveryNode(PageEditor& e) {
    QStringList failures;
    for (const char* treeName : {"tv_objects", "tv_themewide"}) {
        auto* tree = e.control<QTreeWidget>(treeName);
        if (QString(treeName) == "tv_themewide") e.control<QToolButton>("b_themetree")->click();
        int count = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) ++count;
        for (int i = 0; i < count; ++i) {
            // Some applies rebuild the tree: take the item anew by its place.
            QTreeWidgetItemIterator it(tree);
            for (int k = 0; k < i && *it; ++k) ++it;
            if (!*it) break;
            tree->setCurrentItem(*it);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
            if (kae::app::PropertyPage* page = e.window->page(e.window->activePage())) page->writeAbsentKeys();
            e.dialogs.yesNoAnswers.assign(4, true);
            e.dialogs.asked.clear();
            e.window->pressRedraw();
            if (!e.dialogs.asked.filter("error").isEmpty()) failures << (*it)->text(0) + ": " + e.dialogs.asked.join("; ");
        }
    }
    return failures;
}

}  // namespace

class PageKeysKnownTest : public QObject {
    Q_OBJECT

private slots:
    void everyKeyAPageWritesIsKnownWithItsIntegerness() {
        PageEditor e(PageEditor::CopyOf{KAE_SOURCE_DIR "/examples/sample"});
        QStringList failures = applyEveryNode(e);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(", ")));

        QStringList wrong;
        int kinds = 0;
        for (const std::string& name : objectFiles(e.theme())) {
            bool timers = name == "timers.ini";
            kae::ini::IniFile file(e.theme() + name);
            for (const std::string& section : file.sections()) {
                const kae::theme::KindKeys* kind = timers ? &kae::theme::timerKeys()
                                                          : kae::theme::kindKeysOfType(file.readInteger(section, "type", 1));
                if (!kind) {
                    wrong << QString::fromStdString(name + " [" + section + "]: no kind");
                    continue;
                }
                ++kinds;
                for (const std::string& key : file.keys(section)) {
                    std::string where = name + " [" + section + "] " + key;
                    const kae::theme::KeyInfo* info = kae::theme::findKey(*kind, key);
                    if (!info) {
                        if (!kind->openKeySet) wrong << QString::fromStdString(where + ": unknown to the core");
                        continue;
                    }
                    std::string value = file.readString(section, key, "");
                    if (kae::theme::readsAsInteger(info->value) && !kae::ini::parseStoredInteger(value))
                        wrong << QString::fromStdString(where + ": '" + value + "' where the core reads an integer");
                }
            }
        }
        QVERIFY2(kinds > 20, "the sample theme lost its objects");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    }

    void keysAPageWritesAsIntegersAreIntegersToTheCore() {
        // Every section of the sample stripped to its type: each page then
        // writes every key of its table from what its controls show for a
        // section without keys. A key written as an integer is one the page
        // writes as a number (or a boolean), and the core must read it as
        // an integer too.
        PageEditor e(PageEditor::CopyOf{KAE_SOURCE_DIR "/examples/sample"});
        for (const std::string& name : objectFiles(e.theme()))
            kae::ini::update(e.theme() + name, [&](kae::ini::IniFile& file) {
                for (const std::string& section : file.sections())
                    for (const std::string& key : file.keys(section))
                        if (!kae::theme::equalsIgnoringCase(key, "type")) file.deleteKey(section, key);
            });
        e.window->buildTrees();
        QStringList failures = applyEveryNode(e);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(", ")));

        QStringList wrong;
        int numbers = 0;
        for (const std::string& name : objectFiles(e.theme())) {
            kae::ini::IniFile file(e.theme() + name);
            for (const std::string& section : file.sections()) {
                const kae::theme::KindKeys* kind = name == "timers.ini"
                                                       ? &kae::theme::timerKeys()
                                                       : kae::theme::kindKeysOfType(file.readInteger(section, "type", 1));
                if (!kind) continue;
                for (const std::string& key : file.keys(section)) {
                    if (kae::theme::equalsIgnoringCase(key, "type")) continue;
                    std::string value = file.readString(section, key, "");
                    if (!kae::ini::parseStoredInteger(value)) continue;
                    ++numbers;
                    const kae::theme::KeyInfo* info = kae::theme::findKey(*kind, key);
                    // A list's "locklist" is the text "1" or "0": only the very text "1" counts as on.
                    if (info && info->key == "locklist" && info->value == kae::theme::KeyValue::Text &&
                        (value == "0" || value == "1"))
                        continue;
                    if (info && !kae::theme::readsAsInteger(info->value))
                        wrong << QString::fromStdString(name + " [" + section + "] " + key +
                                                        ": written as an integer, a text to the core");
                }
            }
        }
        QVERIFY2(numbers > 100, "the pages wrote back hardly any number");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    }
};

QTEST_MAIN(PageKeysKnownTest)
#include "test_page_keys_known.moc"
