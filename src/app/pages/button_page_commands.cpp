// The picture and icon commands of the Button page.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>

#include "app/dialogs.h"
#include "app/image_convert.h"
#include "app/interface_texts_applier.h"
#include "app/pages/button_page.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/position_panel.h"
#include "core/files/theme_jail.h"
#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/files/file_io.h"
#include "core/formats/jpeg.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/image/empty_picture.h"
#include "core/i18n/language.h"
#include "core/files/change_journal.h"
#include "core/theme/program_settings.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {

// A filter in the stored form "caption|*.a;*.b|caption|*.c" to Qt's form.
QString qtFilter(const QString& stored) {
    QStringList parts = stored.split('|');
    QStringList filters;
    // Captions and patterns alternate, so the loop takes them in pairs: "Pictures|*.bmp;*.png"
    // becomes "Pictures (*.bmp *.png)". A last caption without patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed().replace(';', ' ');
        if (!patterns.isEmpty()) filters << parts[i].trimmed() + " (" + patterns + ")";
    }
    return filters.join(";;");
}

// Lower case and without the dot, so "Glow.PNG" gives "png"; a name without a dot gives an empty
// string.
std::string extensionOf(const QString& path) { return theme::toLowerAscii(QFileInfo(path).suffix().toStdString()); }

std::vector<uint8_t> readAll(const QString& path) { return formats::readFile(path.toStdString()); }

}  // namespace

// A null picture is stored as the empty picture in the preview colour, the form loadSection also
// uses for a state without a picture. The change flag is set even when the new picture equals the
// old one.
void ButtonPage::setStatePicture(int s, const Image& picture) {
    picturesChanged_ = true;
    states_[size_t(s)] = picture.isNull() ? graphics::emptyPicture(previewColour()) : picture;
}

// The extension, not the content, picks the decoder. A button file or strip replaces all three
// states and the picture name; a plain picture replaces only the state on the open tab and leaves
// the name field alone.
void ButtonPage::importPicture() {
    QString caption = text("sav1", "Graphic files");
    if (caption.size() < 5) caption = "Graphic files";
    QString stored = caption + " (*.bmp;*.jpg;*.jpeg;*.png;*.vbtn;*.btn3) |*.bmp;*.btn3;*.vbtn;*.jpg;*.png;*.jpeg";
    QString chosen = dialogs().chooseOpenFile(this, "Open background picture", QString::fromStdString(state().themePath),
                                              qtFilter(stored));
    if (chosen.isEmpty()) return;
    std::string ext = extensionOf(chosen);
    std::string bareName = QFileInfo(chosen).fileName().toStdString();
    int active = activeState();
    try {
        if (ext == "vclock" || ext == "vcal") return;  // clocks and calendars are imported on their own pages
        if (ext == "vbtn") {
            takeButtonFile(chosen.toStdString());
            setPictureName(QString::fromStdString(bareName));
        } else if (ext == "btn3") {
            std::vector<uint8_t> bytes = readAll(chosen);
            std::array<Image, 3> thirds = formats::splitButtonStrip(formats::decodeBmp(bytes.data(), bytes.size(), bareName));
            for (int i = 0; i < 3; ++i) setStatePicture(i, thirds[size_t(i)]);
            // The size fields get the size of one state's picture, not of the whole strip.
            position_->field(2)->setText(QString::number(thirds[0].width));
            position_->field(3)->setText(QString::number(thirds[0].height));
            setPictureName(QString::fromStdString(bareName));
        } else {
            std::vector<uint8_t> bytes = readAll(chosen);
            Image source;
            if (ext == "png") source = formats::decodePng(bytes.data(), bytes.size(), bareName);
            else if (ext == "jpg" || ext == "jpeg") source = formats::decodeJpeg(bytes.data(), bytes.size(), bareName);
            else source = formats::decodeBmp(bytes.data(), bytes.size(), bareName);
            position_->field(2)->setText(QString::number(source.width));
            position_->field(3)->setText(QString::number(source.height));
            setStatePicture(active, source);
        }
    } catch (const UserError& e) {
        // Files are read and decoded before any state is replaced, so a picture that can't be
        // decoded leaves the old ones in place. The page still counts as changed.
        markDirty();
        dialogs().showError(this, QString::fromStdString(e.what()));
        return;
    }
    markDirty();
    // The order matters: placeLabelAndIcon moves the label and icon in the preview, and
    // runSizeRule then measures their rectangles there to fill the size and offset fields. Label
    // and icon are redrawn too because a button file can change font, turn, colours and icon
    // sizes.
    refreshPicture();
    refreshLabel();
    refreshIcon();
    placeLabelAndIcon();
    runSizeRule();
}

void ButtonPage::takeButtonFile(const std::string& path) {
    // Read completely before the first state is set, so a file that fails to read changes nothing
    // on the page.
    formats::ButtonFile file = formats::readButtonFile(path);
    for (int i = 0; i < 3; ++i) setStatePicture(i, file.states[size_t(i)]);
    showButtonFileHeader(file.header);
}

// Shared by the import and by loadSection, which calls it after the keys are read so that the
// file's values win on the page. It only fills fields and members; redrawing and placing are left
// to the caller.
void ButtonPage::showButtonFileHeader(const formats::ButtonFileHeader& header) {
    formats::ButtonFileImport in = formats::importButtonFileHeader(header);
    position_->field(2)->setText(QString::number(in.width));
    position_->field(3)->setText(QString::number(in.height));
    iconSizes_ = in.iconSizes;
    offsets_[0]->setText(QString::number(in.textX));
    offsets_[1]->setText(QString::number(in.textY));
    offsets_[2]->setText(QString::number(in.iconX));
    offsets_[3]->setText(QString::number(in.iconY));
    shadow_->setColour(in.shadowColor);
    colours_ = in.fontColors;
    textColourSwatch_->setColour(colours_[size_t(activeState())]);
    // 1 checks the +90 item and 2 the -90 item; another value clears both, so the two are never on
    // together.
    rotatePlus_->setChecked(in.textRotation == 1);
    rotateMinus_->setChecked(in.textRotation == 2);
    // An empty name, a size of 0 or a missing style keeps the font the page already has.
    if (!in.fontName.empty()) font_.name = QString::fromStdString(in.fontName);
    if (in.fontSize > 0) font_.size = in.fontSize;
    if (in.fontStyle) {
        // Bit 1 is bold and bit 2 italic: 3 turns both on, while a style of 0 that is present
        // turns both off.
        font_.bold = (*in.fontStyle & 1) != 0;
        font_.italic = (*in.fontStyle & 2) != 0;
    }
    fontSummary_->setText(font_.summary());
    // Comes after iconSizes_ is set, since it also shows the open tab's size on the icon size
    // button.
    refreshIconSizes();
}

void ButtonPage::pastePicture() {
    QImage image = QApplication::clipboard()->image();
    if (image.isNull()) return;  // no bitmap on the clipboard: nothing happens
    // RGB32 has no alpha channel, so transparency in the clipboard image is dropped.
    Image picture = fromQImage(image.convertToFormat(QImage::Format_RGB32));
    int active = activeState();
    setStatePicture(active, picture);
    // Only a picture pasted as Normal sets the size fields directly, because the preview scene
    // takes its size from the Normal state.
    if (active == 0) {
        position_->field(2)->setText(QString::number(picture.width));
        position_->field(3)->setText(QString::number(picture.height));
    }
    markDirty();
    refreshPicture();
    placeLabelAndIcon();
    runSizeRule();
}

void ButtonPage::copyPicture() { QApplication::clipboard()->setImage(toQImage(states_[size_t(activeState())])); }

void ButtonPage::deletePicture() {
    setStatePicture(activeState(), {});
    // Going through setPictureName clears pictureEdited_. Otherwise leaving the now empty name
    // field would make pictureNameLeft empty the other two states as well, when only the open
    // tab's picture was deleted.
    setPictureName({});
    markDirty();
    refreshPicture();
    placeLabelAndIcon();
}

// The pictures are emptied only when the user cleared the name; a field that is empty because the
// page set it so leaves them alone.
void ButtonPage::pictureNameLeft() {
    if (pictureEdited_ && picture_->text().isEmpty()) {
        for (int i = 0; i < 3; ++i) setStatePicture(i, {});
        refreshPicture();
        placeLabelAndIcon();
    }
    pictureEdited_ = false;
    markDirty();
}

void ButtonPage::exportPictures() {
    if (graphics::isEmptyPicture(states_[0])) return;  // nothing to export without a Normal picture
    QString stored = text("sav0", "not found");
    // "not found" is the fallback passed above, so it marks a language without this text and
    // brings in the built-in filter list. The list's order must match kExtensions below, as the
    // filter index is used for both.
    if (stored == "not found")
        stored = "Varnisk Button files (new format 3.xx: *.VBTN)|*.VBTN|Varnisk Button files (old format 2.xx: "
                 "*.BTN3)|*.BTN3|Bitmap files (*.bmp)|*.bmp|PNG files (*.png)|*.png";
    int filter = -1;
    QString chosen = dialogs().chooseSaveFile(this, "Export", QString::fromStdString(state().themePath) + "button",
                                              qtFilter(stored), &filter);
    if (chosen.isEmpty()) return;
    // The chosen filter decides the format and the extension appended; a
    // chooser that does not tell its filter leaves it to the typed
    // extension, the button file when it is none of the four.
    static const char* const kExtensions[4] = {".vbtn", ".btn3", ".bmp", ".png"};
    std::string path = chosen.toStdString();
    if (filter < 0 || filter > 3) {
        filter = 0;
        // For example, "glow.PNG" gives 3, while "glow.xyz" stays at 0 and is saved as
        // "glow.xyz.vbtn".
        for (int i = 0; i < 4; ++i)
            if (theme::endsWithIgnoringCase(path, kExtensions[i])) filter = i;
    }
    // The extension is added, never swapped: "glow.png" with the bitmap filter becomes
    // "glow.png.bmp". This has to precede the overwrite question, which must ask about the final
    // path.
    if (!theme::endsWithIgnoringCase(path, kExtensions[filter])) path += kExtensions[filter];
    const ini::ChosenFileFolder chosenFolder(path);  // the user's choice may lie outside the theme
    try {
        if (theme::fileExists(path)) {
            QString question = QString::fromStdString(path) +
                               QString::fromStdString(i18n::messageText(interfaceLanguageSource(state()), 9));
            if (!dialogs().askYesNo(this, question)) return;
        }
        // A button file holds the header and all three states, a PNG only the state on the open
        // tab. The other two filters write the same strip and differ only in extension.
        if (filter == 0) {
            // Kept inside the try because headerFields throws a UserError when a field is no
            // integer.
            formats::writeButtonFile(path, {formats::buttonFileHeaderFromPage(headerFields()), states_});
        } else if (filter == 3) {
            formats::writeFileAtomically(path, formats::encodePng(states_[size_t(activeState())]));
        } else {
            formats::writeFileAtomically(path, formats::encodeButtonStripFile(states_));
        }
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
}

void ButtonPage::chooseIcon() {
    markDirty();  // also when the chooser is cancelled
    QString caption = text("sav7", "Icon Files");
    QString current = icon_->text();
    QString folder = current.contains('/') || current.contains('\\') ? QFileInfo(current).absolutePath()
                                                                     : QString::fromStdString(state().themePath);
    QString chosen =
        dialogs().chooseOpenFile(this, caption, folder, qtFilter(caption + " (*.ico, *.exe, *.dll)|*.ico;*.exe;*.dll"));
    if (chosen.isEmpty()) return;
    std::string full = chosen.toStdString();
    std::string folderOf = QFileInfo(chosen).absolutePath().toStdString();
    std::string bare = QFileInfo(chosen).fileName().toStdString();
    std::string reference = full;
    // An icon from the theme or an icons folder is stored by bare name, which refreshIcon later
    // resolves through the icon search folders; others keep their full path unless copied into the
    // theme.
    bool inTheme = theme::samePath(folderOf, state().themePath);
    bool inIcons = theme::samePath(folderOf, state().programPath + "icons") ||
                   (!state().overlayPath.empty() && theme::samePath(folderOf, state().overlayPath + "icons"));
    if (inTheme || inIcons) {
        reference = bare;
    } else if (theme::endsWithIgnoringCase(full, ".ico")) {
        if (dialogs().askYesNo(this, QString::fromStdString(i18n::messageText(interfaceLanguageSource(state()), 8)))) {
            try {
                ini::JournalStepScope step("copy of " + bare + " into the theme");
                formats::copyFileAtomically(full, state().themePath + bare);
            } catch (const UserError& e) {
                dialogs().showError(this, QString::fromStdString(e.what()));
                // A failed copy leaves the icon field as it was; the bare name is used only once
                // the file is in the theme.
                return;
            }
            reference = bare;
        }
    }
    // The field is set first because refreshIconSizes and showState both read it. showState is
    // called directly since the tab widget sends no change signal when Normal is already open.
    icon_->setText(QString::fromStdString(reference));
    tabs_->setCurrentIndex(0);
    refreshIconSizes();
    showState(0);
}

// The button's text is the only record of the strip's state: ">" means closed, so
// setCoordinatesOpen must keep it up to date.
void ButtonPage::toggleCoordinates() { setCoordinatesOpen(coordinatesToggle_->text() == ">", true); }

void ButtonPage::setCoordinatesOpen(bool open, bool remember) {
    // The child is looked up by object name and used without a null check, so the layout must
    // create it under exactly this name.
    coordinates_->findChild<QWidget*>("p_icon_fields")->setVisible(open);
    coordinates_->setFixedWidth(open ? kStripOpen : kStripClosed);
    QPalette p = coordinates_->palette();
    p.setColor(QPalette::Window, open ? qColorFromRef(kStripGrey) : QColor(Qt::black));
    coordinates_->setPalette(p);
    coordinatesToggle_->setText(open ? "<" : ">");
    if (!remember) return;
    // If storing the setting fails, the error is shown but the strip stays as just switched.
    try {
        theme::storeSettingBool(theme::setting::CoordinatesShown, open);
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
}

}  // namespace kae::app
