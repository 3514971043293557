// The Form page through the real main window, offscreen: desktops and forms
// loaded, edited by control name and written back.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/pages/button_page.h"
#include "app/pages/form_page.h"
#include "app/widgets/picture_preview.h"
#include "core/formats/png.h"
#include "core/files/theme_folder.h"
#include "core/ini/ini_file.h"
#include "accessible_edit.h"
#include "page_fixture.h"

using kae::app::FormPage;
using kae::test::PageEditor;

namespace {

// The keys of a section in file order, each as key=value.

FormPage* formPage(const PageEditor& e) { return qobject_cast<FormPage*>(e.window->page("Form")); }

bool checked(const PageEditor& e, const char* item) { return e.control<QAction>(item)->isChecked(); }

}  // namespace

class FormPageTest : public QObject {
    Q_OBJECT

private slots:
    // A form without "closemethod" and "savebackground": close only by
    // command, caching on, the close effect shown; every key written in order.
    void aFormWritesEveryKeyInOrder() {
        PageEditor e("");
        e.writeFile("form1.ini", "[form1]\r\ntype=10\r\n");
        e.window->buildTrees();
        e.choose("form1");
        FormPage* page = formPage(e);
        QCOMPARE(e.window->activePage(), QString("Form"));
        QVERIFY(page->isForm());
        QVERIFY(e.control<QRadioButton>("rg_form_2")->isChecked());
        QVERIFY(e.control<QCheckBox>("cb_cash")->isChecked());
        QVERIFY(page->showsCloseEffect());
        QVERIFY(page->showsPosition());
        QVERIFY(e.control<QToolButton>("b_aso")->isHidden());
        QCOMPARE(e.control("E_width")->text(), QString("400"));
        QVERIFY(!e.window->isDirty());

        page->writeAbsentKeys();  // as for a new form
        e.type("E_grid", "8");
        e.type("E_left", "12");
        e.control<QRadioButton>("rg_form_0")->click();
        e.type("e_form", "sky.png");
        e.type("ea_form", "run \"a b\"");
        page->chooseStyle(4);
        page->clickEffect(2);
        e.control<QComboBox>("cb_effect")->setCurrentIndex(7);
        e.control<QComboBox>("cb_effect2")->setCurrentIndex(3);
        QVERIFY(e.window->isDirty());
        e.window->pressRedraw();

        QCOMPARE(e.keyLines("form1", "form1.ini"),
                 QStringList({"type=10", "grid=8", "alignf=1", "xf=12", "yf=50", "widthf=400", "heightf=400",
                              "closemethod=0", "savebackground=1", "wallpaper=sky.png", "autostart=run %a b%",
                              "autoclose=", "color=0", "wallpaper style=4", "wallpaper eff=2", "fontname=Arial",
                              "fontsize=8", "fontcolor1=0", "fontstyle=n", "defbutton=0", "effect=7", "effect2=3"}));
        QCOMPARE(e.control<QLabel>("Label29")->text(), QString("Fit by Width (Arrange to Center)"));
    }

    // Desktops: only desktop 0 has the panel switch; its panel mode shows the
    // position panel and writes the position keys; another desktop never does
    // (each written with every key of its page, as a new one is).
    void desktopsWritePositionOnlyForThePanel() {
        PageEditor e("panelmode=1\r\nxf=5\r\nalignf=48\r\ncloseMethod=1\r\n");
        e.writeFile("desktop1.ini", "[desktop1]\r\ntype=0\r\npanelmode=1\r\n");
        e.window->buildTrees();
        e.state.reloadLevel = 0;
        e.choose("desktop0");
        FormPage* page = formPage(e);
        QVERIFY(!page->isForm());
        QVERIFY(page->showsPosition());
        QVERIFY(!e.control<QToolButton>("b_aso")->isHidden());
        QVERIFY(e.control<QToolButton>("b_aso")->isChecked());
        QVERIFY(e.control<QWidget>("rg_form")->isHidden());
        QVERIFY(e.control<QCheckBox>("cb_cash")->isHidden());
        QVERIFY(!page->showsCloseEffect());
        QCOMPARE(e.state.reloadLevel, 0);  // loading the panel raised nothing
        page->writeAbsentKeys();
        e.window->applyPage();
        QCOMPARE(e.keyLines("desktop0", "desktop0.ini").mid(0, 8),
                 QStringList({"type=0", "panelmode=1", "xf=5", "alignf=48", "closeMethod=1", "grid=1", "yf=50",
                              "widthf=400"}));
        QCOMPARE(e.value("desktop0", "heightf"), std::string("400"));
        QCOMPARE(e.value("desktop0", "closemethod"), std::string("1"));  // left as it was

        // The switch hides the panel; the desktop is then written without it.
        e.control<QToolButton>("b_aso")->click();
        QVERIFY(!page->showsPosition());
        QVERIFY(e.window->isDirty());
        QCOMPARE(e.state.reloadLevel, 2);
        e.window->applyPage();
        QCOMPARE(e.value("desktop0", "panelmode"), std::string("0"));

        e.choose("desktop1");
        QVERIFY(e.control<QToolButton>("b_aso")->isHidden());
        QVERIFY(!page->showsPosition());
        page->writeAbsentKeys();
        e.type("E_grid", "4");
        e.window->applyPage();
        QCOMPARE(e.keyLines("desktop1", "desktop1.ini"),
                 QStringList({"type=0", "panelmode=1", "grid=4", "wallpaper=", "autostart=", "autoclose=", "color=0",
                              "wallpaper style=0", "wallpaper eff=0", "fontname=Arial", "fontsize=8",
                              "fontcolor1=0", "fontstyle=n", "defbutton=0", "effect=0"}));
    }

    // "wallpaper eff" 44 checks Mirror Left, Mirror Right and Mirror Bottom;
    // Mirror Left clicked in the menu toggles and clears Mirror Right.
    void theWallpaperMenu() {
        PageEditor e("wallpaper style=2\r\nwallpaper eff=44\r\n");
        e.choose("desktop0");
        FormPage* page = formPage(e);
        QVERIFY(checked(e, "m6") && checked(e, "m7") && checked(e, "m9"));
        QVERIFY(!checked(e, "m4") && !checked(e, "m5") && !checked(e, "m8"));
        QVERIFY(checked(e, "m3") && !checked(e, "m1"));
        QCOMPARE(e.control<QLabel>("Label29")->text(), QString("Stretched"));
        QCOMPARE(page->wallpaperEffects(), 44);

        e.control<QAction>("m6")->trigger();
        QVERIFY(!checked(e, "m6") && !checked(e, "m7") && checked(e, "m9"));
        e.control<QAction>("m8")->trigger();
        QVERIFY(checked(e, "m8") && !checked(e, "m9"));
        e.control<QAction>("m7")->trigger();
        e.control<QAction>("m13")->trigger();
        QVERIFY(checked(e, "m13") && !checked(e, "m3"));
        QCOMPARE(e.control<QLabel>("Label29")->text(), QString("Fit by Height (Arrange to Left)"));
        QVERIFY(e.window->isDirty());
        e.window->applyPage();
        QCOMPARE(e.value("desktop0", "wallpaper eff"), std::string("24"));
        QCOMPARE(e.value("desktop0", "wallpaper style"), std::string("6"));

        // A style no item stands for shows Centered with its caption, never the
        // caption of the desktop shown before.
        kae::ini::update(e.theme() + "desktop0.ini",
                         [](kae::ini::IniFile& f) { f.writeString("desktop0", "wallpaper style", "12"); });
        e.window->setDirty(false);
        e.choose("desktop0");
        QVERIFY(checked(e, "m1"));
        QCOMPARE(e.control<QLabel>("Label29")->text(), QString("Centered"));
    }

    // A stored alignment in hex is read as the shell reads it and stays as stored.
    void storedAlignInHex() {
        PageEditor e("");
        e.writeFile("form1.ini", "[form1]\r\ntype=10\r\nalignf=0x5\r\nxf=010\r\n");
        e.window->buildTrees();
        e.choose("form1");
        auto down = [&](const char* anchor) { return e.control<QToolButton>(anchor)->isChecked(); };
        QVERIFY(down("bf1") && down("bf100") && !down("bf10"));
        QCOMPARE(e.control("E_left")->text(), QString("10"));
        e.window->applyPage();
        QCOMPARE(e.value("form1", "alignf", "form1.ini"), std::string("0x5"));
        QCOMPARE(e.value("form1", "xf", "form1.ini"), std::string("010"));
    }

    // The close effects take the texts of the open effects they mirror.
    void effectListsInTheInterfaceLanguage() {
        PageEditor e("");
        e.window->applyTexts();
        auto* open = e.control<QComboBox>("cb_effect");
        auto* close = e.control<QComboBox>("cb_effect2");
        QCOMPARE(open->count(), 20);
        QCOMPARE(close->count(), 16);
        QCOMPARE(open->itemText(16), QString("Scroll to Right"));
        QCOMPARE(close->itemText(1), open->itemText(2));
        QCOMPARE(close->itemText(4), open->itemText(3));
        QCOMPARE(close->itemText(10), open->itemText(10));
        QCOMPARE(close->itemText(15), QString("Scale to mouse position"));
    }

    // Caching off hides the close effect, and the form then leaves "effect2"
    // as stored.
    void cachingOffLeavesTheCloseEffect() {
        PageEditor e("");
        e.writeFile("form1.ini", "[form1]\r\ntype=10\r\nsavebackground=0\r\neffect2=5\r\n");
        e.window->buildTrees();
        e.choose("form1");
        FormPage* page = formPage(e);
        QVERIFY(!page->showsCloseEffect());
        QVERIFY(e.control<QComboBox>("cb_effect2")->isHidden());
        QVERIFY(e.control<QLabel>("l_effect2")->isHidden());
        e.control<QComboBox>("cb_effect2")->setCurrentIndex(9);
        e.control<QCheckBox>("cb_cash")->click();  // on: shown
        QVERIFY(page->showsCloseEffect());
        e.control<QCheckBox>("cb_cash")->click();  // off again
        e.window->applyPage();
        QCOMPARE(e.value("form1", "effect2", "form1.ini"), std::string("5"));
        QCOMPARE(e.value("form1", "savebackground", "form1.ini"), std::string("0"));
    }

    // Loading and applying unchanged keeps every value, also those no control
    // stands for, and the keys the page does not write.
    void loadThenApplyChangesNothing() {
        const std::string section =
            "[form1]\r\ntype=10\r\ngrid=3\r\nalignf=50\r\nxf=-7\r\nyf=8\r\nwidthf=300\r\nheightf=200\r\n"
            "closemethod=7\r\nsavebackground=1\r\nwallpaper=Sky.PNG\r\nautostart=a %b%\r\nautoclose=c\r\n"
            "color=4294967295\r\nwallpaper style=12\r\nwallpaper eff=101\r\nfontname=Tahoma\r\nfontsize=11\r\n"
            "fontcolor1=255\r\nfontstyle=z\r\ndefbutton=30\r\neffect=25\r\neffect2=15\r\n"
            "ileft=1\r\ntext=Model\r\nunknown key=kept\r\n; a comment\r\n[button_1]\r\ntype=1\r\n";
        PageEditor e("");
        e.writeFile("form1.ini", section);
        e.window->buildTrees();
        e.choose("form1");
        FormPage* page = formPage(e);
        QCOMPARE(page->wallpaperEffects(), 101);
        QCOMPARE(page->wallpaperStyle(), 0);  // shown as Centered, written back as stored
        QCOMPARE(e.control<QComboBox>("cb_effect")->currentIndex(), -1);
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "form1.ini"), section);
    }

    // The wallpaper chooser: a file outside the theme is copied in on yes and
    // named by its full path on no; the preview shows what the name names,
    // and nothing, without a word, for a missing or damaged file.
    void choosingTheWallpaper() {
        PageEditor e("color=255\r\n");
        kae::Image blue(4, 2, {0, 0, 255, 255});
        PageEditor::writeAt(e.outside() + "far.png", kae::formats::encodePng(blue));
        e.writeFile("broken.png", "not a picture");
        e.choose("desktop0");
        auto* preview = e.control<kae::app::PicturePreview>("Image5");
        QVERIFY(!preview->hasPicture());

        e.dialogs.fileAnswers = {QString::fromStdString(e.outside() + "far.png"),
                                 QString::fromStdString(e.outside() + "far.png")};
        e.dialogs.yesNoAnswers = {true, false};
        e.control<QToolButton>("b_form_pic")->click();
        QCOMPARE(e.control("e_form")->text(), QString("far.png"));
        QVERIFY(kae::theme::fileExists(e.theme() + "far.png"));
        QVERIFY(preview->hasPicture());
        QCOMPARE(preview->picture().width, 4);
        QCOMPARE(e.dialogs.asked.first(), QString("open: Graphic files | Graphic files (*.bmp *jpg *.jpeg *png *.vshape)"));
        e.control<QToolButton>("b_form_pic")->click();
        QCOMPARE(e.control("e_form")->text(), QString::fromStdString(e.outside() + "far.png"));
        QVERIFY(e.window->isDirty());

        e.type("e_form", "broken.png");
        QVERIFY(!preview->hasPicture());
        e.type("e_form", "FAR.PNG");
        QVERIFY(preview->hasPicture());
        e.type("e_form", "gone.png");
        QVERIFY(!preview->hasPicture());
        QCOMPARE(e.dialogs.asked.filter("error").size(), 0);
    }

    // Edits made through the accessibility interface, as screen readers and
    // dictation make them, are written on "Close" like typed ones.
    void assistiveEditsAreWritten() {
        using kae::test::AccessibleEdit;
        PageEditor e("");
        e.writeFile("form1.ini", "[form1]\r\ntype=10\r\nsavebackground=1\r\n");
        e.window->buildTrees();
        e.choose("form1");
        struct Edit {
            const char* control;
            AccessibleEdit edit;
        } const edits[] = {
            {"E_grid", AccessibleEdit::replace("6")},    {"E_top", AccessibleEdit::replace("33")},
            {"e_form", AccessibleEdit::replace("a.png")}, {"ea_form2", AccessibleEdit::insert(0, "bye")},
            {"cb_cash", AccessibleEdit::toggle()},        {"rg_form_1", AccessibleEdit::toggle()},
        };
        for (const Edit& edit : edits) QVERIFY2(kae::test::editAccessibly(e.control<QWidget>(edit.control), edit.edit), edit.control);
        QVERIFY(e.window->isDirty());
        e.window->pressClose();
        QCOMPARE(e.value("form1", "grid", "form1.ini"), std::string("6"));
        QCOMPARE(e.value("form1", "yf", "form1.ini"), std::string("33"));
        QCOMPARE(e.value("form1", "wallpaper", "form1.ini"), std::string("a.png"));
        QCOMPARE(e.value("form1", "autoclose", "form1.ini"), std::string("bye"));
        QCOMPARE(e.value("form1", "savebackground", "form1.ini"), std::string("0"));
        QCOMPARE(e.value("form1", "closemethod", "form1.ini"), std::string("1"));
        QCOMPARE(e.value("form1", "effect2", "form1.ini"), std::string("<absent>"));  // caching went off
    }

    // Non-integer text in "Grid size:" stops the apply after "type".
    void aGridThatIsNoNumberStopsTheApply() {
        PageEditor e("");
        e.choose("desktop0");
        e.type("E_grid", "abc");
        e.type("e_form", "new.png");
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked.last(), QString("error: 'abc' is not a valid integer value"));
        QCOMPARE(e.value("desktop0", "wallpaper"), std::string("<absent>"));
        QVERIFY(e.window->isDirty());
    }

    // "Edit..." on a form edits that form's default button: the button keys
    // go into that form only, and never into another form applied later.
    void theDefaultButtonOfAFormStaysInThatForm() {
        PageEditor e("");
        e.writeFile("form1.ini", "[form1]\r\ntype=10\r\n");
        e.writeFile("form2.ini", "[form2]\r\ntype=10\r\n");
        e.window->buildTrees();
        e.choose("form1");
        e.control<QPushButton>("Button2")->click();
        QCOMPARE(e.window->activePage(), QString("Button"));
        e.type("E_hint", "Model");
        e.control<QToolButton>("b_listback")->click();
        QCOMPARE(e.window->activePage(), QString("Form"));
        QCOMPARE(e.value("form1", "text", "form1.ini"), std::string("Model"));
        QCOMPARE(e.value("form1", "type", "form1.ini"), std::string("10"));

        e.type("E_grid", "2");
        e.window->applyPage();  // the editor is still open on form1: the keys go in again
        QCOMPARE(e.value("form1", "text", "form1.ini"), std::string("Model"));

        e.choose("form2");
        e.type("E_grid", "3");
        e.choose("form1");
        QCOMPARE(e.value("form2", "grid", "form2.ini"), std::string("3"));
        QCOMPARE(e.value("form2", "text", "form2.ini"), std::string("<absent>"));
        QCOMPARE(e.value("desktop0", "text"), std::string("<absent>"));
    }
};

QTEST_MAIN(FormPageTest)
#include "test_form_page.moc"
