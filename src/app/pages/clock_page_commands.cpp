// The picture and font commands of the digital clock page.

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>

#include "app/dialogs.h"
#include "app/image_convert.h"
#include "app/interface_texts.h"
#include "app/interface_texts_applier.h"
#include "app/pages/clock_page.h"
#include "core/files/theme_jail.h"
#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/files/file_io.h"
#include "core/image/empty_picture.h"
#include "core/graphics/picture_file.h"
#include "core/i18n/language.h"
#include "core/theme/digital_clock.h"
#include "core/files/theme_folder.h"

namespace kae::app {

// The picture is picked, its suffix checked and the file decoded before setBackground runs, so a
// cancelled chooser, another file type or a failed read returns with the background, the dirty
// mark and leaveBackgroundFile_ unchanged.
void ClockPage::openPicture() {
    QString caption = languageText(state(), "labels", "sav1", "Graphic files");
    QString stored = caption + " (*.bmp;*.jpg;*.jpeg) |*.bmp;*.jpg;*.jpeg";
    QString chosen = dialogs().chooseOpenFile(this, "Open picture", QString::fromStdString(state().themePath),
                                              qtFileFilter(stored));
    if (chosen.isEmpty()) return;
    // A typed name can get past the chooser's filter, so the suffix is tested again here. It is
    // lowered first: "Photo.JPG" gives "jpg" and passes, "photo.png" ends in the notice.
    std::string extension = theme::toLowerAscii(QFileInfo(chosen).suffix().toStdString());
    if (extension != "bmp" && extension != "jpg" && extension != "jpeg") {
        dialogs().showNotice(this, QFileInfo(chosen).fileName() +
                                       ": the clock takes bitmap (.bmp) and JPEG (.jpg, .jpeg) pictures.");
        return;
    }
    std::optional<Image> picture;
    try {
        picture = graphics::readPictureFile(chosen.toStdString());
    } catch (const UserError& e) {
        // The background stays as it was.
        dialogs().showError(this, QString::fromStdString(e.what()));
        return;
    }
    if (!picture) return;
    for (Rgba& p : picture->pixels) p.a = 255;  // the clock's picture is a plain bitmap
    setBackground(*picture);
    // The user has now replaced the picture, so the guard that kept an unreadable t_clock1.bmp
    // from being written over is lifted.
    leaveBackgroundFile_ = false;
    markDirty();
}

void ClockPage::pastePicture() {
    QImage image = QApplication::clipboard()->image();
    if (image.isNull()) return;  // no bitmap on the clipboard: nothing happens
    // Format_RGB32 carries no transparency, so a pasted picture ends up opaque, as the alpha loop
    // in openPicture makes an opened one.
    setBackground(fromQImage(image.convertToFormat(QImage::Format_RGB32)));
    leaveBackgroundFile_ = false;
    markDirty();
}

void ClockPage::copyPicture() {
    if (graphics::isEmptyPicture(background_)) return;  // nothing to copy
    QApplication::clipboard()->setImage(toQImage(background_).convertToFormat(QImage::Format_RGB32));
}

void ClockPage::deletePicture() {
    // An empty Image stands for "no picture"; copyPicture and exportPicture test for that state
    // and then do nothing.
    setBackground({});
    leaveBackgroundFile_ = false;
    markDirty();
}

void ClockPage::exportPicture() {
    if (graphics::isEmptyPicture(background_)) return;  // nothing to export without a picture
    const std::string folder = state().themePath;
    std::string proposed =
        theme::proposedClockExportName([&](const std::string& name) { return theme::fileExists(folder + name); });
    QString chosen = dialogs().chooseSaveFile(this, "Export Clock", QString::fromStdString(folder + proposed),
                                              qtFileFilter("(*.bmp)|*.bmp"));
    if (chosen.isEmpty()) return;
    std::string name = chosen.toStdString();
    // A chooser that already put the extension on gets no second one.
    if (theme::endsWithIgnoringCase(name, ".bmp")) name.resize(name.size() - 4);
    // The extension is always rebuilt in lower case: "clock.BMP" is cut to "clock" and becomes
    // "clock.bmp". The path can therefore differ from the one the chooser returned, which is why
    // its existence is checked and asked about here.
    const std::string path = name + ".bmp";
    // A named local, so that it is still alive while the file is looked up and written below.
    const ini::ChosenFileFolder chosenFolder(path);  // the user's choice may lie outside the theme
    try {
        if (theme::fileExists(path)) {
            QString question = QString::fromStdString(path + " ") +
                               QString::fromStdString(i18n::messageText(interfaceLanguageSource(state()), 9));
            if (!dialogs().askYesNo(this, question)) return;
        }
        // The picture is encoded in full before the write is called, so an encoding error leaves
        // an existing file untouched.
        formats::writeFileAtomically(path, formats::encodeBmp(background_, formats::BmpDepth::Bits24));
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
}

void ClockPage::chooseFont() {
    state().themeWideChanged = true;  // also when the chooser is cancelled
    // Only an accepted choice refreshes the summary and marks the page dirty.
    if (!choosePageFont(dialogs(), this, font_)) return;
    showFont();
    markDirty();
}

}  // namespace kae::app
