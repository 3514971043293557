/*
 * Asks for a picture file and turns the choice into the name the theme stores. The dialog opens
 * beside the current picture if that is found. A choice in the theme folder yields a bare name;
 * one from elsewhere is copied in or named by its absolute path, as the user answers.
 */
#include "app/widgets/picture_chooser.h"

#include <QFileInfo>

#include "app/dialogs.h"
#include "app/interface_texts.h"
#include "app/interface_texts_applier.h"
#include "core/error.h"
#include "core/files/file_io.h"
#include "core/i18n/language.h"
#include "core/files/change_journal.h"
#include "core/files/theme_folder.h"
#include "core/theme/wallpaper.h"

namespace kae::app {

std::optional<QString> choosePictureFile(const PageServices& services, QWidget* parent, PictureChooserFor page,
                                         const QString& currentName) {
    const EditorState& state = services.state;
    QString caption = languageText(state, "labels", "sav1", "Graphic files");
    if (caption.size() < 5) caption = "Graphic files";
    QString patterns = page == PictureChooserFor::Picture
                           ? " (*.bmp ,*.jpg, *.jpeg, *png)|*.bmp;*jpg;*.jpeg;*png"
                           : " (*.bmp ,*.jpg, *.jpeg, *png,*.vshape)|*.bmp;*jpg;*.jpeg;*png;*.vshape";
    QString folder = QString::fromStdString(state.themePath);
    if (auto current = theme::pictureFilePath(state.themePath, currentName.toStdString()))
        folder = QFileInfo(QString::fromStdString(*current)).absolutePath();
    QString chosen = services.dialogs.chooseOpenFile(parent, caption, folder, qtFileFilter(caption + patterns));
    if (chosen.isEmpty()) return std::nullopt;

    QFileInfo file(chosen);
    QString bare = file.fileName();
    // Only the folder itself counts as inside: a picture in a subfolder of the theme also leads to
    // the question.
    if (theme::samePath(file.absolutePath().toStdString(), state.themePath)) return bare;
    QString question = QString::fromStdString(i18n::messageText(interfaceLanguageSource(state), 8));
    if (!services.dialogs.askYesNo(parent, question)) return file.absoluteFilePath();
    // Joined without a separator, so themePath has to end with one: "/t/a/" and "x.png" give
    // "/t/a/x.png".
    std::string target = state.themePath + bare.toStdString();
    try {
        // The step lives until the end of the try block, so it is open while the copy runs.
        ini::JournalStepScope step("copy of " + bare.toStdString() + " into the theme");
        formats::copyFileAtomically(file.absoluteFilePath().toStdString(), target);
    } catch (const UserError& e) {
        services.dialogs.showError(parent, QString::fromStdString(e.what()));
        return std::nullopt;
    }
    return bare;
}

}  // namespace kae::app
