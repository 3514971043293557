// The theme editor: started by the shell with the theme folder, the desktop
// or form, the object and the page to open, or by hand.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "app/dialogs.h"
#include "app/editor_service.h"
#include "app/interface_texts.h"
#include "app/main_window.h"
#include "app/pages/page_registry.h"
#include "core/error.h"
#include "core/theme/command_line.h"
#include "core/i18n/language.h"
#include "core/theme/program_folder.h"
#include "core/theme/program_settings.h"
#include "core/theme/startup.h"
#include "core/version.h"

namespace {

const char kUsage[] =
    "usage: kae [THEME-FOLDER DESKTOP SELECTOR MODE]\n"
    "       kae --help | --version\n"
    "\n"
    "Opens the theme editor of the Varnisk shell on a theme folder.\n"
    "The shell passes all four arguments:\n"
    "  THEME-FOLDER  the theme's folder ('#' stands for a space)\n"
    "  DESKTOP       0-999 desktopN.ini, 1000+ form(N-1000).ini, 2000 themebrowser.ini\n"
    "  SELECTOR      0 the desktop or form, 1-999 the n-th object of the first group,\n"
    "                1001+ the (n-1000)-th object of the second group\n"
    "  MODE          0 normal start, 1 compact, 2-9 and 26 a theme-wide page,\n"
    "                10 and 16-25 create an object, 1000+ an analog clock\n"
    "Without arguments the default theme of the settings opens, or a theme is asked for.\n"
    "\n"
    "options:\n"
    "  --help, -h   prints this text\n"
    "  --version    prints the version\n"
    "An argument that starts with '-' and is no number is refused; '--' ends the options,\n"
    "for a theme folder whose name starts with '-'.\n"
    "\n"
    "environment:\n"
    "  VARNISK_REGISTRY     the settings file (default $XDG_CONFIG_HOME/varnisk/registry.reg)\n"
    "  VARNISK_PROGRAM_DIR  the editor's data folder (default $XDG_DATA_HOME/varnisk/, then\n"
    "                       the installed one)\n"
    "\n"
    "exit status:\n"
    "  0  the editor was closed, or the choice of a theme cancelled\n"
    "  1  the theme could not be opened (told on standard error and in a message)\n"
    "  2  wrong arguments\n";

// True for "-5", "+3": numbers are arguments, never options.
bool isNumber(const char* text) {
    const char* digits = (text[0] == '-' || text[0] == '+') ? text + 1 : text;
    return *digits >= '0' && *digits <= '9';
}

}  // namespace

int main(int argc, char** argv) {
    // "--help" and "--version" answer in a terminal without a display, and an
    // unknown option is refused there before any window opens. Qt's own options
    // are not taken: its environment variables (QT_QPA_PLATFORM, ...) do the same.
    std::vector<std::string> arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (optionsEnded || a[0] != '-' || a[1] == '\0' || isNumber(a)) {
            arguments.emplace_back(a);
        } else if (std::strcmp(a, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (std::strcmp(a, "--version") == 0) {
            std::printf("kae %s\n", kae::versionText());
            return 0;
        } else {
            std::fprintf(stderr, "kae: unknown option %s\nkae --help tells the arguments.\n", a);
            return 2;
        }
    }
    int qtArgc = 1;  // the program's name alone: Qt takes no option of its own from here
    QApplication app(qtArgc, argv);
    // Qt's own dialogs keep their history in a settings file of the user's; the
    // editor keeps nothing but what it writes itself, so theirs goes into a
    // folder that is removed when the editor ends.
    QTemporaryDir forgotten;
    if (forgotten.isValid())
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, forgotten.path());
    QApplication::setApplicationName("KAE");
    QApplication::setApplicationDisplayName("KAE");

    kae::app::QtDialogs dialogs;

    kae::theme::CommandLine commandLine;
    try {
        commandLine = kae::theme::parseCommandLine(arguments);
    } catch (const kae::UserError& e) {
        std::fprintf(stderr, "kae: %s\n", e.what());
        dialogs.showError(nullptr, QString::fromStdString(e.what()));
        return 2;
    }

    kae::EditorState state;
    kae::theme::ProgramFolders folders =
        kae::theme::findProgramFolders(QCoreApplication::applicationDirPath().toStdString());
    state.programPath = folders.installed;
    state.overlayPath = folders.overlay;
    kae::theme::WindowsFolders windows = kae::theme::findWindowsFolders();
    state.windowsDir = windows.windowsDir;
    state.systemDir = windows.systemDir;

    kae::theme::StartPlan plan;
    try {
        state.language = kae::i18n::languageName(kae::theme::storedSettingText(kae::theme::setting::Language));
        std::string defaultPath = kae::theme::storedSettingText(kae::theme::setting::DefaultPath);
        std::string workingDir = QDir::currentPath().toStdString();
        plan = kae::theme::planStart(commandLine, defaultPath, workingDir, state);
        // A default theme of the settings that is not here (a Windows path carried
        // over, a removed folder) is said, and another is asked for.
        if (!plan.askForTheme && commandLine.themeArgument.empty() &&
            !QFileInfo(QString::fromStdString(state.themePath)).isDir()) {
            dialogs.showNotice(nullptr, QString("The default theme folder %1 of the settings does not exist. "
                                                "Choose the desktop0.ini of a theme.")
                                            .arg(QString::fromStdString(defaultPath)));
            plan.askForTheme = true;
        }
        if (plan.askForTheme) {
            QString chosen = dialogs.chooseOpenFile(nullptr, "Open", QDir::homePath(), "Varnisk theme (desktop0.ini)");
            if (chosen.isEmpty()) return 0;  // cancelled: the editor ends
            plan = kae::theme::planStartFromChosenFolder(QFileInfo(chosen).absolutePath().toStdString(), workingDir,
                                                         state);
        }
    } catch (const kae::UserError& e) {
        dialogs.showError(nullptr, QString::fromStdString(e.what()));
        return 1;
    }
    if (!QFileInfo(QString::fromStdString(state.themePath)).isDir()) {
        QString message = QString("The theme folder %1 does not exist.").arg(QString::fromStdString(state.themePath));
        std::fprintf(stderr, "kae: %s\n", message.toLocal8Bit().constData());
        dialogs.showError(nullptr, message);
        return 1;
    }

    kae::app::MainWindow window(state, dialogs, plan);
    kae::app::registerPages(window);
    window.useMnemonics(true);
    window.applyTexts();
    // The shell's requests; without a session bus the editor simply works alone.
    kae::EditorService service;
    QObject::connect(&service, &kae::EditorService::closeRequested, &window, &kae::app::MainWindow::closeByShell);
    QObject::connect(&service, &kae::EditorService::showRequested, &window, &kae::app::MainWindow::showByShell);
    QObject::connect(&service, &kae::EditorService::listRowRequested, &window,
                     &kae::app::MainWindow::openListRowByShell);
    service.registerOnBus();
    window.show();
    return app.exec();
}
