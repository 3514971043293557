// The picture and font commands of the taskbar page.

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "app/dialogs.h"
#include "app/image_convert.h"
#include "app/interface_texts.h"
#include "app/pages/taskbar_page.h"
#include "app/widgets/picture_preview.h"
#include "app/widgets/position_panel.h"
#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/files/file_io.h"
#include "core/formats/jpeg.h"
#include "core/formats/png.h"
#include "core/image/empty_picture.h"
#include "core/graphics/picture_file.h"
#include "core/theme/taskbar.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {

// What a picture file gives this page: one frame, or the three of a strip.
struct Frames {
    std::vector<Image> frames;
    bool strip = false;
};

// Bitmaps and JPEGs are one frame and a .btn3 strip three. A PNG is one frame
// drawn over the transparent key colour, since the element pictures are
// plain bitmaps. nullopt for any other file. Throws UserError naming the
// file when it cannot be read or decoded.
std::optional<Frames> readFrames(const std::string& path, const std::string& extension) {
    bool known = extension == "bmp" || extension == "btn3" || extension == "jpg" || extension == "jpeg" ||
                 extension == "png";
    if (!known) return std::nullopt;
    std::vector<uint8_t> bytes = formats::readFile(path);
    Frames result;
    if (extension == "btn3") {
        std::array<Image, 3> thirds = formats::splitButtonStrip(formats::decodeBmp(bytes.data(), bytes.size(), path));
        result.frames.assign(thirds.begin(), thirds.end());
        result.strip = true;
    } else if (extension == "bmp") {
        result.frames.push_back(formats::decodeBmp(bytes.data(), bytes.size(), path));
    } else if (extension == "png") {
        result.frames.push_back(
            graphics::flattenOnColour(formats::decodePng(bytes.data(), bytes.size(), path), kKeyColorRef));
    } else {
        result.frames.push_back(formats::decodeJpeg(bytes.data(), bytes.size(), path));
    }
    for (Image& frame : result.frames)
        for (Rgba& p : frame.pixels) p.a = 255;
    return result;
}

}  // namespace

void TaskbarPage::openPicture() {
    QString caption = languageText(state(), "labels", "sav1", "Graphic files");
    if (caption.size() < 5) caption = "Graphic files";
    QString stored = caption + " (*.bmp;*.jpg;*.jpeg;*.png;*.vbtn;*.btn3) |*.bmp;*.btn3;*.vbtn;*.jpg;*.png;*.jpeg";
    QString chosen = dialogs().chooseOpenFile(this, "Open picture", QString::fromStdString(state().themePath),
                                              qtFileFilter(stored));
    if (chosen.isEmpty()) return;
    takePictureFile(chosen);
}

void TaskbarPage::takePictureFile(const QString& chosen) {
    std::string extension = theme::toLowerAscii(QFileInfo(chosen).suffix().toStdString());
    if (extension == "vclock" || extension == "vcal") return;  // clocks and calendars are imported on their own pages
    std::optional<Frames> read;
    try {
        read = readFrames(chosen.toStdString(), extension);
    } catch (const UserError& e) {
        // The element picture stays as it was.
        dialogs().showError(this, QString::fromStdString(e.what()));
        return;
    }
    if (!read) {
        dialogs().showNotice(this, QFileInfo(chosen).fileName() +
                                       ": the taskbar and the tray take bitmap (.bmp), JPEG (.jpg, .jpeg), PNG "
                                       "(.png) and button strip (.btn3) pictures.");
        return;
    }
    const Image& source = read->frames[0];
    position_->field(2)->setText(QString::number(source.width));
    position_->field(3)->setText(QString::number(source.height));
    if (read->strip) {
        for (int i = 0; i < 3; ++i) setPicture(i, read->frames[size_t(i)]);
        setElementSize(source.width, source.height);
    } else {
        int active = activePicture();
        setPicture(active, source);
        if (active == graphics::Normal) setElementSize(source.width, source.height);
    }
    showPicture(source);
    markDirty();
}

void TaskbarPage::pastePicture() {
    QImage image = QApplication::clipboard()->image();
    if (image.isNull()) return;  // no bitmap on the clipboard: nothing happens
    Image picture = fromQImage(image.convertToFormat(QImage::Format_RGB32));
    int active = activePicture();
    setPicture(active, picture);
    showPicture(picture);
    if (active == graphics::Normal) {
        setElementSize(picture.width, picture.height);
        // The object grows to hold one element.
        for (auto [field, floor] : {std::pair{position_->field(3), picture.height}, std::pair{position_->field(2), picture.width}})
            if (auto raised = theme::raisedField(field->text().toStdString(), floor))
                field->setText(QString::fromStdString(*raised));
    }
    markDirty();
}

void TaskbarPage::copyPicture() {
    if (graphics::isEmptyPicture(shown_)) return;  // Image8 shows nothing
    QApplication::clipboard()->setImage(toQImage(shown_).convertToFormat(QImage::Format_RGB32));
}

void TaskbarPage::deletePicture() {
    setPicture(activePicture(), {});
    showPicture(pictures_[size_t(activePicture())]);
    markDirty();
}

void TaskbarPage::chooseFont() {
    if (!choosePageFont(dialogs(), this, font_)) return;
    fontSummary_->setText(font_.summary());
    markDirty();
}

}  // namespace kae::app
