// Choosing another interface language: the registry values and the copy of
// the language's main menu into the user's overlay of the editor's folder.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/language_change.h"
#include "core/error.h"
#include "core/ini/registry.h"
#include "page_fixture.h"

namespace {

// Makes the parent folder first, since an ofstream does not create folders and would write
// nothing.
void writeFile(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
}

// A file that cannot be opened also reads as an empty string, so the tests check for absence with
// QFile::exists.
std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

class LanguageChangeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString installed_;
    QString overlay_;
    QString registry_;
    kae::EditorState state_;

    // Opened anew on each call, so a check sees what the change left in the file and not values
    // held by an earlier object.
    kae::ini::Registry registry() const { return kae::ini::Registry(registry_.toStdString()); }

private slots:
    void init() {
        // Replacing the pointer deletes the previous test's folder, so each test starts without a
        // registry file or an overlay. The folder paths end with a slash because file names are
        // appended to them directly.
        dir_ = std::make_unique<QTemporaryDir>();
        installed_ = dir_->path() + "/installed/";
        overlay_ = dir_->path() + "/overlay/";  // not made yet: the change makes it
        registry_ = dir_->path() + "/registry.reg";
        qputenv("VARNISK_REGISTRY", registry_.toUtf8());
        QDir().mkpath(installed_ + "languages");
        state_ = {};
        state_.programPath = installed_.toStdString();
        state_.overlayPath = overlay_.toStdString();
    }

    // The second case runs on the state the first one left, so it also covers switching back from
    // German. The registry keeps the full name "English (default)", while state_.language gets the
    // short "English".
    void registryValues() {
        struct Case {
            const char* chosen;
            const char* mainMenu;
            const char* stateLanguage;
        };
        writeFile(installed_ + "languages/German.mnu", "[menu]\r\n");
        writeFile(installed_ + "mainmenu.mnu", "[menu]\r\n");
        for (const Case& c : {Case{"German", "German.mnu", "German"},
                              Case{"English (default)", "mainmenu.mnu", "English"}}) {
            kae::app::LanguageChange change = kae::app::changeLanguage(state_, c.chosen);
            QCOMPARE(registry().readString("language"), std::string(c.chosen));
            QCOMPARE(registry().readString("mmenu"), std::string(c.mainMenu));
            QCOMPARE(change.language, std::string(c.chosen));
            QCOMPARE(change.mainMenuFile, std::string(c.mainMenu));
            QCOMPARE(state_.language, std::string(c.stateLanguage));
        }
    }

    void menuIsCopiedIntoTheOverlayOnce() {
        const std::string menu = "[item0]\r\ncaption=Hilfe\r\n";
        writeFile(installed_ + "languages/German.mnu", menu);
        kae::app::LanguageChange change = kae::app::changeLanguage(state_, "German");
        // copiedMenu is the full path of a copy made by this call and empty when none was made,
        // whereas mainMenuFile is a bare file name.
        QCOMPARE(change.copiedMenu, (overlay_ + "German.mnu").toStdString());
        QCOMPARE(readFile(overlay_ + "German.mnu"), menu);
        QVERIFY(!QFile::exists(installed_ + "German.mnu"));  // the installed folder stays as shipped

        // The copy is the user's now: a second change keeps it as edited.
        writeFile(overlay_ + "German.mnu", "edited");
        change = kae::app::changeLanguage(state_, "German");
        QVERIFY(change.copiedMenu.empty());
        QCOMPARE(readFile(overlay_ + "German.mnu"), std::string("edited"));
    }

    void menuBesideTheEditorIsNotShadowed() {
        writeFile(installed_ + "languages/German.mnu", "from languages");
        // The name differs from German.mnu only in case. It must still count as the same menu, or
        // the copy in the overlay would take its place.
        writeFile(installed_ + "german.MNU", "shipped");
        QVERIFY(kae::app::changeLanguage(state_, "German").copiedMenu.empty());
        QVERIFY(!QFile::exists(overlay_ + "German.mnu"));
    }

    // A language without a main menu keeps the one chosen: the shell would have none.
    void languageWithoutMenu() {
        writeFile(installed_ + "mainmenu.mnu", "[menu]\r\n");
        // Stores mainmenu.mnu first, so that there is a chosen menu which the change to Dansk
        // could wrongly clear.
        kae::app::changeLanguage(state_, "English (default)");
        kae::app::LanguageChange change = kae::app::changeLanguage(state_, "Dansk");
        QVERIFY(change.copiedMenu.empty() && change.mainMenuFile.empty());
        QCOMPARE(registry().readString("language"), std::string("Dansk"));
        QCOMPARE(registry().readString("mmenu"), std::string("mainmenu.mnu"));
        QVERIFY(!QDir(overlay_).exists());
    }

    void namesThatAreNoLanguageChangeNothing() {
        // The German menu exists, so the calls below must fail because of the name and not for
        // want of a file. Empty names, "..", both kinds of slash and a line break are refused
        // before anything is written.
        writeFile(installed_ + "languages/German.mnu", "menu");
        for (const char* name : {"", "..", "../German", "languages/German", "a\\b", "Ger\nman"}) {
            QVERIFY_THROWS_EXCEPTION(kae::UserError, kae::app::changeLanguage(state_, QString::fromUtf8(name)));
            QVERIFY(!QFile::exists(registry_));
            QVERIFY(!QDir(overlay_).exists());
        }
    }

    void failedCopyLeavesTheRegistryAlone() {
        writeFile(installed_ + "languages/German.mnu", "menu");
        // A plain file takes the overlay's path, so the folder cannot be made and the copy fails.
        writeFile(dir_->path() + "/overlay", "a file where the folder should be");
        QVERIFY_THROWS_EXCEPTION(kae::UserError, kae::app::changeLanguage(state_, "German"));
        // The copy has to come before the registry and the state are written. In the other order a
        // failure would leave mmenu naming a menu that was never copied.
        QVERIFY(!QFile::exists(registry_));
        QCOMPARE(state_.language, std::string("English"));
    }

    // Through the program page of the real window, on a fresh account: to
    // German and back, a main menu that exists stays chosen, and the page
    // header speaks the language chosen at once.
    void thereAndBackKeepsTheMainMenuChosen() {
        // The window works on e.state, not on the state_ member that the other tests use.
        kae::test::PageEditor e("");
        const std::string overlay = e.state.overlayPath;
        // Reads the environment variable at each call instead of using registry_, so it follows
        // whichever registry file is set at that moment.
        auto mainMenu = [] { return kae::ini::Registry(qEnvironmentVariable("VARNISK_REGISTRY").toStdString()).readString("mmenu"); };
        auto header = [&] { return e.control<QLabel>("l_header")->text(); };
        // The names in the tree are translated as well, so the caller must pass the one for the
        // current language: "Hauptmenü" in German, "Main Menu" in English.
        auto showMainMenu = [&](const char* name) {
            e.choose(name);
            return e.control<QComboBox>("cb_menu2")->currentText();
        };
        e.control<QToolButton>("b_themetree")->click();
        e.choose("Program Settings");
        QCOMPARE(header(), QString("   Program Settings"));
        auto* languages = e.control<QComboBox>("cb_lang");
        QVERIFY(languages->findText("English (default)") >= 0);

        languages->setCurrentText("German");
        // The header changes with the selection alone; the main menu in the registry is checked
        // only after applyPage().
        QCOMPARE(header(), QString("   Programmeinstellungen"));
        e.window->applyPage();
        QCOMPARE(mainMenu(), std::string("German.mnu"));
        QVERIFY(QFile::exists(QString::fromStdString(overlay + "German.mnu")));
        QCOMPARE(showMainMenu("Hauptmenü"), QString("German.mnu"));
        QCOMPARE(e.control<QTableWidget>("menugrid")->item(0, 1)->text(), QString("Anwendungen"));

        // showMainMenu() has left the program page, so it is chosen again, now by its German name.
        e.choose("Programmeinstellungen");
        e.control<QComboBox>("cb_lang")->setCurrentText("English (default)");
        QCOMPARE(header(), QString("   Program Settings"));
        e.window->applyPage();
        QCOMPARE(mainMenu(), std::string("mainmenu.mnu"));
        QCOMPARE(showMainMenu("Main Menu"), QString("mainmenu.mnu"));
        QCOMPARE(e.control<QTableWidget>("menugrid")->item(0, 1)->text(), QString("Applications"));

        // Undo of the last choice puts German back, in the settings and on the window.
        e.dialogs.yesNoAnswers = {true, true, true};
        // Clicks undo until the German menu is back, three times at most, with one yes ready for
        // each click. If it never comes back, the comparison below fails instead of the loop
        // running on.
        for (int i = 0; i < 3 && mainMenu() != "German.mnu"; ++i) e.control<QToolButton>("b_undo")->click();
        QCOMPARE(mainMenu(), std::string("German.mnu"));
        QCOMPARE(e.state.language, std::string("German"));
        // The & marks a button's shortcut letter and is not part of the visible word.
        QCOMPARE(e.control<QPushButton>("b_close")->text().remove('&'), QString::fromUtf8("Schließen"));
    }
};

QTEST_MAIN(LanguageChangeTest)
#include "test_language_change.moc"
