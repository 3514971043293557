// The sound page through the real main window, offscreen: the five sounds
// of the theme, browsed, copied into the theme on apply after the question,
// played and deleted, and the switch that turns sounds on.

#include <QCheckBox>
#include <QToolButton>

#include "core/ini/registry.h"
#include "core/files/theme_folder.h"
#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

std::string registryPath() { return qEnvironmentVariable("VARNISK_REGISTRY").toStdString(); }

const QString kSaveQuestion = "question: Do you want to save these changes to the theme folder?";

void openSoundPage(PageEditor& e) {
    e.control<QToolButton>("b_themetree")->click();
    e.choose("Sounds");
    QCOMPARE(e.window->activePage(), QString("sound"));
}

// A small file standing for a WAV file (the page copies it, it does not read it).
std::string soundAt(const std::string& path, const std::string& bytes = "RIFF....WAVE") {
    PageEditor::writeAt(path, bytes);
    return path;
}

}  // namespace

class SoundPageTest : public QObject {
    Q_OBJECT

private slots:
    // Each slot shows the bare name of its file when the theme has it.
    void theSlotsShowTheThemesFiles() {
        PageEditor e("");
        soundAt(e.theme() + "start.wav");
        soundAt(e.theme() + "Menu.WAV");
        openSoundPage(e);
        QCOMPARE(e.control("es1")->text(), QString("start.wav"));
        QCOMPARE(e.control("es2")->text(), QString());
        QCOMPARE(e.control("es6")->text(), QString("Menu.WAV"));
        QVERIFY(e.control<QCheckBox>("cb_play")->isChecked());  // absent: on
        QVERIFY(!e.window->isDirty());
    }

    // A browsed file is copied under the slot's name on apply; loaded again,
    // the slot shows the bare name, and applying again copies nothing.
    void aBrowsedSoundIsCopiedIntoTheTheme() {
        PageEditor e("");
        const std::string chosen = soundAt(e.outside() + "a.wav", "first sound");
        openSoundPage(e);
        e.dialogs.fileAnswers.push_back(QString::fromStdString(chosen));
        e.control<QToolButton>("bs1")->click();
        QCOMPARE(e.dialogs.asked.last(), QString("open: Open | WAV files (*.wav)"));
        QCOMPARE(e.control("es1")->text(), QString::fromStdString(chosen));
        QVERIFY(e.window->isDirty());
        e.dialogs.yesNoAnswers.push_back(true);
        e.window->applyPage();
        QCOMPARE(e.dialogs.asked.last(), kSaveQuestion);
        QCOMPARE(PageEditor::readAt(e.theme() + "start.wav"), std::string("first sound"));
        QCOMPARE(kae::ini::Registry(registryPath()).readInteger("playsounds", 7), 1);

        openSoundPage(e);
        QCOMPARE(e.control("es1")->text(), QString("start.wav"));
        std::filesystem::remove(chosen);
        e.dialogs.yesNoAnswers.push_back(true);
        e.window->applyPage();
        QCOMPARE(e.dialogs.asked.last(), kSaveQuestion);  // nothing else: no copy tried
        QCOMPARE(PageEditor::readAt(e.theme() + "start.wav"), std::string("first sound"));
    }

    // Answering No writes nothing: no copy, and "playsounds" as it was.
    void noToTheQuestionWritesNothing() {
        PageEditor e("");
        PageEditor::writeAt(registryPath(), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]\r\n"
                                            "\"playsounds\"=dword:00000001\r\n");
        const std::string before = PageEditor::readAt(registryPath());
        openSoundPage(e);
        e.control("es2")->setText(QString::fromStdString(soundAt(e.outside() + "b.wav")));
        e.control<QCheckBox>("cb_play")->setChecked(false);
        e.dialogs.yesNoAnswers.push_back(false);
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(registryPath()), before);
        QVERIFY(!kae::theme::fileExists(e.theme() + "click.wav"));
        e.dialogs.yesNoAnswers.push_back(true);
        e.window->applyPage();
        QCOMPARE(kae::ini::Registry(registryPath()).readInteger("playsounds", 7), 0);
        QVERIFY(kae::theme::fileExists(e.theme() + "click.wav"));
    }

    // A copy that fails is said, naming the sound and why; the others are
    // copied and "playsounds" is written.
    void aFailedCopyIsReportedAndTheOthersAreCopied() {
        PageEditor e("");
        openSoundPage(e);
        e.control("es1")->setText(QString::fromStdString(e.outside() + "missing.wav"));
        e.control("es3")->setText(QString::fromStdString(soundAt(e.outside() + "c.wav", "over")));
        e.control<QCheckBox>("cb_play")->setChecked(false);
        e.dialogs.yesNoAnswers.push_back(true);
        e.window->pressRedraw();
        QCOMPARE(PageEditor::readAt(e.theme() + "over.wav"), std::string("over"));
        QVERIFY(!kae::theme::fileExists(e.theme() + "start.wav"));
        QCOMPARE(kae::ini::Registry(registryPath()).readInteger("playsounds", 7), 0);
        QString error = e.dialogs.asked.last();
        QVERIFY2(error.startsWith("error: ") && error.contains("Start (start.wav)") &&
                     error.contains(QString::fromStdString(e.outside() + "missing.wav")) && !error.contains("(over.wav)"),
                 qPrintable(error));
    }

    // Delete asks first; Yes deletes the theme's file and loads the page again.
    // A slot holding a path, or naming no file of the theme, asks nothing.
    void deleteAsksThenDeletesTheThemesFile() {
        PageEditor e("");
        soundAt(e.theme() + "click.wav");
        openSoundPage(e);
        e.dialogs.yesNoAnswers.push_back(false);
        e.control<QToolButton>("ds2")->click();
        QCOMPARE(e.dialogs.asked.last(), QString("question: Do you really want to delete the file \"click.wav\" ?"));
        QVERIFY(kae::theme::fileExists(e.theme() + "click.wav"));

        e.dialogs.yesNoAnswers.push_back(true);
        e.control<QToolButton>("ds2")->click();
        QVERIFY(!kae::theme::fileExists(e.theme() + "click.wav"));
        QCOMPARE(e.control("es2")->text(), QString());
        QVERIFY(!e.window->isDirty());

        const int asked = int(e.dialogs.asked.size());
        e.control("es1")->setText(QString::fromStdString(soundAt(e.theme() + "start.wav")));  // a full path
        e.control<QToolButton>("ds1")->click();
        e.control<QToolButton>("ds3")->click();  // empty
        e.control("es4")->setText("nothere.wav");
        e.control<QToolButton>("ds4")->click();
        QCOMPARE(int(e.dialogs.asked.size()), asked);
        QVERIFY(kae::theme::fileExists(e.theme() + "start.wav"));
    }

    // Play with no file, a missing file or no audio output plays nothing and says nothing.
    void playingWhatIsNotThereSaysNothing() {
        PageEditor e("");
        soundAt(e.theme() + "form.wav", "not really a sound");
        openSoundPage(e);
        e.control("es2")->setText("gone.wav");
        e.control("es3")->setText(QString::fromStdString(e.outside() + "gone.wav"));
        for (const char* play : {"ps1", "ps2", "ps3", "ps4"}) e.control<QToolButton>(play)->click();
        QCoreApplication::processEvents();
        QVERIFY2(e.dialogs.asked.isEmpty(), qPrintable(e.dialogs.asked.join("\n")));
    }
};

QTEST_MAIN(SoundPageTest)
#include "test_sound_page.moc"
