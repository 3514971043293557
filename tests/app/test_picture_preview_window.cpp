// The Picture Preview window of the analog clock page in its four modes:
// what it shows, opens, deletes, copies, pastes and saves, and what "Ok"
// hands back. Dialogs are answered by script.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/image_convert.h"
#include "app/windows/picture_preview_window.h"
#include "core/formats/bmp.h"
#include "core/files/file_io.h"
#include "core/formats/png.h"
#include "scripted_dialogs.h"

using kae::Image;
using kae::Rgba;
using kae::app::PicturePreviewWindow;
using kae::app::PreviewChange;
using kae::app::PreviewMode;
using kae::app::PreviewOutcome;
using kae::graphics::MaskedPicture;

namespace {

// A picture whose pixels differ, with alpha that varies.
Image picture(int w, int h, bool alpha = true) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.at(x, y) = {uint8_t(40 + x), uint8_t(90 + y), uint8_t(x * y), uint8_t(alpha ? 255 - 30 * x : 255)};
    image.source = kae::ImageSource::Png;
    image.pngColorType = alpha ? kae::PngColorType::RgbAlpha : kae::PngColorType::Rgb;
    return image;
}

// A background of 4 x 2: the left column fully transparent, the rest opaque.
MaskedPicture background() {
    MaskedPicture m{Image(4, 2, Rgba{200, 100, 50, 255}), Image(4, 2, Rgba{0, 0, 0, 255})};
    for (int y = 0; y < 2; ++y) m.mask.at(0, y) = Rgba{255, 255, 255, 255};
    return m;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

class PicturePreviewWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    struct Editor {
        kae::EditorState state;
        kae::test::ScriptedDialogs dialogs;
        QWidget mainWindow;
        PicturePreviewWindow window;
        std::optional<PreviewOutcome> accepted;
        explicit Editor(const QString& folder) : window(state, dialogs, &mainWindow) {
            state.themePath = folder.toStdString() + "/";
            state.programPath = KAE_SOURCE_DIR "/data/";
            mainWindow.show();
        }
        void open(PreviewMode mode, const Image& shown, const MaskedPicture& face = background(),
                  uint32_t panel = 0x00336699) {
            accepted.reset();
            window.open(mode, shown, face, panel, [this](const PreviewOutcome& o) { accepted = o; });
        }
        QPushButton* button(const char* name) const { return window.findChild<QPushButton*>(name); }
        std::string path(const std::string& name) const { return state.themePath + name; }
    };

    QString freshFolder() {
        static int n = 0;
        QString folder = dir_.path() + QString("/t%1").arg(++n);
        std::filesystem::create_directories(folder.toStdString());
        return folder;
    }

private slots:
    void initTestCase() { qputenv("VARNISK_REGISTRY", (dir_.path() + "/registry.reg").toUtf8()); }

    // What each mode offers: Copy and Paste, the files it opens and saves.
    void modesOfferTheirCommandsAndFiles() {
        struct Case {
            PreviewMode mode;
            bool clipboard;
            const char* pattern;
            const char* proposed;
        } const cases[] = {
            {PreviewMode::DigitsPicture, true, "*.bmp", "Untitled 1.bmp"},
            {PreviewMode::Background, false, "*.png", "Untitled 1.png"},
            {PreviewMode::TopPicture, false, "*.png", "Untitled 1.png"},
            {PreviewMode::HandPicture, true, "*.png", "Untitled 1.png"},
        };
        for (const Case& c : cases) {
            Editor e(freshFolder());
            e.open(c.mode, picture(3, 3));
            QVERIFY(e.window.isVisible());
            QVERIFY(!e.mainWindow.isEnabled());
            QCOMPARE(e.window.windowTitle(), QString("Picture Preview"));
            QCOMPARE(e.button("b_copypic")->isVisibleTo(&e.window), c.clipboard);
            QCOMPARE(e.button("b_pastepic")->isVisibleTo(&e.window), c.clipboard);
            e.window.openPicture();
            QCOMPARE(e.dialogs.asked.last(), QString("open: Open ... | Graphic files (%1)").arg(c.pattern));
            e.window.savePicture();
            QCOMPARE(e.dialogs.asked.last(), QString("save: Save as ... | Graphic files (%1)").arg(c.pattern));
            QCOMPARE(e.dialogs.proposedPaths.last(), QString::fromStdString(e.path(c.proposed)));
            e.window.pressCancel();
            QVERIFY(!e.window.isVisible());
            QVERIFY(e.mainWindow.isEnabled());
            QVERIFY(!e.accepted);  // Cancel hands nothing back
        }
    }

    void saveAsProposesTheFirstFreeUntitledName() {
        Editor e(freshFolder());
        writeBytes(e.path("Untitled 1.png"), {1});
        writeBytes(e.path("Untitled 2.png"), {2});
        writeBytes(e.path("Untitled 1.bmp"), {3});
        e.open(PreviewMode::HandPicture, picture(3, 3));
        e.window.savePicture();
        QCOMPARE(e.dialogs.proposedPaths.last(), QString::fromStdString(e.path("Untitled 3.png")));
        e.open(PreviewMode::DigitsPicture, picture(3, 3));
        e.window.savePicture();
        QCOMPARE(e.dialogs.proposedPaths.last(), QString::fromStdString(e.path("Untitled 2.bmp")));
    }

    // The chosen name gets the extension; an existing file is replaced only on Yes.
    void saveAsCompletesTheNameAndAsksBeforeReplacing() {
        Editor e(freshFolder());
        const Image hand = picture(3, 2);
        e.open(PreviewMode::HandPicture, hand);
        e.dialogs.fileAnswers = {QString::fromStdString(e.path("hand"))};
        e.window.savePicture();
        Image saved = [&] {
            std::vector<uint8_t> bytes = kae::formats::readFile(e.path("hand.png"));
            return kae::formats::decodePng(bytes.data(), bytes.size(), "hand.png");
        }();
        QCOMPARE(saved.pixels, hand.pixels);

        writeBytes(e.path("old.PNG"), {7});
        e.dialogs.fileAnswers = {QString::fromStdString(e.path("old.PNG"))};
        e.dialogs.yesNoAnswers = {false};
        e.window.savePicture();
        QVERIFY(e.dialogs.asked.last().startsWith("question: " + QString::fromStdString(e.path("old.PNG")) + " "));
        QCOMPARE(kae::formats::readFile(e.path("old.PNG")), std::vector<uint8_t>{7});
        e.dialogs.fileAnswers = {QString::fromStdString(e.path("old.PNG"))};
        e.dialogs.yesNoAnswers = {true};
        e.window.savePicture();
        QVERIFY(kae::formats::readFile(e.path("old.PNG")).size() > 1);

        // The digit strip is saved as a bitmap.
        e.open(PreviewMode::DigitsPicture, picture(26, 2, false));
        e.dialogs.fileAnswers = {QString::fromStdString(e.path("digits"))};
        e.window.savePicture();
        std::vector<uint8_t> bmp = kae::formats::readFile(e.path("digits.bmp"));
        QCOMPARE(kae::formats::decodeBmp(bmp.data(), bmp.size(), "digits.bmp").width, 26);
    }

    // The background is shown composited on the panel colour; "Save as ..."
    // saves the clock's own background with its mask as alpha, even after
    // another file was opened into the window.
    void backgroundModeShowsTheCompositeAndSavesTheClockBackground() {
        Editor e(freshFolder());
        writeBytes(e.path("other.png"), kae::formats::encodePng(picture(5, 5)));
        e.open(PreviewMode::Background, picture(9, 9), background(), 0x00102030);
        QCOMPARE(e.window.shownImage().size(), QSize(4, 2));
        QCOMPARE(e.window.shownImage().pixelColor(0, 0), QColor(0x30, 0x20, 0x10));  // transparent: the panel
        QCOMPARE(e.window.shownImage().pixelColor(1, 0), QColor(200, 100, 50));
        e.dialogs.fileAnswers = {QString::fromStdString(e.path("other.png")), QString::fromStdString(e.path("face"))};
        e.window.openPicture();
        QCOMPARE(e.window.change(), PreviewChange::Opened);
        QCOMPARE(e.window.shownImage().size(), QSize(5, 5));
        e.window.savePicture();
        std::vector<uint8_t> bytes = kae::formats::readFile(e.path("face.png"));
        Image saved = kae::formats::decodePng(bytes.data(), bytes.size(), "face.png");
        QCOMPARE(saved.width, 4);
        QCOMPARE(saved.at(0, 1), (Rgba{200, 100, 50, 0}));
        QCOMPARE(saved.at(3, 1), (Rgba{200, 100, 50, 255}));
    }

    // "Ok" in each mode after each action hands back what the page takes.
    void okHandsBackWhatWasDone() {
        Editor e(freshFolder());
        writeBytes(e.path("hand.png"), kae::formats::encodePng(picture(4, 6)));
        writeBytes(e.path("strip.bmp"), kae::formats::encodeBmp(picture(26, 3, false)));

        // Nothing done: the picture as it was shown.
        e.open(PreviewMode::TopPicture, picture(2, 3));
        e.window.pressOk();
        QVERIFY(e.accepted);
        QCOMPARE(e.accepted->change, PreviewChange::Nothing);
        QCOMPARE(e.accepted->picture.pixels, picture(2, 3).pixels);
        QVERIFY(!e.window.isVisible());
        QVERIFY(e.mainWindow.isEnabled());

        // Opened: the file's picture; in mode 1 split into colour and mask.
        e.open(PreviewMode::HandPicture, picture(2, 3));
        e.dialogs.fileAnswers = {QString::fromStdString(e.path("hand.png"))};
        e.window.openPicture();
        e.window.pressOk();
        QCOMPARE(e.accepted->change, PreviewChange::Opened);
        QCOMPARE(e.accepted->picture.pixels, picture(4, 6).pixels);
        e.open(PreviewMode::Background, {});
        e.dialogs.fileAnswers = {QString::fromStdString(e.path("hand.png"))};
        e.window.openPicture();
        e.window.pressOk();
        QCOMPARE(e.accepted->mode, PreviewMode::Background);
        QCOMPARE(e.accepted->background.colour.width, 4);
        QCOMPARE(e.accepted->background.mask.at(1, 0).b, uint8_t(255 - picture(4, 6).at(1, 0).a));
        e.open(PreviewMode::DigitsPicture, {});
        e.dialogs.fileAnswers = {QString::fromStdString(e.path("strip.bmp"))};
        e.window.openPicture();
        e.window.pressOk();
        QCOMPARE(e.accepted->picture.width, 26);

        // Deleted: a 1 x 1 picture in the panel colour; the digit strip is emptied.
        e.open(PreviewMode::HandPicture, picture(2, 3), background(), 0x00abcdef);
        e.window.deletePicture();
        QCOMPARE(e.window.change(), PreviewChange::Deleted);
        e.window.pressOk();
        QCOMPARE(e.accepted->picture.width, 1);
        QCOMPARE(e.accepted->picture.at(0, 0), (Rgba{0xef, 0xcd, 0xab, 255}));
        e.open(PreviewMode::Background, {});
        e.window.deletePicture();
        e.window.pressOk();
        QCOMPARE(e.accepted->change, PreviewChange::Deleted);
        e.open(PreviewMode::DigitsPicture, picture(26, 2));
        e.window.deletePicture();
        e.window.pressOk();
        QVERIFY(e.accepted->picture.isNull());

        // Showing again starts with nothing done.
        e.open(PreviewMode::HandPicture, picture(2, 3));
        QCOMPARE(e.window.change(), PreviewChange::Nothing);
    }

    // A bitmap opened as the background is no PNG: "Ok" says so, keeps the
    // window open and hands nothing back.
    void backgroundOkRefusesAPictureThatIsNoPng() {
        Editor e(freshFolder());
        writeBytes(e.path("face.bmp"), kae::formats::encodeBmp(picture(4, 4, false)));
        e.open(PreviewMode::Background, {});
        e.dialogs.fileAnswers = {QString::fromStdString(e.path("face.bmp"))};
        e.window.openPicture();
        e.window.pressOk();
        QVERIFY(!e.accepted);
        QVERIFY(e.window.isVisible());
        QVERIFY(e.dialogs.asked.last().startsWith("error: "));
    }

    // A file that cannot be decoded leaves the picture and the change flag.
    void aDamagedFileChangesNothing() {
        Editor e(freshFolder());
        writeBytes(e.path("broken.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
        e.open(PreviewMode::HandPicture, picture(2, 3));
        e.dialogs.fileAnswers = {QString::fromStdString(e.path("broken.png"))};
        e.window.openPicture();
        QVERIFY(e.dialogs.asked.last().startsWith("error: "));
        QCOMPARE(e.window.change(), PreviewChange::Nothing);
        QCOMPARE(e.window.picture().pixels, picture(2, 3).pixels);
    }

    // Copy puts the picture on the clipboard without alpha; Paste takes it
    // back opaque and leaves the change flag; an empty clipboard keeps the picture.
    void copyAndPasteGoThroughTheClipboardWithoutAlpha() {
        Editor e(freshFolder());
        e.open(PreviewMode::HandPicture, picture(3, 2));
        e.window.copyPicture();
        QImage copied = QApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(3, 2));
        QVERIFY(!copied.hasAlphaChannel());
        e.window.deletePicture();
        e.window.pastePicture();
        QCOMPARE(e.window.picture().width, 3);
        QCOMPARE(e.window.picture().at(2, 1), (Rgba{42, 91, 2, 255}));
        QCOMPARE(e.window.change(), PreviewChange::Deleted);

        QApplication::clipboard()->clear();
        e.open(PreviewMode::HandPicture, picture(2, 2));
        e.window.pastePicture();
        QVERIFY(e.dialogs.asked.last().startsWith("error: "));
        QCOMPARE(e.window.picture().width, 2);
        e.open(PreviewMode::DigitsPicture, picture(2, 2));
        const int asked = int(e.dialogs.asked.size());
        e.window.pastePicture();  // the digit strip waits for a bitmap without a word
        QCOMPARE(int(e.dialogs.asked.size()), asked);
        QCOMPARE(e.window.picture().width, 2);
    }
};

QTEST_MAIN(PicturePreviewWindowTest)
#include "test_picture_preview_window.moc"
