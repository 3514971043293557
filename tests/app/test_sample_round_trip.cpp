// Every node of the sample theme loaded and applied, one after another, as a
// user pressing "Redraw" on each: no key is lost and no value changes, no
// other file changes a byte, and no file appears or goes.

#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <map>

#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

std::map<std::string, std::string> filesOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = PageEditor::readAt(entry.path().string());
    return files;
}

}  // namespace

class SampleRoundTripTest : public QObject {
    Q_OBJECT

private slots:
    void applyingEveryNodeChangesNothing() {
        PageEditor e(PageEditor::CopyOf{KAE_SOURCE_DIR "/examples/sample"});
        const std::map<std::string, std::string> before = filesOf(e.theme());
        QStringList applied;
        for (const char* treeName : {"tv_objects", "tv_themewide"}) {
            auto* tree = e.control<QTreeWidget>(treeName);
            if (QString(treeName) == "tv_themewide") e.control<QToolButton>("b_themetree")->click();
            std::vector<QTreeWidgetItem*> items;
            for (QTreeWidgetItemIterator it(tree); *it; ++it) items.push_back(*it);
            for (size_t i = 0; i < items.size(); ++i) {
                // The tree is rebuilt by some applies: take the item anew by its place.
                QTreeWidgetItemIterator it(tree);
                for (size_t k = 0; k < i && *it; ++k) ++it;
                if (!*it) break;
                QTreeWidgetItem* item = *it;
                tree->setCurrentItem(item);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
                e.dialogs.yesNoAnswers.assign(4, true);  // "write the script?" and the like
                e.dialogs.asked.clear();
                e.window->pressRedraw();
                QVERIFY2(e.dialogs.asked.filter("error").isEmpty(),
                         qPrintable(item->text(0) + ": " + e.dialogs.asked.join("; ")));
                applied << item->text(0);
            }
        }
        const std::map<std::string, std::string> after = filesOf(e.theme());
        if (qEnvironmentVariableIsSet("KAE_KEEP_ROUND_TRIP"))
            std::filesystem::copy(e.theme(), qgetenv("KAE_KEEP_ROUND_TRIP").toStdString(),
                                  std::filesystem::copy_options::recursive);
        // INI files may gain the keys a page writes with its defaults; every
        // key they held keeps its value. Every other file keeps its bytes.
        QStringList changed;
        for (const auto& [name, bytes] : before) {
            auto now = after.find(name);
            if (now == after.end()) {
                changed << "gone " + QString::fromStdString(name);
                continue;
            }
            if (!name.ends_with(".ini")) {
                if (now->second != bytes) changed << "changed " + QString::fromStdString(name);
                continue;
            }
            kae::ini::IniFile was = kae::ini::IniFile::fromBytes(name, bytes);
            kae::ini::IniFile is = kae::ini::IniFile::fromBytes(name, now->second);
            for (const std::string& section : was.sections())
                for (const std::string& key : was.keys(section))
                    if (is.value(section, key) != was.value(section, key))
                        changed << QString::fromStdString(name + " [" + section + "] " + key + ": " +
                                                          was.value(section, key).value_or("") + " -> " +
                                                          is.value(section, key).value_or("<gone>"));
        }
        for (const auto& [name, bytes] : after)
            if (!before.count(name)) changed << "new " + QString::fromStdString(name);
        QVERIFY2(applied.size() > 30, qPrintable(applied.join(", ")));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
    }
};

QTEST_MAIN(SampleRoundTripTest)
#include "test_sample_round_trip.moc"
