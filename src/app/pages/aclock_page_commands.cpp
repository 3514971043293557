// The analog clock page's commands: import and export of clock files, the
// picture window for the face, hands, top picture and digit strip, the font
// of the digital display, and the preview drawn at every tick.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>

#include "app/dialogs.h"
#include "app/image_convert.h"
#include "app/interface_texts.h"
#include "app/interface_texts_applier.h"
#include "app/pages/aclock_page.h"
#include "app/preview_tick.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/position_panel.h"
#include "app/windows/picture_preview_window.h"
#include "core/files/theme_jail.h"
#include "core/error.h"
#include "core/graphics/clock_preview.h"
#include "core/image/empty_picture.h"
#include "core/graphics/masked_picture.h"
#include "core/i18n/language.h"
#include "core/theme/command_line.h"
#include "core/files/theme_folder.h"
#include "core/theme/zone_time.h"
#include "core/theme/page_values.h"

namespace kae::app {

// Hands out the one window the page owns. The blocked window is set again on each call, so callers
// should come through here and not use pictureWindow_ directly.
PicturePreviewWindow& AnalogClockPage::pictureWindow() {
    // The page is put into the main window after it is made: the window it
    // disables is known only now.
    pictureWindow_->setBlockedWindow(window());
    return *pictureWindow_;
}

// Opens the picture window for the part on show. The result does not come back from this call but
// through the callback, which stores it in clock_, refreshes the labels and redraws. The shown
// hand's fields are stored first, without reporting fields that are no integer.
void AnalogClockPage::openPictureWindow() {
    storeShownHand(false);
    // The comparison leans on the order of the Part enum: 0 to 2 are the hands, 3 is the
    // background, 4 the top picture, and 5 falls through to the digit strip. A part inserted
    // before SecondHand would be taken for a hand.
    PreviewMode mode = part_ <= SecondHand        ? PreviewMode::HandPicture
                       : part_ == Background      ? PreviewMode::Background
                       : part_ == TopPicture      ? PreviewMode::TopPicture
                                                  : PreviewMode::DigitsPicture;
    const Image& shown = mode == PreviewMode::HandPicture    ? clock_.hands[size_t(shownHand_)].picture
                         : mode == PreviewMode::TopPicture    ? clock_.topPicture
                         : mode == PreviewMode::DigitsPicture ? clock_.digitsPicture
                                                              : clock_.background;
    // A background without a mask gets one derived from its colours for this window only; clock_
    // keeps its null mask.
    graphics::MaskedPicture face{clock_.background, clock_.backgroundMask};
    if (face.mask.isNull() && !face.colour.isNull()) face.mask = formats::deriveMaskFromMagenta(face.colour);
    // The hand is captured by value, so the result goes to the hand the window was opened for,
    // whatever shownHand_ says by then.
    pictureWindow().open(mode, shown, face, previewColour(), [this, hand = shownHand_](const PreviewOutcome& o) {
        switch (o.mode) {
            case PreviewMode::DigitsPicture: clock_.digitsPicture = o.picture; break;
            case PreviewMode::TopPicture:
                clock_.topPicture = formats::hasTopPicture(o.picture) ? o.picture : graphics::emptyPicture(previewColour());
                break;
            case PreviewMode::HandPicture: {
                formats::HandSettings& h = clock_.hands[size_t(hand)];
                h.picture = formats::hasHandPicture(o.picture) ? o.picture : graphics::emptyPicture(previewColour());
                // Set afresh for each outcome: the hand counts as a picture hand only if it is
                // still the one shown, its tab 1 is in front, and the stored picture passes the
                // test.
                h.usesPicture = hand == shownHand_ && handTabs_->currentIndex() == 1 && formats::hasHandPicture(h.picture);
                break;
            }
            case PreviewMode::Background:
                // Colour and mask change together, so that a new face is not cut out with the old
                // mask. An outcome that is neither Deleted nor Opened leaves both alone.
                if (o.change == PreviewChange::Deleted) {
                    clock_.background = graphics::emptyPicture(previewColour());
                    clock_.backgroundMask = graphics::emptyPicture(0xffffff);
                } else if (o.change == PreviewChange::Opened) {
                    clock_.background = o.background.colour;
                    clock_.backgroundMask = o.background.mask;
                }
                // Fields 2 and 3 are width and height. A face of 200 by 180 puts 200 and 180
                // there, and a deleted one puts in the size of the empty picture.
                position_->field(2)->setText(QString::number(clock_.background.width));
                position_->field(3)->setText(QString::number(clock_.background.height));
                break;
        }
        refreshPictureLabels("  No Picture");
        markDirty();
        drawPreview();
    });
}

void AnalogClockPage::importClock() {
    QString caption = labelText("sav2", "Import Analog Clock");
    // A translation shorter than five characters gives way to the English caption: four characters
    // are replaced, five are kept.
    if (caption.size() < 5) caption = "Import Analog Clock";
    QString chosen = dialogs().chooseOpenFile(this, "Open picture", QString::fromStdString(state().themePath),
                                              qtFileFilter(caption + " (*.vclock)|*.vclock"));
    if (chosen.isEmpty()) return;
    formats::ClockFile file;
    try {
        file = formats::readClockFile(chosen.toStdString());
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));  // the page stays as it was
        return;
    }
    // The placement and the general keys stay; the face and hands are the file's.
    setClock(file.settings);  // fills the page: no edit until marked below
    clockFileUnread_ = false;  // what the page holds now may replace the file
    markDirty();
    drawPreview();
}

// Writes the clock as the controls hold it now, unapplied edits included. The settings are read
// before the dialog opens, so a field that is no integer ends the command before a file is chosen.
void AnalogClockPage::exportClock() {
    QString caption = labelText("sav5", "Save Analog Clock");
    if (caption.size() < 5) caption = "Save Analog Clock";
    formats::AnalogClockSettings s;
    try {
        s = settings();
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
        return;
    }
    const std::string folder = state().themePath;
    std::string proposed = "AnalogClock";
    // Finds the first free name: with AnalogClock and AnalogClock1 taken, n goes from 1 to 2 and
    // AnalogClock2 is proposed. The folder is joined without a separator, so themePath has to end
    // with one.
    for (int n = 1; theme::fileExists(folder + proposed + ".vclock"); ++n) proposed = "AnalogClock" + std::to_string(n);
    QString chosen = dialogs().chooseSaveFile(this, caption, QString::fromStdString(folder + proposed),
                                              qtFileFilter(caption + " (*.vclock)|*.vclock"));
    if (chosen.isEmpty()) return;
    // The extension is settled before the existence check, so the question names the very file
    // that would be written.
    const std::string path = formats::withClockFileExtension(chosen.toStdString());
    const ini::ChosenFileFolder chosenFolder(path);  // the user's choice may lie outside the theme
    try {
        if (theme::fileExists(path)) {
            QString question = QString::fromStdString(path) +
                               QString::fromStdString(i18n::messageText(interfaceLanguageSource(state()), 9));
            if (!dialogs().askYesNo(this, question)) return;
        }
        formats::writeClockFile(path, s, previewColour());
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
}

void AnalogClockPage::chooseFont() {
    if (!choosePageFont(dialogs(), this, font_)) return;
    fontSummary_->setText(font_.summary());
    markDirty();
    drawPreview();
}

formats::AnalogClockSettings AnalogClockPage::previewSettings() const {
    formats::AnalogClockSettings s = clock_;
    auto integer = [](const QLineEdit* e, int held) { return theme::parseFieldInteger(e->text().toStdString()).value_or(held); };
    formats::HandSettings& hand = s.hands[size_t(shownHand_)];
    // The pointers lead into the copy s and must keep the order of handFields_: width, length,
    // tail, x, y. Swapping two would draw one field's number as the other.
    int* targets[5] = {&hand.width, &hand.length, &hand.tail, &hand.centreX, &hand.centreY};
    for (int i = 0; i < 5; ++i) *targets[i] = integer(handFields_[size_t(i)], *targets[i]);
    s.showDigital = showDigital_->isChecked();
    s.digitalX = integer(digitalX_, s.digitalX);
    s.digitalY = integer(digitalY_, s.digitalY);
    s.digitalUsesPicture = digitalTabs_->currentIndex() == 1;
    s.topX = integer(topX_, s.topX);
    s.topY = integer(topY_, s.topY);
    s.use24Hour = hours_->checkedId() == 1;
    // An empty selection has index -1 and is drawn as zone 0. The list index itself is the zone
    // number, so the order of the list matters.
    s.timezone = std::max(0, timezone_->currentIndex());
    return s;
}

void AnalogClockPage::drawPreview() {
    const formats::AnalogClockSettings s = previewSettings();
    PreviewTick* tick = services().previewTick;
    // The tick's own time is used when there is a tick; the system clock stands in otherwise.
    const QDateTime now = tick ? tick->now() : QDateTime::currentDateTime();
    const std::chrono::local_seconds t = theme::zoneTime(s.timezone, localOffsetMinutes_, toLocalSeconds(now));
    // The format is the theme's bytes, as the clock file stores it; a
    // character the code page cannot hold is reported by the apply.
    const TextCodec codec(interfaceCodePage(state()));
    formats::AnalogClockSettings drawn = s;
    try {
        drawn.format = codec.encode(format_->currentText());
    } catch (const UserError&) {
        // The fallback keeps the error from leaving this function, which runs at each tick.
        drawn.format = format_->currentText().toLatin1().toStdString();
    }
    graphics::ClockFrame f = graphics::drawClockFrame(drawn, t, previewColour(), s.use24Hour);
    shownTime_ = codec.decode(f.text);
    // With no picture to draw, an empty one in the preview colour takes its place, so the steps
    // below still have a frame to work on.
    Image picture = f.picture.isNull() ? graphics::emptyPicture(previewColour()) : f.picture;
    frame_ = toQImage(picture).convertToFormat(QImage::Format_RGB32);
    // Characters the digit strip has no cell for are drawn with the display's font.
    if (!f.textCells.empty()) {
        // The painter ends with this block, so the drawing is finished before frame_ is turned
        // into a pixmap.
        QPainter painter(&frame_);
        painter.setFont(font_.toQFont());
        painter.setPen(qColorFromRef(font_.colour));
        for (const graphics::DigitTextCell& cell : f.textCells)
            painter.drawText(QRect(cell.left, cell.top, cell.width, cell.height), Qt::AlignCenter,
                             codec.decode(cell.text));
    }

    QPalette palette = image_->palette();
    palette.setColor(QPalette::Window, qColorFromRef(previewColour()));
    image_->setPalette(palette);
    image_->setPixmap(QPixmap::fromImage(frame_));

    // The font display is a label over the face; the digit strip is drawn into the frame.
    clockText_->setText(shownTime_);
    QFont font = font_.toQFont();
    clockText_->setFont(font);
    QPalette textPalette = clockText_->palette();
    textPalette.setColor(QPalette::WindowText, qColorFromRef(font_.colour));
    clockText_->setPalette(textPalette);
    // Comes after the text and the font are set, because the size depends on both.
    clockText_->adjustSize();
    // These offsets fit a frame centred in image_. A label 300 wide with a frame 200 wide gives
    // left = 50, so a textX of 40 puts the text at 90; a frame wider than the label gives a
    // negative offset.
    const int left = (image_->width() - frame_.width()) / 2, top = (image_->height() - frame_.height()) / 2;
    clockText_->move(left + f.textX, top + f.textY);
    clockText_->setVisible(f.showFontText);
}

}  // namespace kae::app
