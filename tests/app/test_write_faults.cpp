// The editor when the disk says no: a failed save keeps the page dirty and
// the file as it was, names what was written, and a read-only theme is
// edited as a copy.

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/files/file_calls.h"
#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

// The real calls, but for the n-th rename, which fails with `error`; and a
// folder that may be declared read-only.
class FaultyDisk : public kae::ini::FileCalls {
public:
    int failRename = 0;  // 1 for the first rename, 0 for none
    int renameError = EROFS;
    std::string readOnlyFolder;

    int rename(int fromFolder, const char* from, int toFolder, const char* to) override {
        if (failRename > 0 && ++renames_ == failRename) {
            errno = renameError;
            return -1;
        }
        return FileCalls::rename(fromFolder, from, toFolder, to);
    }
    bool folderWritable(const char* folder) override {
        return folder != readOnlyFolder && FileCalls::folderWritable(folder);
    }
    void reset() {
        failRename = 0;
        renames_ = 0;
    }

private:
    int renames_ = 0;
};

}  // namespace

class WriteFaultsTest : public QObject {
    Q_OBJECT

private slots:
    // A full disk stops "Redraw": the message names the file and the reason,
    // the file keeps its bytes, the page stays dirty; a second "Redraw" once
    // the disk has room writes it.
    void aFailedSaveCanBeRepeated() {
        FaultyDisk disk;
        kae::ini::ScopedFileCalls inPlace(disk);
        PageEditor e("[taskbar]\r\ntversion=3003\r\n");
        e.writeFile("form1.ini", "[form1]\r\ntype=10\r\n");
        e.window->buildTrees();
        e.choose("form1");
        e.type("E_grid", "7");
        disk.failRename = 1;
        disk.renameError = ENOSPC;
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked.last(), QString::fromStdString("error: cannot write " + e.theme() +
                                                                "form1.ini: " + std::strerror(ENOSPC)));
        QCOMPARE(PageEditor::readAt(e.theme() + "form1.ini"), std::string("[form1]\r\ntype=10\r\n"));
        QVERIFY(e.window->isDirty());
        QCOMPARE(e.control("E_grid")->text(), QString("7"));

        disk.reset();
        e.window->pressRedraw();
        QCOMPARE(e.value("form1", "grid", "form1.ini"), std::string("7"));
    }

    // A button writes its picture file before its keys: when the keys cannot
    // be written, the message says the picture file was.
    void aTwoFileApplySaysWhatWasWritten() {
        FaultyDisk disk;
        kae::ini::ScopedFileCalls inPlace(disk);
        PageEditor e(PageEditor::CopyOf{KAE_SOURCE_DIR "/examples/sample"});
        const std::string before = PageEditor::readAt(e.theme() + "desktop0.ini");
        e.choose("button_1");
        e.type("e_label_x", "17");  // the label's place is kept in the button file too
        disk.failRename = 2;  // the first is the button file
        e.window->pressRedraw();
        QVERIFY(!e.dialogs.asked.isEmpty());
        QCOMPARE(e.dialogs.asked.last(),
                 QString::fromStdString("error: cannot write " + e.theme() + "desktop0.ini: " + std::strerror(EROFS) +
                                        "\n\nWritten before this error: desktop0_button_1.vbtn"));
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"), before);
        QVERIFY(e.window->isDirty());
    }

    // A theme on a read-only medium opens read-only: the header says so, an
    // apply explains and writes nothing, and "Save theme as..." copies the
    // theme, after which the edit goes into the copy.
    void aReadOnlyThemeIsSavedAsACopy() {
        FaultyDisk disk;
        kae::ini::ScopedFileCalls inPlace(disk);
        PageEditor e("grid=2\r\n");
        const std::string original = e.theme();
        disk.readOnlyFolder = original;
        e.window->buildTrees();
        e.choose("desktop0");
        QVERIFY(e.control<QLabel>("l_header")->text().endsWith("(read-only)"));
        auto* saveAs = e.control<QPushButton>("b_saveas");
        QVERIFY(!saveAs->isHidden());

        e.type("E_grid", "9");
        e.window->pressRedraw();
        QVERIFY(e.dialogs.asked.last().startsWith("error: The theme folder " + QString::fromStdString(original) +
                                                  " cannot be written: it is read-only."));
        QVERIFY(e.window->isDirty());
        QCOMPARE(e.value("desktop0", "grid"), std::string("2"));

        const std::string copy = e.outside() + "copy";
        e.dialogs.fileAnswers = {QString::fromStdString(copy)};
        saveAs->click();
        QCOMPARE(e.state.themePath, copy + "/");
        QVERIFY(saveAs->isHidden());
        QVERIFY(!e.control<QLabel>("l_header")->text().endsWith("(read-only)"));
        QVERIFY(e.dialogs.asked.last().startsWith("notice: The theme was copied to "));
        e.window->pressRedraw();
        QCOMPARE(kae::ini::IniFile(copy + "/desktop0.ini").readString("desktop0", "grid", ""), std::string("9"));
        QCOMPARE(e.value("desktop0", "grid"), std::string("2"));  // the original is untouched
    }

    // The program settings live in the settings file: a read-only theme
    // does not stop them, and nothing of the theme is written for them.
    void settingsAreSavedWhileTheThemeIsReadOnly() {
        FaultyDisk disk;
        kae::ini::ScopedFileCalls inPlace(disk);
        PageEditor e("");
        const std::string before = PageEditor::readAt(e.theme() + "desktop0.ini");
        disk.readOnlyFolder = e.theme();
        e.window->buildTrees();
        e.choose("Program Settings");
        e.control<QCheckBox>("cb_rescontrol")->click();
        e.window->pressRedraw();
        QVERIFY2(e.dialogs.asked.filter("error").isEmpty(), qPrintable(e.dialogs.asked.join("; ")));
        QVERIFY(QFile::exists(qgetenv("VARNISK_REGISTRY")));
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"), before);
    }
};

QTEST_MAIN(WriteFaultsTest)
#include "test_write_faults.moc"
