// The Calendar page's picture tools, font buttons and its .vcal file.

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "app/dialogs.h"
#include "app/interface_texts_applier.h"
#include "app/pages/calendar_page.h"
#include "app/pages/calendar_preview.h"
#include "app/widgets/position_panel.h"
#include "core/files/theme_jail.h"
#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/files/file_io.h"
#include "core/formats/jpeg.h"
#include "core/formats/png.h"
#include "core/formats/vcal.h"
#include "core/theme/calendar.h"
#include "core/image/empty_picture.h"
#include "core/i18n/language.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {

// The suffix is what follows the last dot, so "Photo.JPG" gives "jpg". A name without a dot gives
// an empty string, which openPicture() ignores as no kind it takes.
std::string extensionOf(const QString& path) { return theme::toLowerAscii(QFileInfo(path).suffix().toStdString()); }

}  // namespace

// The file is read and its header converted before setSettings() touches a control, so an
// exception from either step leaves the page as it was.
void CalendarPage::readCalendarFile(const std::string& path) {
    formats::CalendarFile file = formats::readCalendarFile(path);
    setSettings(formats::importCalendarFileHeader(file.header));
    // The page's former picture goes in both cases: a file without a usable background brings an
    // empty picture in the preview colour, so no picture from before stays behind the imported
    // calendar.
    background_ = formats::hasUsableBackground(file) ? std::move(file.background) : graphics::emptyPicture(previewColour());
}

void CalendarPage::writeCalendarFile(const std::string& path) { formats::writeCalendarFile(path, calendarFile()); }

// Builds the file's content from the controls, not from a stored copy. A field that is no integer
// throws UserError here, before writeCalendarFile() has begun to write.
formats::CalendarFile CalendarPage::calendarFile() {
    theme::CalendarSettings s = settings();
    // Names and format are stored as bytes in the interface's code page.
    TextCodec codec(interfaceCodePage(state()));
    s.captionFormat = codec.encode(captionFormat_->currentText());
    // The names are encoded in this local copy of the settings; fonts_ keeps its Unicode text,
    // which the font chooser and the preview go on using.
    for (theme::CalendarFont& f : s.fonts) f.name = codec.encode(QString::fromStdString(f.name));
    return {formats::calendarFileHeaderFromSettings(s, monthKey(), yearKey()), background_};
}

// Takes either a picture, which replaces only the background and the size fields, or a .vcal file,
// which replaces the settings as well. The extension alone decides which decoder runs.
void CalendarPage::openPicture() {
    QString pictures = labelText("sav1", "Graphic files");
    // A label of fewer than five characters is passed over for the English text, so the filter
    // list has a readable entry.
    if (pictures.size() < 5) pictures = "Graphic files";
    QString calendars = labelText("sav3", "Import Calendar");
    if (calendars.size() < 5) calendars = "Import Calendar";
    QString stored = pictures + " (*.bmp;*.jpg;*.jpeg;*.png) |*.bmp;*.jpg;*.jpeg;*.png|" + calendars +
                     " (*.VCAL)|*.vcal";
    QString chosen = dialogs().chooseOpenFile(this, "Open picture", QString::fromStdString(state().themePath),
                                              qtFileFilter(stored));
    if (chosen.isEmpty()) return;
    const std::string ext = extensionOf(chosen);
    const std::string path = chosen.toStdString();
    try {
        if (ext == "vcal") {
            try {
                readCalendarFile(path);
            } catch (const formats::CalendarVersionError&) {
                return;  // a calendar of a later version is not imported, without a word
            }
            calendarFileUnread_ = false;  // what the page holds now may replace the file
        } else {
            std::vector<uint8_t> bytes = formats::readFile(path);
            Image source;
            if (ext == "png") source = formats::decodePng(bytes.data(), bytes.size(), path);
            else if (ext == "jpg" || ext == "jpeg") source = formats::decodeJpeg(bytes.data(), bytes.size(), path);
            else if (ext == "bmp") source = formats::decodeBmp(bytes.data(), bytes.size(), path);
            else return;  // no picture of a kind the page takes
            // The calendar's width and height follow the picture: one of 320 by 200 puts 320 and
            // 200 into the fields. The size is read before the picture is moved into background_.
            position_->field(2)->setText(QString::number(source.width));
            position_->field(3)->setText(QString::number(source.height));
            background_ = std::move(source);
        }
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
        return;
    }
    // Reached only when a picture or a calendar was taken over; a cancelled, unknown or failed
    // choice returns earlier and leaves the page unmarked.
    markDirty();
    render();
}

void CalendarPage::deletePicture() {
    background_ = graphics::emptyPicture(previewColour());
    markDirty();
    render();
}

// Writes the calendar as the page holds it now, applied or not, or its background picture alone as
// PNG. The page is not marked as changed, since nothing in it changes.
void CalendarPage::exportCalendar() {
    QString caption = labelText("sav6", "Save Calendar");
    if (caption.size() < 5) caption = "Save Calendar";
    QString stored = caption + " (*.vcal)|*.vcal|PNG|*.png";
    int filter = -1;
    QString chosen = dialogs().chooseSaveFile(this, caption, QString::fromStdString(state().themePath) + "Calendar",
                                              qtFileFilter(stored), &filter);
    if (chosen.isEmpty()) return;
    std::string path = chosen.toStdString();
    // A chooser that does not tell its filter leaves it to the typed extension.
    if (filter < 0 || filter > 1) filter = theme::endsWithIgnoringCase(path, ".png") ? 1 : 0;
    if (filter == 0 && !theme::containsIgnoringCase(path, ".vcal")) path += ".vcal";
    if (filter == 1 && !theme::endsWithIgnoringCase(path, ".png")) path += ".png";
    const ini::ChosenFileFolder chosenFolder(path);  // the user's choice may lie outside the theme
    try {
        // Asked about the final path: a typed "Spring" may have become "Spring.vcal" above, a name
        // the user has not seen in the chooser.
        if (theme::fileExists(path)) {
            QString question = QString::fromStdString(path) +
                               QString::fromStdString(i18n::messageText(interfaceLanguageSource(state()), 9));
            if (!dialogs().askYesNo(this, question)) return;
        }
        if (filter == 0) writeCalendarFile(path);
        else formats::writeFileAtomically(path, formats::encodePng(background_));
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
}

// The index must be 0, 1 or 2, as it is not checked here. A cancelled dialog leaves the font
// alone.
void CalendarPage::chooseFont(int font) {
    theme::CalendarFont& f = fonts_[size_t(font)];
    std::optional<QFont> chosen = dialogs().chooseFont(this, calendarQFont(f));
    if (!chosen) return;
    f.name = chosen->family().toStdString();
    // Qt reports -1 points for a font sized in pixels; the former size then stays.
    if (chosen->pointSize() > 0) f.size = chosen->pointSize();
    // Bold is 1 and italic 2, so a bold italic font is stored as 3.
    f.style = (chosen->bold() ? 1 : 0) | (chosen->italic() ? 2 : 0);  // underline and strike-out are not stored
    refreshFontSummaries();
    edited();
}

}  // namespace kae::app
