// Theme archives in the editor: "Export theme..." shows the check's findings
// before it packs, "Open theme archive..." unpacks into the folder chosen and
// opens the theme there; a hostile archive is refused with the reason.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "core/formats/zip_archive.h"
#include "core/theme/theme_pack.h"
#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

// Finds the entry by its objectName and triggers it directly, so no menu has to pop up. It leaves
// at the first match; a name that no entry has ends in qFatal, which aborts the whole run.
void trigger(PageEditor& e, const char* action) {
    auto* menu = e.control<QToolButton>("b_archive")->menu();
    for (QAction* a : menu->actions())
        if (a->objectName() == action) return a->trigger();
    qFatal("no action %s", action);
}

}  // namespace

// Dialogs take their replies from e.dialogs.yesNoAnswers and fileAnswers, and what was shown is
// logged in e.dialogs.asked. The answers therefore have to be in place before trigger() is called.
class ThemeArchiveTest : public QObject {
    Q_OBJECT

private slots:
    void exportShowsTheFindingsFirst() {
        // The section names gone.png, which is never written, so the check has one error to
        // report. old.bmp is the reverse case: a file that no key names.
        PageEditor e("[picture_1]\r\ntype=3\r\npicture=gone.png\r\n");
        e.writeFile("old.bmp", "BM");
        const QString archive = QString::fromStdString(e.outside() + "mine");

        // With a "no", the log holds the question alone: the save dialog is not reached.
        e.dialogs.yesNoAnswers = {false};
        trigger(e, "a_export");
        QCOMPARE(e.dialogs.asked,
                 QStringList({"question: The check finds errors the shell will stumble over:\n\n"
                              "error: desktop0.ini [picture_1] picture: file 'gone.png' not found\n"
                              "\nExport the theme anyway?"}));
        QVERIFY(!std::filesystem::exists(e.outside() + "mine.zip"));

        // Emptied so that the indexes below count from this run: 0 is the question, 1 the save
        // dialog, 2 the notice.
        e.dialogs.asked.clear();
        e.dialogs.yesNoAnswers = {true};
        e.dialogs.fileAnswers = {archive};
        trigger(e, "a_export");
        QCOMPARE(e.dialogs.asked.size(), 3);
        QCOMPARE(e.dialogs.asked[1], QString("save: Export theme... | Theme archives (*.zip)"));
        // The chosen name was "mine" without an extension, yet the notice and the file say
        // "mine.zip". The one file packed is desktop0.ini.
        QCOMPARE(e.dialogs.asked[2], QString::fromStdString("notice: The theme was exported to " + e.outside() +
                                                            "mine.zip (1 file).\n\nLeft out as unused:\nold.bmp"));
        const std::string bytes = PageEditor::readAt(e.outside() + "mine.zip");
        kae::theme::UnpackedTheme read =
            kae::theme::readThemeArchive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "mine.zip");
        // The folder inside the archive is "theme", not "mine": it does not follow the archive's
        // name.
        QCOMPARE(read.folder, std::string("theme"));
        QCOMPARE(read.files.size(), size_t(1));
        QCOMPARE(read.files[0].bytes, PageEditor::readAt(e.theme() + "desktop0.ini"));
    }

    void openingAnArchiveOpensItsTheme() {
        PageEditor e("");
        const std::string archive = e.outside() + "green.zip";
        // The editor starts with an empty theme, so button_9 can be found later only if the
        // unpacked theme was really opened.
        PageEditor::writeAt(archive, kae::formats::encodeZip(
                                         {{"green/desktop0.ini", "[desktop0]\r\ntype=0\r\n[button_9]\r\ntype=1\r\n"}}));
        const std::string themes = e.outside() + "themes";
        std::filesystem::create_directory(themes);

        // The answers stand in the order of the dialogs: first the archive, then the folder to
        // unpack into.
        e.dialogs.fileAnswers = {QString::fromStdString(archive), QString::fromStdString(themes)};
        trigger(e, "a_openarchive");
        QCOMPARE(e.dialogs.asked, QStringList({"open: Open theme archive... | Theme archives (*.zip)",
                                               "folder: Unpack the theme into..."}));
        QCOMPARE(e.state.themePath, themes + "/green/");
        e.choose("button_9");  // the tree is the new theme's

        // The same again: the folder exists, so nothing is unpacked or opened.
        e.dialogs.asked.clear();
        e.dialogs.fileAnswers = {QString::fromStdString(archive), QString::fromStdString(themes)};
        trigger(e, "a_openarchive");
        QCOMPARE(e.dialogs.asked.last(), QString::fromStdString("error: '" + themes +
                                                                "/green' exists already: an archive is never "
                                                                "unpacked over it"));
    }

    void aHostileArchiveIsRefused() {
        PageEditor e("");
        const std::string before = e.state.themePath;
        const std::string archive = e.outside() + "evil.zip";
        // Unpacked below outside(), this entry would go into evil, then up twice, and land as x.sh
        // beside the outside() folder instead of in it.
        PageEditor::writeAt(archive, kae::formats::encodeZip({{"evil/../../x.sh", "x"}}));
        e.dialogs.fileAnswers = {QString::fromStdString(archive), QString::fromStdString(e.outside())};
        trigger(e, "a_openarchive");
        QCOMPARE(e.dialogs.asked.last(), QString("error: evil.zip: entry 'evil/../../x.sh' has a '..' part"));
        QCOMPARE(e.state.themePath, before);
        // The iterator does not descend, so this counts direct entries. The 1 is evil.zip; a
        // folder "evil" left by a half-done unpacking would make it 2.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(e.outside()), {}), 1);  // the archive alone
    }

    void theButtonHasANameAndATabPlace() {
        PageEditor e("");
        auto* b = e.control<QToolButton>("b_archive");
        QCOMPARE(b->accessibleName(), QString("Theme archive"));
        QVERIFY(b->focusPolicy() & Qt::TabFocus);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(ThemeArchiveTest)
#include "test_theme_archive.moc"
