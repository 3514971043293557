/*
 * Asks for any file and returns the name to store together with the path to read from. A file in
 * the theme folder, or copied there, gets a bare stored name, while the path keeps pointing at the
 * file the user picked, even after a copy.
 */
#include "app/widgets/text_file_chooser.h"

#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "app/dialogs.h"
#include "app/interface_texts_applier.h"
#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/i18n/language.h"
#include "core/theme/text_block.h"
#include "core/files/theme_folder.h"

namespace kae::app {

std::optional<ChosenTextFile> chooseTextFile(const PageServices& services, QWidget* parent, TextFileChooserFor page,
                                             const QString& currentName) {
    const EditorState& state = services.state;
    QString folder = QString::fromStdString(state.themePath);
    if (auto current = theme::textFileToRead(state.themePath, currentName.toStdString()))
        folder = QFileInfo(QString::fromStdString(*current)).absolutePath();
    // Any file: on Linux "*" is the pattern that matches names without a dot too.
    QString chosen = services.dialogs.chooseOpenFile(parent, QString(), folder, QStringLiteral("(*.*) (*)"));
    if (chosen.isEmpty()) return std::nullopt;

    QFileInfo file(chosen);
    QString bare = file.fileName();
    QString full = file.absoluteFilePath();
    if (theme::samePath(file.absolutePath().toStdString(), state.themePath)) return ChosenTextFile{bare, full};
    // Has to come before the question: past this point a yes copies the file, which is meant for
    // the text block alone.
    if (page == TextFileChooserFor::Html) return ChosenTextFile{full, full};
    QString question = QString::fromStdString(i18n::messageText(interfaceLanguageSource(state), 8));
    if (!services.dialogs.askYesNo(parent, question)) return ChosenTextFile{full, full};
    // Relies on themePath ending with a separator, as none is added here.
    std::string target = state.themePath + bare.toStdString();
    try {
        ini::copyFile(full.toStdString(), target);  // refused when the theme's name for it leads outside
    } catch (const UserError& e) {
        services.dialogs.showError(parent, QString::fromStdString(e.what()));
        // No name is returned after a failed copy, since a bare one could point at a file the
        // theme doesn't have.
        return std::nullopt;
    }
    return ChosenTextFile{bare, full};
}

}  // namespace kae::app
