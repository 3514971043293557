#include "app/widgets/picture_chooser.h"

#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "app/dialogs.h"
#include "app/interface_texts.h"
#include "app/interface_texts_applier.h"
#include "core/i18n/language.h"
#include "core/theme/theme_folder.h"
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
    if (theme::samePath(file.absolutePath().toStdString(), state.themePath)) return bare;
    QString question = QString::fromStdString(i18n::messageText(interfaceLanguageSource(state), 8));
    if (!services.dialogs.askYesNo(parent, question)) return file.absoluteFilePath();
    std::string target = state.themePath + bare.toStdString();
    std::error_code error;
    std::filesystem::copy_file(file.absoluteFilePath().toStdString(), target,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        services.dialogs.showError(parent, QString::fromStdString(target + ": " + error.message()));
        return std::nullopt;
    }
    return bare;
}

}  // namespace kae::app
