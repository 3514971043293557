// The picture and icon commands of the Button page: open, export, paste,
// copy, delete, emptying the picture name, and the icon chooser, through the
// real page with dialogs answered by script.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTabWidget>
#include <QToolButton>

#include "app/pages/button_page.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/image/empty_picture.h"
#include "core/i18n/language.h"
#include "page_fixture.h"

using kae::Image;
using kae::Rgba;
using kae::app::ButtonPage;
using kae::test::PageEditor;

namespace {

// Drives the picture and icon buttons by clicking controls looked up by name, then checks the
// effects. A test opens an editor on a small theme text, chooses button_1 and queues the answers
// the file and question dialogs will give. The queueing has to come before the click, because the
// command takes its answers while the click runs. Results are read from the page's three state
// pictures, its text fields, the window's dirty flag, the log of dialogs asked and the files
// written. The clipboard is the one thing that outlives an editor and passes from test to test.
ButtonPage* buttonPage(PageEditor& e) { return qobject_cast<ButtonPage*>(e.window->page("Button")); }

bool isEmpty(const Image& image) { return kae::graphics::isEmptyPicture(image); }

// An .ico file with one 16 x 16 32-bit image of one colour.
std::vector<uint8_t> tinyIco(Rgba colour) {
    // The six-byte directory header: reserved 0, type 1 for an icon, one image. Together with the
    // 16-byte entry that follows it makes the image offset of 22 written below.
    std::vector<uint8_t> out{0, 0, 1, 0, 1, 0};
    auto le16 = [&](uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    // The low half goes first, so the value ends up little-endian as the format needs.
    auto le32 = [&](uint32_t v) { le16(v & 0xffff), le16(v >> 16); };
    // Info header, then 16 x 16 pixels of 4 bytes, then a one-bit mask whose 16 rows are padded to
    // 4 bytes: 40 + 1024 + 64 = 1128.
    const uint32_t imageSize = 40 + 16 * 16 * 4 + 16 * 4;
    out.insert(out.end(), {16, 16, 0, 0});
    le16(1), le16(32), le32(imageSize), le32(22);
    // The height is given as 32 for a 16-pixel icon, since an icon's bitmap header counts the
    // colour rows and the mask rows together.
    le32(40), le32(16), le32(32), le16(1), le16(32);
    // Six zero fields fill the header up to its 40 bytes; the fields above take 16 and these 24.
    for (int i = 0; i < 6; ++i) le32(0);
    // Pixels are stored blue first. With one colour throughout, the bottom-up row order makes no
    // difference.
    for (int i = 0; i < 16 * 16; ++i) out.insert(out.end(), {colour.b, colour.g, colour.r, colour.a});
    out.insert(out.end(), 16 * 4, 0);
    return out;
}

// Goes through the real clipboard and the paste button, so the picture lands on whichever tab is
// current; select the tab first. The image has no alpha channel, so the colour is opaque.
void pasteColour(PageEditor& e, int w, int h, Qt::GlobalColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QApplication::clipboard()->setImage(image);
    e.control<QToolButton>("b_paste")->click();
}

}  // namespace

// The slots build their own editors, so they can run alone or in another order.
class ButtonCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Every extension b_open knows, on the tab it acts on.
    void openBranches() {
        kae::formats::ButtonFile button;
        button.header = {0, 50, 40, {1, 2, 3}, 123, {24, 48, 64}, 1, 4, 3, 4, -5, 7, 11, 3, "Tahoma"};
        button.states = {Image(50, 40, {200, 0, 0, 255}), Image(50, 40, {0, 200, 0, 128}), Image(50, 40, {0, 0, 200, 255})};
        QImage photo(30, 20, QImage::Format_RGB32);
        photo.fill(QColor(0, 128, 255));
        struct Case {
            const char* file;
            std::vector<uint8_t> bytes;  // empty: written by Qt (the JPEG)
            int tab;
            std::vector<int> filledStates;
            int width;  // of the states filled
            const char* pictureAfter;
        } cases[] = {
            {"a.bmp", kae::formats::encodeBmp(Image(30, 20, {10, 20, 30, 255})), 1, {1}, 30, ""},
            {"b.jpg", {}, 0, {0}, 30, ""},
            {"c.png", kae::formats::encodePng(Image(30, 20, {1, 2, 3, 77})), 2, {2}, 30, ""},
            {"d.btn3",
             kae::formats::encodeButtonStripFile({Image(30, 20, {9, 9, 9, 255}), Image(30, 20, {8, 8, 8, 255}),
                                                  Image(30, 20, {7, 7, 7, 255})}),
             1, {0, 1, 2}, 30, "d.btn3"},
            {"e.vbtn", kae::formats::encodeButtonFile(button), 2, {0, 1, 2}, 50, "e.vbtn"},
            {"f.vclock", {1, 2, 3}, 0, {}, 0, ""},
        };
        // A fresh editor per case, so the three states start empty and the window unedited;
        // otherwise pictures from the case before would count as filled.
        for (const Case& c : cases) {
            PageEditor e("[button_1]\r\ntype=1\r\n");
            e.choose("button_1");
            std::string path = e.outside() + c.file;
            if (c.bytes.empty()) QVERIFY(photo.save(QString::fromStdString(path), "JPG"));
            else PageEditor::writeAt(path, c.bytes);
            // The tab matters for single pictures only: a.bmp on tab 1 fills state 1 alone, while
            // d.btn3 on the same tab fills states 0, 1 and 2.
            e.control<QTabWidget>("noteb")->setCurrentIndex(c.tab);
            e.dialogs.fileAnswers.push_back(QString::fromStdString(path));
            e.control<QToolButton>("b_open")->click();

            const auto& states = buttonPage(e)->statePictures();
            for (int s = 0; s < 3; ++s) {
                bool filled = std::find(c.filledStates.begin(), c.filledStates.end(), s) != c.filledStates.end();
                // Checks both directions: a state listed must hold a picture, and one not listed
                // must have stayed empty.
                QVERIFY2(isEmpty(states[size_t(s)]) != filled, c.file);
                if (filled) QCOMPARE(states[size_t(s)].width, c.width);
            }
            // Only the two button formats leave their file name in the field; a plain picture
            // leaves it blank.
            QCOMPARE(e.control("e_picture")->text(), QString(c.pictureAfter));
            // f.vclock fills nothing, so it must neither mark the page edited nor, by the next
            // check, raise an error.
            QCOMPARE(e.window->isDirty(), !c.filledStates.empty());
            QVERIFY2(e.dialogs.asked.filter("error").isEmpty(), qPrintable(e.dialogs.asked.join('\n')));
        }
    }

    // A .vbtn gives the page its header: sizes, offsets, colours, rotation, font.
    void openButtonFileTakesItsHeader() {
        PageEditor e("[button_1]\r\ntype=1\r\n");
        e.choose("button_1");
        kae::formats::ButtonFile button;
        button.header = {0, 50, 40, {1, 2, 3}, 123, {24, 48, 64}, 1, 4, 3, 4, -5, 7, 11, 3, "Tahoma"};
        button.states = {Image(50, 40, {200, 0, 0, 255}), Image(1, 1), Image(1, 1)};
        PageEditor::writeAt(e.outside() + "b.vbtn", kae::formats::encodeButtonFile(button));
        e.dialogs.fileAnswers.push_back(QString::fromStdString(e.outside() + "b.vbtn"));
        e.control<QToolButton>("b_open")->click();

        ButtonPage* page = buttonPage(e);
        // Index 1 is the second of the header's sizes {24, 48, 64}; the colour below is likewise
        // the third of {1, 2, 3}.
        QCOMPARE(page->iconSize(1), 48);
        QCOMPARE(page->textColour(2), 3u);
        QCOMPARE(page->textRotation(), 2);  // flags 4: -90 degrees
        QCOMPARE(e.control("e_label_x")->text(), QString("-5"));
        QCOMPARE(e.control("e_label_y")->text(), QString("7"));
        QCOMPARE(e.control("e_icon_x")->text(), QString("3"));
        // The size rule ran: the label 5 left of the picture widens the button by 5.
        QCOMPARE(e.control("E_width")->text(), QString("55"));
        QVERIFY(e.control<QLabel>("l_font")->text().startsWith("  Tahoma, 11, bold-italic"));
        // Applied, the button file is written into the theme under the name chosen.
        e.window->applyPage();
        // The file was opened from outside the theme, yet the key holds the bare name, because the
        // apply puts a copy of that name in the theme folder.
        QCOMPARE(e.value("button_1", "picture"), std::string("b.vbtn"));
        QCOMPARE(kae::formats::readButtonFile(e.theme() + "b.vbtn").header.textX, int16_t(-5));
    }

    // A .bmp picture is read as a strip but never written back.
    void bmpPictureLeftAloneOnApply() {
        PageEditor e("[button_1]\r\ntype=1\r\npicture=keep.bmp\r\n");
        std::vector<uint8_t> bmp = kae::formats::encodeBmp(Image(60, 10, {50, 60, 70, 255}));
        e.writeFile("keep.bmp", std::string(bmp.begin(), bmp.end()));
        e.choose("button_1");
        // The 60-pixel strip is cut into three states of 60 / 3 = 20 pixels.
        QCOMPARE(buttonPage(e)->statePictures()[2].width, 20);
        // The page must really hold a different picture; without this edit an unchanged file would
        // prove nothing.
        pasteColour(e, 24, 12, Qt::red);
        e.window->applyPage();
        QCOMPARE(PageEditor::readAt(e.theme() + "keep.bmp"), std::string(bmp.begin(), bmp.end()));
        QCOMPARE(e.value("button_1", "picture"), std::string("keep.bmp"));
    }

    // The chosen filter decides the format and the extension appended.
    void exportFiltersAndExtensions() {
        PageEditor e("[button_1]\r\ntype=1\r\n");
        e.choose("button_1");
        e.control<QToolButton>("b_save")->click();
        QVERIFY(e.dialogs.asked.filter("save:").isEmpty());  // no Normal picture: nothing to export
        // Fills Normal only. Highlight and Click stay empty, which the strip check below relies
        // on.
        pasteColour(e, 20, 10, Qt::red);

        enum Kind { ButtonFile, Strip, Png };
        struct Case {
            int filter;  // -1: the chooser does not tell
            const char* typed;
            const char* written;
            Kind kind;
        } cases[] = {
            {0, "out", "out.vbtn", ButtonFile},  {0, "up.VBTN", "up.VBTN", ButtonFile},
            {1, "strip", "strip.btn3", Strip},   {2, "b.png", "b.png.bmp", Strip},
            {3, "p", "p.png", Png},              {-1, "x.png", "x.png", Png},
            {-1, "y", "y.vbtn", ButtonFile},     {-1, "z.Btn3", "z.Btn3", Strip},
        };
        // The written names all differ, so no case finds a file left by an earlier one and runs
        // into the replace question. With filter -1 the typed extension decides, and a name
        // without one becomes a .vbtn.
        for (const Case& c : cases) {
            e.dialogs.filterAnswers.push_back(c.filter);
            e.dialogs.fileAnswers.push_back(QString::fromStdString(e.outside() + c.typed));
            e.control<QToolButton>("b_save")->click();
            std::string bytes = PageEditor::readAt(e.outside() + c.written);
            QVERIFY2(!bytes.empty(), c.written);
            auto data = reinterpret_cast<const uint8_t*>(bytes.data());
            if (c.kind == ButtonFile) {
                QCOMPARE(kae::formats::decodeButtonFile(data, bytes.size(), c.written).states[0].width, 20);
            } else if (c.kind == Png) {
                QCOMPARE(kae::formats::decodePng(data, bytes.size(), c.written).width, 20);
            } else {
                // A .btn3 strip decodes as a bitmap too, so one branch serves both extensions.
                Image strip = kae::formats::decodeBmp(data, bytes.size(), c.written);
                // Three states of 20 pixels side by side. Highlight covers x 20 to 39, so x = 30
                // falls inside it and shows the magenta fill.
                QCOMPARE(strip.width, 60);
                QCOMPARE(strip.at(30, 5), (Rgba{255, 0, 255, 255}));  // the empty Highlight third
            }
        }
        QCOMPARE(e.dialogs.asked.last().count(";;"), 3);  // four filters

        // An existing file is replaced only on Yes.
        std::string existing = e.outside() + "out.vbtn";
        PageEditor::writeAt(existing, std::string("old"));
        // No comes first, so the old content is still there for the Yes pass to replace.
        for (bool yes : {false, true}) {
            e.dialogs.filterAnswers.push_back(0);
            e.dialogs.fileAnswers.push_back(QString::fromStdString(existing));
            e.dialogs.yesNoAnswers.push_back(yes);
            e.control<QToolButton>("b_save")->click();
            QString message9 = QString::fromStdString(kae::i18n::messageText({e.state.programPath, "English"}, 9));
            QCOMPARE(e.dialogs.asked.last(), "question: " + QString::fromStdString(existing) + message9);
            QCOMPARE(PageEditor::readAt(existing) == "old", !yes);
        }
    }

    void pasteCopyDeleteAndEmptyingTheName() {
        PageEditor e("[button_1]\r\ntype=1\r\npicture=p.vbtn\r\n");
        e.choose("button_1");
        // Replaces any image an earlier test left on the shared clipboard, so the paste really
        // finds no picture.
        QApplication::clipboard()->setText("no picture");
        e.control<QToolButton>("b_paste")->click();
        QVERIFY(!e.window->isDirty());  // nothing on the clipboard to paste

        pasteColour(e, 20, 10, Qt::red);
        QCOMPARE(e.control("E_width")->text(), QString("20"));  // on the Normal tab the size follows the picture
        e.control<QTabWidget>("noteb")->setCurrentIndex(1);
        pasteColour(e, 30, 30, Qt::green);
        QCOMPARE(buttonPage(e)->statePictures()[1].width, 30);
        e.control<QToolButton>("b_copy")->click();
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(30, 30));

        // Deletes the current tab's picture only: Highlight goes, Normal stays.
        e.control<QToolButton>("b_del")->click();
        QVERIFY(isEmpty(buttonPage(e)->statePictures()[1]));
        QVERIFY(!isEmpty(buttonPage(e)->statePictures()[0]));
        QCOMPARE(e.control("e_picture")->text(), QString(""));

        e.control<QTabWidget>("noteb")->setCurrentIndex(0);
        // The field is already blank here, so a name is typed first to make the emptying a real
        // change.
        e.type("e_picture", "x.vbtn");
        e.type("e_picture", "");
        // Normal still held its picture after the delete above, so this shows that clearing the
        // name empties the states whichever tab is current.
        for (const Image& s : buttonPage(e)->statePictures()) QVERIFY(isEmpty(s));
    }

    // b_icon: a file in the theme is named bare; an .ico from elsewhere asks
    // message 8 and is copied on Yes; a module from elsewhere is named by its path.
    void iconChooser() {
        struct Case {
            const char* name;
            bool inTheme;
            std::optional<bool> answer;  // the copy question, when it is asked
            bool bareName, copied;
        } cases[] = {
            {"i.ico", false, true, true, true},
            {"i.ico", false, false, false, false},
            {"i.ico", true, std::nullopt, true, false},
            {"lib.dll", false, std::nullopt, false, false},
        };
        for (const Case& c : cases) {
            PageEditor e("[button_1]\r\ntype=1\r\n");
            e.choose("button_1");
            std::string path = (c.inTheme ? e.theme() : e.outside()) + c.name;
            // The bytes are an icon even for lib.dll; the cases differ in name and place, not in
            // content.
            PageEditor::writeAt(path, tinyIco({0, 200, 0, 255}));
            e.dialogs.fileAnswers.push_back(QString::fromStdString(path));
            // An answer is queued only where the question is expected, and the same optional then
            // tells whether message 8 must be in the log.
            if (c.answer) e.dialogs.yesNoAnswers.push_back(*c.answer);
            e.control<QToolButton>("b_icon")->click();

            QString message8 = QString::fromStdString(kae::i18n::messageText({e.state.programPath, "English"}, 8));
            QCOMPARE(e.dialogs.asked.contains("question: " + message8), c.answer.has_value());
            // Refusing the copy still sets the icon, but by its full path, as for a module outside
            // the theme.
            QCOMPARE(e.control("E_icon")->text(), c.bareName ? QString(c.name) : QString::fromStdString(path));
            QCOMPARE(std::filesystem::exists(e.theme() + c.name), c.inTheme || c.copied);
            QVERIFY(e.window->isDirty());
        }
        // Cancelled: the reference stays, the page counts as edited.
        PageEditor e("[button_1]\r\ntype=1\r\nicon=keep.ico\r\n");
        e.choose("button_1");
        // No file answer was queued, which stands for a cancelled chooser.
        e.control<QToolButton>("b_icon")->click();
        QCOMPARE(e.control("E_icon")->text(), QString("keep.ico"));
        QVERIFY(e.window->isDirty());
    }
};

// Supplies a main that creates the application object before the slots run; widgets and the
// clipboard need it.
QTEST_MAIN(ButtonCommandsTest)
#include "test_button_commands.moc"
