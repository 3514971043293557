/*
 * Lets the user view, replace, clear, copy, paste and save one picture, and hands the result to a
 * callback on Ok. Each call of open() starts a fresh session: it sets the mode, the picture or
 * masked background, the panel colour and the callback. The commands then change the working
 * picture, in some cases record the kind of change, and redraw. Nothing reaches the caller before
 * Ok, and Cancel just hides the window. The mode decides the file format, whether the clipboard
 * buttons appear and which picture is drawn and saved.
 */
#include "app/windows/picture_preview_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/image_convert.h"
#include "app/interface_texts.h"
#include "app/interface_texts_applier.h"
#include "core/files/theme_jail.h"
#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/files/file_io.h"
#include "core/formats/jpeg.h"
#include "core/formats/png.h"
#include "core/image/empty_picture.h"
#include "core/i18n/language.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {

// The digits are kept as bitmaps and every other mode as PNG. This picks the file filters, the
// suggested extension and the encoder.
bool usesPng(PreviewMode mode) { return mode != PreviewMode::DigitsPicture; }

// The extension alone picks the decoder, in any letter case: "Clock.PNG" is read as PNG whatever
// its bytes are. Any other extension, or none, throws a FormatError.
Image decodeByExtension(const std::string& path) {
    const std::string ext = theme::toLowerAscii(QFileInfo(QString::fromStdString(path)).suffix().toStdString());
    std::vector<uint8_t> bytes = formats::readFile(path);
    if (ext == "png") return formats::decodePng(bytes.data(), bytes.size(), path);
    if (ext == "bmp") return formats::decodeBmp(bytes.data(), bytes.size(), path);
    if (ext == "jpg" || ext == "jpeg") return formats::decodeJpeg(bytes.data(), bytes.size(), path);
    throw FormatError(path + ": the picture preview opens bitmap (.bmp), PNG (.png) and JPEG (.jpg) pictures");
}

}  // namespace

// Returns the first free name, without the folder: with "Untitled 1.png" and "Untitled 2.png"
// present it gives "Untitled 3.png". The two are joined directly, so `folder` must end with its
// separator.
std::string untitledFileName(const std::string& folder, const std::string& extension) {
    for (int n = 1;; ++n) {
        std::string name = "Untitled " + std::to_string(n) + extension;
        if (!theme::fileExists(folder + name)) return name;
    }
}

// Made without a parent and kept on top of other windows. `blocked` may be null.
PicturePreviewWindow::PicturePreviewWindow(EditorState& state, Dialogs& dialogs, QWidget* blocked)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), state_(state), dialogs_(dialogs), blocked_(blocked) {
    setObjectName(texts::kPicturePreviewWindowName);
    setWindowTitle("Picture Preview");
    setMinimumSize(400, 300);
    auto* row = new QHBoxLayout(this);
    panel_ = new QFrame(this);
    panel_->setObjectName("Panel2");
    panel_->setAutoFillBackground(true);
    auto* centre = new QVBoxLayout(panel_);
    image_ = new QLabel(panel_);
    image_->setObjectName("Image1");
    image_->setAlignment(Qt::AlignCenter);
    image_->setAccessibleName("Picture");
    centre->addWidget(image_, 1, Qt::AlignCenter);
    row->addWidget(panel_, 1);

    auto* buttons = new QVBoxLayout;
    // One row for each button, in the order shown, with the method its click runs.
    struct Command {
        const char* name;
        const char* text;
        void (PicturePreviewWindow::*run)();
    } const commands[] = {
        {"b_openpic", "Open ...", &PicturePreviewWindow::openPicture},
        {"b_deletepic", "Delete", &PicturePreviewWindow::deletePicture},
        {"b_savepic", "Save as ...", &PicturePreviewWindow::savePicture},
        {"b_copypic", "Copy", &PicturePreviewWindow::copyPicture},
        {"b_pastepic", "Paste", &PicturePreviewWindow::pastePicture},
        {"Button1", "Ok", &PicturePreviewWindow::pressOk},
        {"Button2", "Cancel", &PicturePreviewWindow::pressCancel},
    };
    for (const Command& c : commands) {
        auto* b = new QPushButton(c.text, this);
        b->setObjectName(c.name);
        connect(b, &QPushButton::clicked, this, c.run);
        if (QString(c.name) == "Button1") {
            // The stretch goes in before Ok, which pushes Ok and Cancel to the bottom, apart from
            // the picture commands.
            buttons->addStretch(1);
            b->setDefault(true);
        }
        // These two are remembered because open() shows or hides them by mode.
        if (QString(c.name) == "b_copypic") copy_ = b;
        if (QString(c.name) == "b_pastepic") paste_ = b;
        buttons->addWidget(b);
    }
    row->addLayout(buttons);
}

// Every field of the session is set anew, since the window is reused and must carry nothing over.
// For the background mode `picture` is ignored and the working picture starts null; the masked
// background is what counts there.
void PicturePreviewWindow::open(PreviewMode mode, const Image& picture, const graphics::MaskedPicture& background,
                                uint32_t panelColour, std::function<void(const PreviewOutcome&)> accepted) {
    mode_ = mode;
    picture_ = mode == PreviewMode::Background ? Image{} : picture;
    background_ = background;
    panelColour_ = panelColour;
    accepted_ = std::move(accepted);
    // Has to be reset before showPicture(), which draws the masked background only while nothing
    // has changed.
    change_ = PreviewChange::Nothing;
    const bool clipboard = mode == PreviewMode::DigitsPicture || mode == PreviewMode::HandPicture;
    copy_->setVisible(clipboard);
    paste_->setVisible(clipboard);
    QPalette palette = panel_->palette();
    // The colour holds red in its lowest byte, then green, then blue: 0x00204060 gives red 0x60,
    // green 0x40 and blue 0x20.
    palette.setColor(QPalette::Window, QColor(int(panelColour & 0xff), int((panelColour >> 8) & 0xff),
                                              int((panelColour >> 16) & 0xff)));
    panel_->setPalette(palette);
    showPicture();
    show();
    // The window may already be open behind others, and show() alone would not bring it forward.
    raise();
    activateWindow();
}

// Redraws the label from the current state; each command that changes the picture must call it. In
// the background mode an opened or deleted picture takes the place of the composited one.
void PicturePreviewWindow::showPicture() {
    // The background is shown as the shell draws it: composited on the panel
    // colour, until a file replaces it.
    Image drawn = mode_ == PreviewMode::Background && change_ == PreviewChange::Nothing
                      ? (background_.colour.isNull() ? Image{}
                                                      : graphics::compositeMaskedOnColour(background_, panelColour_))
                      : picture_;
    // No picture is a valid state, such as a deleted digit strip: the label is emptied and the
    // bare panel shows.
    if (drawn.isNull()) {
        shown_ = QImage();
        image_->clear();
        return;
    }
    shown_ = QImage(drawn.width, drawn.height, QImage::Format_RGB32);
    // The panel colour goes under the picture, so its transparent parts look as they do on the
    // panel.
    shown_.fill(QColor(int(panelColour_ & 0xff), int((panelColour_ >> 8) & 0xff), int((panelColour_ >> 16) & 0xff)));
    QPainter painter(&shown_);
    painter.drawImage(0, 0, toQImage(drawn));
    // The painter must be finished with the image before the image is turned into a pixmap.
    painter.end();
    image_->setPixmap(QPixmap::fromImage(shown_));
}

// A translated caption shorter than `shortestKept` characters gives way to the English one. Both
// callers pass 11, so a text of 10 characters is replaced and one of 11 is kept.
QString PicturePreviewWindow::filterCaption(int shortestKept) const {
    QString caption = languageText(state_, "labels", "sav1", "Graphic files");
    if (caption.size() < shortestKept) caption = "Graphic files";
    return caption;
}

void PicturePreviewWindow::openPicture() {
    // The filter is put together as caption and pattern separated by bars; qtFileFilter() turns it
    // into the form the dialog takes.
    QString stored = filterCaption(11) + (usesPng(mode_) ? " (*.PNG) |*.png|" : " (*.BMP) |*.bmp|");
    QString chosen = dialogs_.chooseOpenFile(this, "Open ...", QString::fromStdString(state_.themePath),
                                             qtFileFilter(stored));
    if (chosen.isEmpty()) return;
    try {
        // A throw while reading or decoding comes before the assignment, so the picture and the
        // recorded change both stay.
        picture_ = decodeByExtension(chosen.toStdString());
    } catch (const UserError& e) {
        dialogs_.showError(this, QString::fromStdString(e.what()));  // the picture stays
        return;
    }
    // Set before drawing, or the background mode would go on showing the old background.
    change_ = PreviewChange::Opened;
    showPicture();
}

// For the digits the picture becomes null and the recorded change is left alone. The other modes
// get an empty picture made for the panel colour, and the deletion is recorded.
void PicturePreviewWindow::deletePicture() {
    if (mode_ == PreviewMode::DigitsPicture) {
        picture_ = Image{};
    } else {
        picture_ = graphics::emptyPicture(panelColour_);
        // Marks the empty picture as a PNG with alpha, the format these modes work with.
        picture_.source = ImageSource::Png;
        picture_.pngColorType = PngColorType::RgbAlpha;
        change_ = PreviewChange::Deleted;
    }
    showPicture();
}

void PicturePreviewWindow::copyPicture() {
    // The button is hidden in the background mode; the check also covers a direct call. With no
    // picture the clipboard keeps what it holds.
    if (mode_ == PreviewMode::Background || picture_.isNull()) return;
    // As a bitmap: the clipboard takes no alpha.
    QApplication::clipboard()->setImage(toQImage(picture_).convertToFormat(QImage::Format_RGB32));
}

void PicturePreviewWindow::pastePicture() {
    if (mode_ == PreviewMode::Background) return;
    QImage image = QApplication::clipboard()->image();
    // The clipboard may hold text or nothing at all; the current picture stays then.
    if (image.isNull()) {
        // The digit strip waits for a bitmap; a picture of its own is asked for.
        if (mode_ != PreviewMode::DigitsPicture) dialogs_.showError(this, "The clipboard holds no picture.");
        return;
    }
    picture_ = fromQImage(image.convertToFormat(QImage::Format_RGB32));  // opaque
    showPicture();
}

// Suggests a free name in the theme folder, encodes, asks before replacing a file, then writes. An
// error at any of these steps inside the try is shown, and the window stays open.
void PicturePreviewWindow::savePicture() {
    const bool png = usesPng(mode_);
    const std::string extension = png ? ".png" : ".bmp";
    const std::string folder = state_.themePath;
    QString stored = filterCaption(11) + (png ? " (*.PNG) |*.png|" : " (*.BMP) |*.bmp|");
    QString chosen = dialogs_.chooseSaveFile(
        this, "Save as ...", QString::fromStdString(folder + untitledFileName(folder, extension)), qtFileFilter(stored));
    if (chosen.isEmpty()) return;
    std::string path = chosen.toStdString();
    // The dialog may return a name without the extension: "clock" becomes "clock.png", and
    // "clock.jpg" becomes "clock.jpg.png", so the name fits the format written.
    if (!theme::endsWithIgnoringCase(path, extension)) path += extension;
    // Must live until the file is written, so it is declared outside the try block.
    const ini::ChosenFileFolder chosenFolder(path);  // the user's choice may lie outside the theme
    try {
        // The whole file is encoded in memory first, so an encoding error leaves an existing file
        // untouched.
        std::vector<uint8_t> bytes;
        if (mode_ == PreviewMode::Background) {
            // The clock's own background, not what the window shows.
            if (background_.colour.isNull()) return;
            bytes = formats::encodePng(graphics::mergeMaskedToPng(background_.colour, background_.mask));
        } else {
            if (picture_.isNull()) return;  // an empty digit strip has nothing to save
            bytes = png ? formats::encodePng(picture_) : formats::encodeBmp(picture_);
        }
        // Asked here because the extension may have been added after the dialog closed, and the
        // final name can then be that of another file.
        if (theme::fileExists(path)) {
            QString question = QString::fromStdString(path) + " " +
                               QString::fromStdString(i18n::messageText(interfaceLanguageSource(state_), 9));
            if (!dialogs_.askYesNo(this, question)) return;
        }
        formats::writeFileAtomically(path, bytes);
    } catch (const UserError& e) {
        dialogs_.showError(this, QString::fromStdString(e.what()));
    }
}

// Gathers the session into an outcome for the callback. An opened background is also split into
// colour and mask; without one, `background` in the outcome keeps its default and `change` tells
// the callback what happened.
void PicturePreviewWindow::pressOk() {
    PreviewOutcome outcome;
    outcome.mode = mode_;
    outcome.change = change_;
    outcome.picture = picture_;
    if (mode_ == PreviewMode::Background && change_ == PreviewChange::Opened) {
        // Opening accepts bitmap and JPEG files too, so the source is checked here, before the
        // split. On refusal the window stays open for another choice.
        if (picture_.source != ImageSource::Png) {
            dialogs_.showError(this, "The clock background must be a PNG picture.");
            return;  // the background stays as it was
        }
        outcome.background = graphics::splitPngToMasked(picture_);
    }
    // Hidden first, so that the blocked window is enabled again by the time the callback runs.
    hide();
    if (accepted_) accepted_(outcome);
}

// The callback is not called, so the caller's picture is untouched; the next open() replaces all
// that was changed here.
void PicturePreviewWindow::pressCancel() { hide(); }

void PicturePreviewWindow::showEvent(QShowEvent* event) {
    try {
        applyInterfaceTexts(state_, {this});
    } catch (const UserError&) {
        // An unreadable language file leaves the built-in captions; the main
        // window has said so at start.
    }
    // Paired with hideEvent(), which undoes it however the window is hidden: by Ok, Cancel or the
    // title bar.
    if (blocked_) blocked_->setEnabled(false);
    QWidget::showEvent(event);
}

void PicturePreviewWindow::hideEvent(QHideEvent* event) {
    if (blocked_) blocked_->setEnabled(true);
    QWidget::hideEvent(event);
}

}  // namespace kae::app
