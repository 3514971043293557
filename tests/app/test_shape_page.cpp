// The Shape page through the real main window, offscreen: shapes loaded,
// edited by control name, written back, and the preview drawn as the core
// draws the section.

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include "app/pages/shape_page.h"
#include "app/widgets/colour_swatch.h"
#include "app/windows/indents_window.h"
#include "core/formats/bmp.h"
#include "core/graphics/shape_preview.h"
#include "core/ini/ini_file.h"
#include "core/ini/registry.h"
#include "page_fixture.h"
#include "support/picture_builder.h"
#include "support/shape_skin_builder.h"

using kae::app::ShapePage;
using kae::test::PageEditor;

namespace {


// The cast gives null if the page named "Shape" is of another class. The tests below use the
// result without a check, so such a change would crash them rather than fail them with a message.
ShapePage* shapePage(const PageEditor& e) { return qobject_cast<ShapePage*>(e.window->page("Shape")); }

// What the page's preview must show: the section as the core reads and draws it.
kae::Image expectedPreview(const PageEditor& e, const char* section, uint32_t previewColour = 0) {
    // Reads desktop0.ini from disk, not the page's controls. The result therefore matches the page
    // only right after loading or after applyPage() has written the edits. The 240 by 180 size
    // must equal the size of the page's own preview, because the pixel buffers are compared whole.
    kae::ini::IniFile file(e.theme() + "desktop0.ini");
    return kae::graphics::drawShapePreview(kae::graphics::readShapeLook(file, section), 240, 180, e.theme(),
                                           previewColour);
}

// No two pieces get the same three arguments, so the pieces can be told apart in a drawing. Piece
// 5, for example, gets 4 + 5 % 3 = 6, 4 + 5 / 3 = 5 and 25 * 5 = 125. The last piece gets 200,
// which still fits in a uint8_t.
std::array<kae::Image, 9> skinPieces() {
    std::array<kae::Image, 9> pieces;
    for (int i = 0; i < 9; ++i) pieces[size_t(i)] = kae::test::skinPiece(4 + i % 3, 4 + i / 3, uint8_t(25 * i));
    return pieces;
}

// Hidden windows are passed over, so a window that exists but is not on screen does not count. The
// result is null when none is visible, and callers must check it before use.
kae::app::IndentsWindow* shownIndentsWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* indents = qobject_cast<kae::app::IndentsWindow*>(w); indents && indents->isVisible()) return indents;
    return nullptr;
}

}  // namespace

// Each slot builds a PageEditor over a small theme text, chooses a section so that its page loads,
// and drives the controls by object name. It then applies the page and reads the stored keys back
// from the file. Where the drawing matters, the preview is compared with pixels drawn from that
// file. The class has no fields, so a slot must set up all that it needs itself.
class ShapePageTest : public QObject {
    Q_OBJECT

private slots:
    // A new shape (no keys) shows the read defaults and writes every key in order.
    void aNewShapeWritesEveryKeyInOrder() {
        // The section holds nothing but its type, so each value checked below is a default
        // supplied on reading.
        PageEditor e("[shape_1]\r\ntype=16\r\n");
        e.choose("shape_1");
        QCOMPARE(e.window->activePage(), QString("Shape"));
        QCOMPARE(e.window->findChild<QLabel*>("l_header")->text(), QString("   Shape:  \"shape_1\""));
        QCOMPARE(e.control("E_left")->text(), QString("0"));
        QCOMPARE(e.control("E_width")->text(), QString("100"));
        QCOMPARE(e.control("E_height")->text(), QString("100"));
        QCOMPARE(e.control("e_opacity_s")->text(), QString("100"));
        QCOMPARE(e.control<QSlider>("TrackBar2")->value(), 100);
        // Colours are stored as one decimal number with red in the lowest byte: 12632256 is
        // 0xC0C0C0, 16777215 is 0xFFFFFF and 8421504 is 0x808080.
        QCOMPARE(e.control<kae::app::ColourSwatch>("P_color_s")->colour(), 12632256u);
        QCOMPARE(e.control<kae::app::ColourSwatch>("p_color_sb")->colour(), 16777215u);
        QCOMPARE(e.control<kae::app::ColourSwatch>("p_color_sb2")->colour(), 8421504u);
        QCOMPARE(e.control("e_shape_border")->text(), QString("0"));
        QVERIFY(!e.control<QCheckBox>("cb_shape")->isChecked());
        // isHidden() tells whether the widget itself was hidden. isVisible() would also depend on
        // its parents being shown.
        QVERIFY(!e.control<QCheckBox>("cb_lock")->isHidden());
        QVERIFY(!e.control<QToolButton>("bf10000")->isHidden());
        QVERIFY(!e.control<QToolButton>("bf100000")->isHidden());
        QVERIFY(e.control("E_width")->isEnabled());
        // Filling the controls while loading must not count as an edit.
        QVERIFY(!e.window->isDirty());

        // Must come before the apply. An apply alone leaves out keys that the section lacks and no
        // one changed, as the next test shows.
        shapePage(e)->writeAbsentKeys();
        e.window->applyPage();
        QCOMPARE(e.keyLines("shape_1"),
                 QStringList({"type=16", "locked=0", "picture=", "x=0", "y=0", "width=100", "height=100", "align=1",
                              "opacity=100", "color=12632256", "border color=16777215", "border color 2=8421504",
                              "border width=0", "transparent=0", "ileft=0", "itop=0", "iright=0", "ibot=0"}));
    }

    // Every edit control marks the page, whoever changes it; the writer takes
    // what the controls hold, the indents from the Indents window's fields.
    void editsAreWrittenBack() {
        // The section starts with its type alone, so a key found after the apply was put there by
        // one of the edits.
        PageEditor e("[shape_1]\r\ntype=16\r\n");
        e.choose("shape_1");
        // The text names the edit in the failure message, since the loop checks them all on one
        // line.
        struct Edit {
            const char* what;
            std::function<void()> run;
        };
        // The edits add up on the same page, and the file is checked once after all of them. For
        // align, the default 1 gains 2 from bf10 and 32 from bf100000, which makes 35: the button
        // names read as binary numbers.
        const Edit edits[] = {
            {"x", [&] { e.control("E_left")->setText("12"); }},
            {"width", [&] { e.type("E_width", "80"); }},
            {"wallpaper", [&] { e.control("e_shape")->setText("sky.png"); }},
            {"opacity by the field", [&] { e.type("e_opacity_s", "40"); }},
            {"border width", [&] { e.control("e_shape_border")->setText("3"); }},
            {"transparent", [&] { e.control<QCheckBox>("cb_shape")->setChecked(true); }},
            {"locked", [&] { e.control<QCheckBox>("cb_lock")->setChecked(true); }},
            {"full height", [&] { e.control<QToolButton>("bf100000")->click(); }},
            {"anchor top", [&] { e.control<QToolButton>("bf10")->setChecked(true); }},
            {"colour", [&] {
                 // The answer must be in place before choose(), which asks for it at once. This
                 // colour is stored as 1 + 2 * 256 + 3 * 65536 = 197121.
                 e.dialogs.colorAnswers = {QColor(1, 2, 3)};
                 e.control<kae::app::ColourSwatch>("P_color_s")->choose();
             }},
            {"second border colour", [&] {
                 e.dialogs.colorAnswers = {QColor(0, 0, 255)};
                 e.control<kae::app::ColourSwatch>("p_color_sb2")->choose();
             }},
        };
        for (const Edit& edit : edits) {
            // Without this reset the first edit would leave the window dirty and the later checks
            // would prove nothing.
            e.window->setDirty(false);
            edit.run();
            QVERIFY2(e.window->isDirty(), edit.what);
        }
        // The dialog starts from the swatch's present colour, here the two read defaults.
        QCOMPARE(e.dialogs.asked.filter("colour:"), QStringList({"colour: #c0c0c0", "colour: #808080"}));
        // The typed 40 has moved the slider. The next two lines check the other direction, and 45
        // is the value that gets stored.
        QCOMPARE(e.control<QSlider>("TrackBar2")->value(), 40);
        e.control<QSlider>("TrackBar2")->setValue(45);
        QCOMPARE(e.control("e_opacity_s")->text(), QString("45"));
        // Full height shows the Indents button; the window's fields are written on apply.
        auto* indentsButton = e.control<QToolButton>("b_indents");
        QVERIFY(!indentsButton->isHidden());
        indentsButton->click();
        kae::app::IndentsWindow* indents = shownIndentsWindow();
        // A failed QVERIFY leaves the test here, before the null pointer is used.
        QVERIFY(indents);
        indents->findChild<QLineEdit*>("E_top")->setText("7");
        indents->findChild<QLineEdit*>("E_bot")->setText("-2");
        // Cancel does not take the typed fields back: the apply that follows still writes itop=7
        // and ibot=-2.
        indents->pressCancel();
        e.window->applyPage();
        // The keys edited, in order; those the section lacked and no one changed stay absent.
        QCOMPARE(e.keyLines("shape_1"),
                 QStringList({"type=16", "locked=1", "picture=sky.png", "x=12", "width=80", "align=35", "opacity=45",
                              "color=197121", "border color 2=16711680", "border width=3", "transparent=1", "itop=7",
                              "ibot=-2"}));
        for (const char* untouched : {"y", "height", "border color", "ileft", "iright"})
            QCOMPARE(e.value("shape_1", untouched), std::string("<absent>"));
    }

    // A border width outside 0..100 shows as 0, an opacity outside 0..100
    // clamped, a "transparent" other than 1 unchecked; unchanged they are
    // written back as stored, and a value typed is written as typed.
    void valuesTheControlsCannotShow() {
        // Both shapes stand in one file so that the end of the test can go straight from one to
        // the other. The first has values above the range, the second below it.
        PageEditor e("[shape_1]\r\ntype=16\r\nborder width=150\r\nopacity=250\r\ntransparent=2\r\n"
                     "[shape_2]\r\ntype=16\r\nborder width=-4\r\nopacity=-1\r\ntransparent=1\r\n");
        e.choose("shape_1");
        QCOMPARE(e.control("e_shape_border")->text(), QString("0"));
        QCOMPARE(e.control<QSlider>("TrackBar2")->value(), 100);
        QVERIFY(!e.control<QCheckBox>("cb_shape")->isChecked());
        // Nothing was edited, so the stored 150, 250 and 2 must survive although the controls show
        // 0, 100 and unchecked.
        e.window->applyPage();
        QCOMPARE(e.value("shape_1", "border width"), std::string("150"));
        QCOMPARE(e.value("shape_1", "opacity"), std::string("250"));
        QCOMPARE(e.value("shape_1", "transparent"), std::string("2"));

        // The range 0..100 governs what is shown on loading, not what may be typed: 150 is written
        // here, and 101 further down.
        e.type("e_shape_border", "150");
        e.control<QSlider>("TrackBar2")->setValue(30);
        // The box was shown unchecked for the stored 2, so one click checks it and writes 1. The
        // second click below writes 0: once the box has been used, the old 2 does not come back.
        e.control<QCheckBox>("cb_shape")->click();
        e.window->applyPage();
        QCOMPARE(e.value("shape_1", "border width"), std::string("150"));
        QCOMPARE(e.value("shape_1", "opacity"), std::string("30"));
        QCOMPARE(e.value("shape_1", "transparent"), std::string("1"));
        e.type("e_shape_border", "101");
        e.control<QCheckBox>("cb_shape")->click();
        e.window->applyPage();
        QCOMPARE(e.value("shape_1", "border width"), std::string("101"));
        QCOMPARE(e.value("shape_1", "transparent"), std::string("0"));

        // The next shape starts from its own values, not from what the last one kept.
        e.choose("shape_2");
        QCOMPARE(e.control("e_shape_border")->text(), QString("0"));
        QCOMPARE(e.control<QSlider>("TrackBar2")->value(), 0);
        QVERIFY(e.control<QCheckBox>("cb_shape")->isChecked());
        e.window->applyPage();
        QCOMPARE(e.value("shape_2", "border width"), std::string("-4"));
        QCOMPARE(e.value("shape_2", "opacity"), std::string("-1"));
        QCOMPARE(e.value("shape_2", "transparent"), std::string("1"));
    }

    // Loading and applying unchanged keeps every byte of the file: the keys
    // in their places, those the page does not write, the other sections.
    void loadThenApplyChangesNothing() {
        // The quotes, the unknown key, the comment and the following section would each be lost by
        // a writer that rebuilt the section from the controls.
        const std::string sections =
            "[shape_1]\r\ntype=16\r\nlocked=1\r\npicture=\"Frame.VSHAPE\"\r\nx=-7\r\ny=8\r\nwidth=300\r\n"
            "height=20\r\nalign=50\r\nopacity=40\r\ncolor=255\r\nborder color=65280\r\n"
            "border color 2=16711680\r\nborder width=7\r\ntransparent=0\r\nileft=1\r\nitop=2\r\niright=3\r\n"
            "ibot=4\r\nunknown key=kept\r\n; a comment\r\n\r\n[button_1]\r\ntype=1\r\n";
        // In a form's file: applying stamps the theme version into desktop0.ini.
        PageEditor e("");
        e.writeFile("form1.ini", "[form1]\r\ntype=10\r\n" + sections);
        // The editor was created before form1.ini existed, so the trees must be built again before
        // shape_1 can be chosen.
        e.window->buildTrees();
        e.choose("shape_1");
        // The control shows the file name without its quotes, while the comparison below demands
        // them back in the file.
        QCOMPARE(e.control("e_shape")->text(), QString("Frame.VSHAPE"));
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "form1.ini"), "[form1]\r\ntype=10\r\n" + sections);
    }

    // Text that is no integer in the border width stops the apply there:
    // the keys before it are written, it and those after it are not.
    void aBorderWidthThatIsNoNumberStopsTheApply() {
        PageEditor e("[shape_1]\r\ntype=16\r\n");
        e.choose("shape_1");
        // One edit goes to a key written before the border width and one, the check box, to a key
        // written after it. Together they show where the apply stopped. Pure red is stored as 255.
        e.dialogs.colorAnswers = {QColor(255, 0, 0)};
        e.control<kae::app::ColourSwatch>("p_color_sb2")->choose();
        e.type("e_shape_border", "abc");
        e.control<QCheckBox>("cb_shape")->click();
        e.window->pressRedraw();
        QCOMPARE(e.dialogs.asked.last(), QString("error: 'abc' is not a valid integer value"));
        QCOMPARE(e.value("shape_1", "border color 2"), std::string("255"));
        QCOMPARE(e.value("shape_1", "border width"), std::string("<absent>"));
        QCOMPARE(e.value("shape_1", "transparent"), std::string("<absent>"));
        // The window stays dirty because the edits were not all written.
        QVERIFY(e.window->isDirty());
    }

    // The preview is the core's drawing of what the page would write: after
    // loading, and after every kind of change, it equals the drawing of the
    // section as applied. The preview colour comes from the settings.
    void thePreviewFollowsEveryChange() {
        // At 50 pixels high the shape ends well above row 100, so the pixel checked there shows
        // the bare preview colour.
        PageEditor e("[shape_1]\r\ntype=16\r\nwidth=300\r\nheight=50\r\nborder width=2\r\n"
                     "picture=Frame.vshape\r\ncolor=255\r\n");
        e.writeFile("Frame.vshape",
                    [] {
                        std::vector<uint8_t> b = kae::test::makeShapeSkin(skinPieces(), kae::test::PieceFile::PngRgb);
                        return std::string(b.begin(), b.end());
                    }());
        kae::Image tile = kae::test::skinPiece(5, 4, 120, [](int x, int y) { return x == y; });
        PageEditor::writeAt(e.theme() + "tile.bmp", kae::formats::encodeBmp(tile));
        // This skin lies outside the theme directory. The browse edit below brings it in, after
        // which the field holds the bare name "far.vshape".
        PageEditor::writeAt(e.outside() + "far.vshape", kae::test::makeShapeSkin(skinPieces(), kae::test::PieceFile::Bmp24));
        // The setting must be stored before the shape is chosen, because choosing it already draws
        // the preview. 8421376 is 0x808000: no red, with green and blue at 128.
        kae::ini::Registry registry;
        registry.writeInteger("preview_color", 8421376);
        registry.flush();
        e.choose("shape_1");
        ShapePage* page = shapePage(e);
        QCOMPARE(page->preview().picture().width, 240);
        QCOMPARE(page->preview().picture().height, 180);
        QVERIFY(page->preview().picture().pixels == expectedPreview(e, "shape_1", 8421376).pixels);
        QCOMPARE(page->preview().picture().at(239, 100), kae::rgbaFromColorRef(8421376));  // below the shape

        struct Edit {
            const char* what;
            std::function<void()> run;
        };
        // The edits build on each other, and each must change the picture. When adding or moving
        // one, make sure that an earlier edit does not cover its effect, or the second check in
        // the loop fails.
        const Edit edits[] = {
            {"border width", [&] { e.type("e_shape_border", "5"); }},
            {"height", [&] { e.type("E_height", "120"); }},
            {"full height", [&] { e.control<QToolButton>("bf100000")->click(); }},
            {"full width", [&] { e.control<QToolButton>("bf10000")->click(); }},
            {"border colour", [&] {
                 e.dialogs.colorAnswers = {QColor(10, 20, 30)};
                 e.control<kae::app::ColourSwatch>("p_color_sb")->choose();
             }},
            {"a tiled bitmap", [&] { e.type("e_shape", "tile.bmp"); }},
            {"transparent", [&] { e.control<QCheckBox>("cb_shape")->click(); }},
            {"opaque again", [&] { e.control<QCheckBox>("cb_shape")->click(); }},
            {"no wallpaper", [&] { e.type("e_shape", ""); }},
            {"shape colour", [&] {
                 e.dialogs.colorAnswers = {QColor(0, 200, 0)};
                 e.control<kae::app::ColourSwatch>("P_color_s")->choose();
             }},
            {"a skin chosen and copied in", [&] {
                 // Two questions are answered in advance: the file to open, then yes to the
                 // question that follows it.
                 e.dialogs.fileAnswers = {QString::fromStdString(e.outside() + "far.vshape")};
                 e.dialogs.yesNoAnswers = {true};
                 e.control<QToolButton>("b_browse_sh")->click();
             }},
            {"border 0", [&] { e.type("e_shape_border", "0"); }},
        };
        for (const Edit& edit : edits) {
            // A copy, not a reference: the edit redraws the picture, and a reference would compare
            // the new picture with itself.
            kae::Image before = page->preview().picture();
            edit.run();
            // The expected drawing is read from the file, so the edit must be written before the
            // comparison.
            e.window->applyPage();
            QVERIFY2(page->preview().picture().pixels == expectedPreview(e, "shape_1", 8421376).pixels, edit.what);
            QVERIFY2(page->preview().picture().pixels != before.pixels, edit.what);
        }
        QCOMPARE(e.control("e_shape")->text(), QString("far.vshape"));
        QCOMPARE(e.dialogs.asked.filter("error"), QStringList());
    }

    // A transparent shape with a border shows only its border.
    void aTransparentShapeShowsOnlyItsBorder() {
        // 255 is red and 65280 is green. With a border of 3 on a shape of 40 by 30, pixel (1, 1)
        // lies in the border at the top left, (38, 28) in the one at the bottom right and (20, 15)
        // inside.
        PageEditor e("[shape_1]\r\ntype=16\r\nwidth=40\r\nheight=30\r\nborder width=3\r\ntransparent=1\r\n"
                     "border color=255\r\nborder color 2=65280\r\n");
        e.choose("shape_1");
        const kae::Image& picture = shapePage(e)->preview().picture();
        QCOMPARE(picture.at(1, 1), (kae::Rgba{255, 0, 0, 255}));
        QCOMPARE(picture.at(38, 28), (kae::Rgba{0, 255, 0, 255}));
        QCOMPARE(picture.at(20, 15), (kae::Rgba{0, 0, 0, 255}));  // the preview colour inside
        // The two colours meet at the top right corner. The last pixel of row 0 still has the
        // first colour, and the one just below it already has the second.
        QCOMPARE(picture.at(39, 0), (kae::Rgba{255, 0, 0, 255}));
        QCOMPARE(picture.at(39, 1), (kae::Rgba{0, 255, 0, 255}));
    }

    // A damaged skin shows the decoder's message once and an empty preview;
    // a size that is no integer does the same when its field is left.
    void aPreviewThatCannotBeDrawnSaysWhyOnce() {
        PageEditor e("[shape_1]\r\ntype=16\r\npicture=cut.vshape\r\n[shape_2]\r\ntype=16\r\n");
        std::vector<uint8_t> cut = kae::test::makeShapeSkin(skinPieces(), kae::test::PieceFile::PngRgb);
        // The cut falls at the end of the data, so the ninth piece is the one that cannot be read,
        // and the message has to name it.
        cut.resize(cut.size() - 10);
        PageEditor::writeAt(e.theme() + "cut.vshape", cut);
        e.choose("shape_1");
        QCOMPARE(e.dialogs.asked.filter("error").size(), 1);
        QVERIFY(e.dialogs.asked.last().contains("cut.vshape"));
        QVERIFY(e.dialogs.asked.last().contains("shape piece 9"));
        const kae::Image& picture = shapePage(e)->preview().picture();
        // An empty preview keeps its full size and is filled with opaque black.
        QVERIFY(picture.pixels == kae::Image(240, 180, {0, 0, 0, 255}).pixels);
        // Both edits change the drawing while the skin is still damaged, and neither may repeat
        // the message.
        e.type("E_width", "50");
        e.type("e_shape_border", "2");
        QCOMPARE(e.dialogs.asked.filter("error").size(), 1);

        e.choose("shape_2");
        QCOMPARE(e.dialogs.asked.filter("error").size(), 1);
        e.type("E_width", "wide");
        QCOMPARE(e.dialogs.asked.filter("error").size(), 2);
        QCOMPARE(e.dialogs.asked.last(), QString("error: 'wide' is not a valid integer value"));
        QVERIFY(shapePage(e)->preview().picture().pixels == kae::Image(240, 180, {0, 0, 0, 255}).pixels);
        // A valid width brings the preview back. Pixel (30, 50) lies inside the shape of 60 by the
        // default 100, so it has the default colour.
        e.type("E_width", "60");
        QVERIFY(shapePage(e)->preview().picture().at(30, 50) == kae::rgbaFromColorRef(12632256));
    }

    // Every control has a name for assistive technology and a place in the
    // Tab order, from the position panel down to "Transparent".
    void namesAndTabOrder() {
        // align=16 is the bit of bf10000. It is set so that b_indents is visible and takes its
        // place in the expected order.
        PageEditor e("[shape_1]\r\ntype=16\r\nalign=16\r\n");
        e.choose("shape_1");
        QWidget* page = e.window->page("Shape");
        QList<QWidget*> controls;
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(page)) controls << w;
        // Guards the loop below, which would pass without checking anything if no controls were
        // found.
        QVERIFY(controls.size() >= 20);
        for (QWidget* w : controls) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(a && !a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(w->objectName()));
        }
        const char* order[] = {"E_left", "E_top", "E_width", "E_height", "bf1", "bf10", "bf100", "bf1000", "bf10000",
                               "bf100000", "b_indents", "cb_lock", "e_shape", "b_browse_sh", "TrackBar2",
                               "e_opacity_s", "P_color_s", "p_color_sb", "p_color_sb2", "e_shape_border", "cb_shape"};
        QStringList visited;
        QWidget* w = page->findChild<QWidget*>("E_left");
        // The focus chain is a ring through the whole window, so widgets outside the page, hidden
        // ones and those that Tab skips are passed over. The walk ends after 21 names. The limit
        // of 200 steps ends it when fewer qualify, and the comparison then fails instead of the
        // loop running on.
        for (int i = 0; i < 200 && visited.size() < int(std::size(order)); ++i, w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(page) && page->isAncestorOf(w)) visited << w->objectName();
        QStringList wanted;
        for (const char* name : order) wanted << name;
        QCOMPARE(visited, wanted);
    }
};

// QTEST_MAIN creates the QApplication that the widgets need. The class is declared in a .cpp file,
// so its moc output has to be included after it.
QTEST_MAIN(ShapePageTest)
#include "test_shape_page.moc"
