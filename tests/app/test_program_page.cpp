// The program page through the real main window, offscreen: the program
// settings of the registry with their defaults, written in their order, the
// theme folders, the language that changes at once and the preview colour
// that every preview takes.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "app/pages/button_preview.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/picture_preview.h"
#include "core/files/change_journal.h"
#include "core/ini/registry.h"
#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

std::string registryPath() { return qEnvironmentVariable("VARNISK_REGISTRY").toStdString(); }
kae::ini::Registry registry() { return kae::ini::Registry(registryPath()); }

void openProgramPage(PageEditor& e) {
    e.control<QToolButton>("b_themetree")->click();
    e.choose("Program Settings");
    QCOMPARE(e.window->activePage(), QString("program"));
}

bool checked(const PageEditor& e, const char* name) { return e.control<QAbstractButton>(name)->isChecked(); }

// A registry holding every value of the page, some of them as no control can show them.
const char* const kFullRegistry =
    "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]\r\n"
    "\"defaultpath\"=\"/themes/blue/\"\r\n\"dragging\"=dword:00000007\r\n\"d&d\"=dword:00000000\r\n"
    "\"mousepointer\"=dword:00000001\r\n\"language\"=\"English\"\r\n\"control resolution\"=dword:00000001\r\n"
    "\"trayicon\"=\"1\"\r\n\"copy_newfiles\"=dword:00000005\r\n\"show_creator\"=dword:00000000\r\n"
    "\"preview_color\"=dword:ff00ff00\r\n\"langicon\"=dword:00000000\r\n\"conicon\"=dword:00000001\r\n"
    "\"newthemever\"=dword:00000000\r\n\"run autostart\"=dword:00000001\r\n\"click delay\"=dword:00002328\r\n"
    "\"recfiles\"=dword:00000001\r\n";

}  // namespace

class ProgramPageTest : public QObject {
    Q_OBJECT

private slots:
    // With an empty registry every control shows the default of its value.
    void anEmptyRegistryShowsTheDefaults() {
        PageEditor e("");
        openProgramPage(e);
        QVERIFY(checked(e, "rg_dragging_1"));  // Left
        QVERIFY(checked(e, "rg_dd_1"));        // Yes
        QVERIFY(checked(e, "rg_mp_0"));        // Hand
        QCOMPARE(e.control<QComboBox>("cb_lang")->currentText(), QString("English"));
        QCOMPARE(e.control<QSpinBox>("UpDown8")->value(), 200);
        for (const char* on : {"cb_trayicon", "cb_langicon", "cb_conicon", "cb_recfiles", "cb_startup",
                               "cb_copy_newfiles", "cb_newthemever"})
            QVERIFY2(checked(e, on), on);
        for (const char* off : {"cb_rescontrol", "cb_show_creator"}) QVERIFY2(!checked(e, off), off);
        QCOMPARE(e.control<kae::app::ColourSwatch>("p_preview")->colour(), 0u);
        QCOMPARE(e.control("e_theme")->text(), QString());
        QCOMPARE(e.control("e_current")->text(), QString::fromStdString(e.theme()));
        QVERIFY(!e.window->isDirty());
    }

    // Applying writes every value in the page's order, each with its type;
    // the page marks the theme-wide change.
    void applyWritesEveryValueInOrder() {
        PageEditor e("");
        openProgramPage(e);
        e.control<QSpinBox>("UpDown8")->setValue(350);
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        kae::ini::Registry r = registry();
        const std::vector<std::string> order = {
            "defaultpath", "dragging", "d&d",       "mousepointer", "language", "control resolution",
            "trayicon",    "copy_newfiles", "show_creator", "preview_color", "langicon", "conicon",
            "newthemever", "run autostart", "click delay", "recfiles"};
        QCOMPARE(r.valueNames(), order);
        QCOMPARE(r.readInteger("click delay", 0), 350);
        QCOMPARE(r.readString("language"), std::string("English"));
        QVERIFY(r.bytes().find("\"dragging\"=dword:00000001") != std::string::npos);
        QVERIFY(r.bytes().find("\"control resolution\"=dword:00000000") != std::string::npos);
        QVERIFY(e.state.themeWideChanged);
    }

    // Loaded and applied unchanged, no value changes, not even one no control
    // can show (a dragging mode 7, a delay of 9000, a boolean stored as a
    // string or as 5, a colour with its high byte set).
    void applyingUnchangedChangesNoValue() {
        PageEditor e("");
        PageEditor::writeAt(registryPath(), kFullRegistry);
        openProgramPage(e);
        QVERIFY(!checked(e, "rg_dragging_0") && !checked(e, "rg_dragging_1") && !checked(e, "rg_dragging_2"));
        QCOMPARE(e.control<QSpinBox>("UpDown8")->value(), 5000);
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(registryPath()), std::string(kFullRegistry));
        // A control the user changes writes its value.
        e.control<QRadioButton>("rg_dragging_2")->click();
        e.window->applyPage();
        QCOMPARE(registry().readInteger("dragging", 0), 2);
        QCOMPARE(registry().readInteger("click delay", 0), 9000);
    }

    // The click delay is kept within 0 to 5000 milliseconds.
    void theClickDelayStaysWithinItsRange() {
        PageEditor e("");
        openProgramPage(e);
        auto* delay = e.control<QSpinBox>("UpDown8");
        QCOMPARE(delay->minimum(), 0);
        QCOMPARE(delay->maximum(), 5000);
        e.type("Edit5", "7000");
        QVERIFY(delay->value() <= 5000);
    }

    // "..." beside "Default theme:" takes the folder of the chosen desktop0.ini.
    void theDefaultThemeIsTheFolderOfTheChosenFile() {
        PageEditor e("");
        openProgramPage(e);
        e.dialogs.fileAnswers.push_back(QString::fromStdString(e.outside() + "desktop0.ini"));
        e.control<QToolButton>("SpeedButton2")->click();
        QCOMPARE(e.dialogs.asked.last(), QString("open: Open | Varnisk theme (desktop0.ini)"));
        QCOMPARE(e.control("e_theme")->text(), QString::fromStdString(e.outside()));
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(registry().readString("defaultpath"), e.outside());
    }

    // "..." beside "Current Theme:" takes on the chosen theme: its own trees,
    // an empty change journal, and nothing written into the settings for it.
    void anotherThemeShowsItsOwnTrees() {
        PageEditor e("[button_1]\r\ntype=1\r\n");
        const std::string other = e.outside() + "other/";
        std::filesystem::create_directories(other);
        PageEditor::writeAt(other + "desktop0.ini", "[desktop0]\r\ntype=0\r\n[picture_9]\r\ntype=3\r\n");
        openProgramPage(e);
        e.window->applyPage();  // one step in the journal
        QVERIFY(kae::ini::changeJournal().stepCount() > 0);
        const std::string before = PageEditor::readAt(registryPath());
        e.window->setDirty(false);

        e.dialogs.fileAnswers.push_back(QString::fromStdString(other + "desktop0.ini"));
        e.control<QToolButton>("SpeedButton8")->click();
        QCOMPARE(e.state.themePath, other);
        QCOMPARE(e.control("e_current")->text(), QString::fromStdString(other));
        QCOMPARE(e.window->activePage(), QString("program"));
        QCOMPARE(kae::ini::changeJournal().stepCount(), size_t(0));
        QCOMPARE(PageEditor::readAt(registryPath()), before);
        QStringList objects;
        for (const kae::theme::TreeNode& node : e.window->trees().objects.nodes)
            objects << QString::fromStdString(node.text);
        QVERIFY2(objects.contains("picture_9") && !objects.contains("button_1"), qPrintable(objects.join(" ")));
    }

    // Another language takes effect at once: the settings, the texts of the
    // window and the page; the shell will reload everything.
    void theLanguageChangesAtOnce() {
        PageEditor e("");
        openProgramPage(e);
        auto* languages = e.control<QComboBox>("cb_lang");
        QVERIFY(languages->findText("German") >= 0 && languages->findText("English") >= 0);
        QVERIFY(languages->findText("English") < languages->findText("German"));  // sorted
        languages->setCurrentText("German");
        QCOMPARE(registry().readString("language"), std::string("German"));
        QCOMPARE(registry().readString("mmenu"), std::string("German.mnu"));
        QCOMPARE(e.state.reloadLevel, 2);
        QVERIFY(e.window->isDirty());
        QCOMPARE(e.control<QPushButton>("b_redraw")->text(), QString("Neu zeichnen"));
        QLabel* caption = nullptr;
        for (QLabel* l : e.window->page("program")->findChildren<QLabel*>())
            if (l->buddy() == languages) caption = l;
        QVERIFY(caption);
        QCOMPARE(caption->text(), QString("Sprache:"));
        QCOMPARE(languages->currentText(), QString("German"));
        e.window->applyPage();
        QCOMPARE(registry().readString("language"), std::string("German"));
    }

    // A chosen preview colour shows at once in the previews of the other pages.
    void thePreviewColourRepaintsEveryPreview() {
        PageEditor e("[picture_1]\r\ntype=3\r\n");
        e.choose("picture_1");
        auto* picturePreview = e.control<kae::app::PicturePreview>("Image6");
        openProgramPage(e);
        e.dialogs.colorAnswers.push_back(QColor(0, 128, 255));
        e.control<kae::app::ColourSwatch>("p_preview")->click();
        QVERIFY(e.window->isDirty());
        QImage shown = picturePreview->grab().toImage();
        QCOMPARE(shown.pixelColor(shown.rect().center()), QColor(0, 128, 255));
        auto* buttonPreview = e.window->page("Button")->findChild<kae::app::ButtonPreview*>();
        QVERIFY(buttonPreview);
        QCOMPARE(buttonPreview->grab().toImage().pixelColor(2, 2), QColor(0, 128, 255));
        e.window->applyPage();
        QCOMPARE(registry().readInteger("preview_color", 0), 0xff8000);
    }
};

QTEST_MAIN(ProgramPageTest)
#include "test_program_page.moc"
