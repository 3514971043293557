// Every node of the sample theme loaded and applied, one after another, as a
// user pressing "Redraw" on each: no key is lost and no value changes, no
// other file changes a byte, and no file appears or goes.

#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>

#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

// Presses "Redraw" on every node of both trees, one after another; the
// errors any press showed.
QStringList redrawEveryNode(PageEditor& e, QStringList* applied = nullptr) {
    QStringList errors;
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
            e.dialogs.asked.clear();  // what the load says counts too
            tree->setCurrentItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            e.dialogs.yesNoAnswers.assign(4, true);  // "write the script?" and the like
            e.window->pressRedraw();
            if (!e.dialogs.asked.filter("error").isEmpty()) errors << item->text(0) + ": " + e.dialogs.asked.join("; ");
            if (applied) *applied << item->text(0);
        }
    }
    return errors;
}

// Every integer value of every INI file of the folder rewritten by `form`
// into another spelling the shell reads as the same number.
void respellIntegers(const std::string& folder, std::string (*form)(long long)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ini") continue;
        const std::string bytes = PageEditor::readAt(entry.path().string());
        std::string out;
        size_t at = 0;
        while (at < bytes.size()) {
            size_t end = bytes.find_first_of("\r\n", at);
            if (end == std::string::npos) end = bytes.size();
            std::string line = bytes.substr(at, end - at);
            size_t eq = line.find('=');
            if (eq != std::string::npos && line[0] != ';' && line[0] != '[') {
                const std::string value = line.substr(eq + 1);
                if (!value.empty() && value.find_first_not_of("-0123456789") == std::string::npos &&
                    value.find('-', 1) == std::string::npos && value != "-")
                    line = line.substr(0, eq + 1) + form(std::stoll(value));
            }
            out += line;
            size_t next = end;
            while (next < bytes.size() && (bytes[next] == '\r' || bytes[next] == '\n')) {
                out += bytes[next];
                if (bytes[next++] == '\n') break;
            }
            at = next;
        }
        PageEditor::writeAt(entry.path().string(), out);
    }
}

std::string hex(long long v) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", (unsigned long long)(uint32_t(v)));
    return text;
}

// The lines of `was` that `now` does not hold, byte for byte (line ends
// included), in the same section and order. Lines `now` holds besides them
// are the keys a page writes with its defaults where the sample has none.
// The lines one file holds and the other does not, marked - and +: what a
// failed round trip tells.
QStringList lineDifference(const std::string& was, const std::string& now) {
    auto lines = [](const std::string& bytes) {
        std::multiset<std::string> out;
        for (size_t at = 0; at < bytes.size();) {
            size_t end = bytes.find('\n', at);
            end = end == std::string::npos ? bytes.size() : end + 1;
            out.insert(bytes.substr(at, end - at));
            at = end;
        }
        return out;
    };
    const std::multiset<std::string> a = lines(was), b = lines(now);
    std::vector<std::string> lost, gained;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lost));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(gained));
    QStringList out;
    for (const std::string& l : lost) out << "-" + QString::fromLatin1(l.data(), qsizetype(l.size())).trimmed();
    for (const std::string& l : gained) out << "+" + QString::fromLatin1(l.data(), qsizetype(l.size())).trimmed();
    return out;
}

QStringList linesNotKept(const std::string& was, const std::string& now) {
    // The file as its sections, each the lines from its header on.
    auto sections = [](const std::string& bytes) {
        std::vector<std::vector<std::string>> out(1);
        size_t at = 0;
        while (at < bytes.size()) {
            size_t end = bytes.find('\n', at);
            end = end == std::string::npos ? bytes.size() : end + 1;
            std::string line = bytes.substr(at, end - at);
            if (line.starts_with('[')) out.emplace_back();
            out.back().push_back(line);
            at = end;
        }
        return out;
    };
    auto a = sections(was), b = sections(now);
    QStringList lost;
    for (size_t s = 0; s < a.size(); ++s) {
        size_t j = 0;
        for (const std::string& line : a[s]) {
            size_t k = j;
            while (s < b.size() && k < b[s].size() && b[s][k] != line) ++k;
            if (s >= b.size() || k == b[s].size()) lost << QString::fromLatin1(line.data(), qsizetype(line.size())).trimmed();
            else j = k + 1;
        }
    }
    return lost;
}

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
        // Every file keeps its bytes: a key the section lacks stays absent.
        QStringList changed;
        for (const auto& [name, bytes] : before) {
            auto now = after.find(name);
            if (now == after.end()) changed << "gone " + QString::fromStdString(name);
            else if (now->second != bytes)
                changed << "changed " + QString::fromStdString(name) + ": " + lineDifference(bytes, now->second).join(", ");
        }
        for (const auto& [name, bytes] : after)
            if (!before.count(name)) changed << "new " + QString::fromStdString(name);
        QVERIFY2(applied.size() > 30, qPrintable(applied.join(", ")));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
    }

    // The sample theme with its integers spelt as a hand-edited theme holds
    // them: every node chosen and redrawn without an edit keeps every file
    // byte for byte.
    void storedFormsComeBackAsStored() {
        struct Form {
            const char* what;
            std::string (*spell)(long long);
        } const forms[] = {
            {"leading zeros", [](long long v) { return v < 0 ? "-0" + std::to_string(-v) : "0" + std::to_string(v); }},
            {"0x hex", hex},
            {"trailing blanks", [](long long v) { return std::to_string(v) + "  "; }},
            {"2^32 and above", [](long long v) { return std::to_string(uint32_t(v) + 4294967296LL); }},
            {"negative", [](long long v) { return std::to_string(int64_t(uint32_t(v)) - 4294967296LL); }},
        };
        for (const Form& form : forms) {
            PageEditor e(PageEditor::CopyOf{KAE_SOURCE_DIR "/examples/sample"});
            respellIntegers(e.theme(), form.spell);
            e.window->buildTrees();
            const std::map<std::string, std::string> before = filesOf(e.theme());
            QStringList errors = redrawEveryNode(e);
            QVERIFY2(errors.isEmpty(), qPrintable(QString(form.what) + ": " + errors.join(", ")));
            QStringList changed;
            const std::map<std::string, std::string> after = filesOf(e.theme());
            for (const auto& [name, bytes] : after) {
                auto was = before.find(name);
                if (was == before.end()) changed << "new " + QString::fromStdString(name);
                else if (was->second != bytes)
                    changed << QString::fromStdString(name) + ": " + lineDifference(was->second, bytes).join(", ");
            }
            QVERIFY2(changed.isEmpty(), qPrintable(QString(form.what) + ": " + changed.join(", ")));

            // One field changed: only its line differs.
            auto* tree = e.control<QTreeWidget>("tv_objects");
            e.control<QToolButton>("b_objecttree")->click();
            int edited = 0;
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                QTreeWidgetItem* item = *it;
                tree->setCurrentItem(item);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
                QWidget* page = e.window->page(e.window->activePage());
                auto* left = page ? page->findChild<QLineEdit*>("E_left") : nullptr;
                if (!left || !left->isVisibleTo(page) || !left->isEnabled()) continue;
                const std::map<std::string, std::string> was = filesOf(e.theme());
                e.type("E_left", "77");
                e.window->pressRedraw();
                QStringList changedFiles;
                QStringList difference;
                for (const auto& [name, bytes] : filesOf(e.theme()))
                    if (!was.count(name) || was.at(name) != bytes) {
                        changedFiles << QString::fromStdString(name);
                        difference = was.count(name) ? lineDifference(was.at(name), bytes) : QStringList{"new"};
                    }
                // The one line of the left edge (x, or a list's xf): replaced in place, or added when the section lacked it.
                const QStringList gained = difference.filter(QRegularExpression("^\\+"));
                QVERIFY2(changedFiles.size() == 1 && gained.size() == 1 && gained[0].contains(QRegularExpression("^\\+x[a-z ]*=77$")) &&
                             difference.size() - gained.size() <= 1,
                         qPrintable(QString(form.what) + " " + item->text(0) + ": " + changedFiles.join(", ") + ": " +
                                    difference.join(", ")));
                ++edited;
            }
            QVERIFY(edited > 10);
        }
    }

    // Every page loads every control from the section or its default, never
    // from the node shown before: a node holding only its type, redrawn right
    // after a node of its kind that sets every key, writes what it writes
    // redrawn after another bare node.
    void nothingCarriesOverFromTheNodeBefore() {
        auto bareTheme = [](PageEditor& e) {
            std::vector<std::pair<std::string, std::string>> bare;  // full node, bare node
            kae::ini::IniFile file(e.theme() + "desktop0.ini");
            std::string added;
            for (QTreeWidgetItemIterator it(e.control<QTreeWidget>("tv_objects")); *it; ++it) {
                const std::string name = (*it)->text(0).toStdString();
                if (!(*it)->parent() || !file.hasSection(name) || !file.hasKey(name, "type")) continue;
                bare.push_back({name, name + "_bare"});
                added += "[" + name + "_bare]\r\ntype=" + *file.value(name, "type") + "\r\n";
            }
            e.writeFile("desktop0.ini", PageEditor::readAt(e.theme() + "desktop0.ini") + added);
            e.window->buildTrees();
            return bare;
        };
        // What the bare nodes' sections and files hold after the run.
        auto bareParts = [](PageEditor& e) {
            std::map<std::string, std::string> parts;
            for (const auto& [name, bytes] : filesOf(e.theme()))
                if (name.find("_bare") != std::string::npos) parts[name] = bytes;
            kae::ini::IniFile file(e.theme() + "desktop0.ini");
            for (const std::string& section : file.sections())
                if (section.ends_with("_bare"))
                    for (const std::string& key : file.keys(section))
                        parts["[" + section + "] " + key] = file.value(section, key).value_or("");
            return parts;
        };
        PageEditor alone(PageEditor::CopyOf{KAE_SOURCE_DIR "/examples/sample"});
        PageEditor after(PageEditor::CopyOf{KAE_SOURCE_DIR "/examples/sample"});
        const auto bare = bareTheme(alone);
        bareTheme(after);
        QVERIFY(bare.size() > 10);
        for (const auto& [full, empty] : bare) {
            alone.choose(empty.c_str());
            alone.window->pressRedraw();
            after.choose(full.c_str());
            after.choose(empty.c_str());
            after.window->pressRedraw();
        }
        const auto expected = bareParts(alone), got = bareParts(after);
        QStringList differ;
        for (const auto& [part, value] : expected)
            if (!got.count(part) || got.at(part) != value)
                differ << QString::fromStdString(part + ": " + value.substr(0, 40) + " -> " +
                                                 (got.count(part) ? got.at(part).substr(0, 40) : "<gone>"));
        for (const auto& [part, value] : got)
            if (!expected.count(part)) differ << QString::fromStdString("new " + part);
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(", ")));
    }
};

QTEST_MAIN(SampleRoundTripTest)
#include "test_sample_round_trip.moc"
