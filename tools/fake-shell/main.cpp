// kae-fake-shell: owns the shell's name on the session bus and records what
// the editor sends it, or sends the editor one request. See README.md.

#include "core/theme/shell_messages.h"
#include "fake_shell.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

// The longest --send waits for the editor, in milliseconds. When it runs out, the blocking call
// hands back an error message instead of a reply, and the run ends with status 1.
constexpr int kSendTimeoutMs = 5000;

const char kUsage[] =
    "usage: kae-fake-shell [--log FILE] [--theme DIR]\n"
    "       kae-fake-shell --send MESSAGE WPARAM LPARAM\n"
    "       kae-fake-shell --help | --version\n"
    "\n"
    "Without --send: own org.varnisk.Shell at /org/varnisk/Shell on the session\n"
    "bus until killed, and record every call, one line each, to FILE (default:\n"
    "standard output). With --theme, answer the screenshot request (SendMessage\n"
    "3790 0 3) by writing theme.bmp into DIR first.\n"
    "\n"
    "With --send: call org.varnisk.Editor1.PostMessage on the editor, wait until\n"
    "it was handled, and exit.\n"
    "\n"
    "exit status: 0 done, 1 an error (told on standard error; the usage as well for\n"
    "wrong arguments).\n";

// What parse made of the command line. An empty logPath means standard output and an empty
// themeDir means no picture is written.
struct Options {
    QString logPath;
    QString themeDir;
    // Set only once all three numbers have parsed. It makes main send one message and return
    // before it opens a log or claims the bus name.
    bool send = false;
    uint message = 0;
    qlonglong wParam = 0;
    qlonglong lParam = 0;
};

// Returns the exit status 1, so that a caller can report and leave in one statement: return
// fail(...).
int fail(const QString& text) {
    QTextStream(stderr) << "kae-fake-shell: " << text << '\n';
    return 1;
}

// Strict parsing: the whole word must be a number (negative allowed for the
// 64-bit parameters).
std::optional<Options> parse(const QStringList& args, QString& error) {
    Options options;
    // Starts at 1 because args[0] is the program's own name. An option given twice keeps its later
    // value.
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const auto value = [&](int count) {
            // With the words program, --log and FILE, i is 1 and 1 + 1 >= 3 is false, so the value
            // exists; without FILE the size is 2 and the test refuses. Only the count is checked,
            // which lets a negative number follow --send.
            if (i + count >= args.size()) {
                error = arg + QStringLiteral(" needs %1 value(s)").arg(count);
                return false;
            }
            return true;
        };
        if (arg == QLatin1String("--log")) {
            if (!value(1))
                return std::nullopt;
            // Steps onto the value, so that the loop's own increment goes on to the next option
            // instead of reading the value as one.
            options.logPath = args[++i];
        } else if (arg == QLatin1String("--theme")) {
            if (!value(1))
                return std::nullopt;
            options.themeDir = args[++i];
        } else if (arg == QLatin1String("--send")) {
            if (!value(3))
                return std::nullopt;
            // A failed conversion yields 0, which is also a valid number, so only these flags tell
            // the two apart. The conversions read base 10, and toUInt refuses a negative message.
            bool okMessage = false, okW = false, okL = false;
            options.message = args[i + 1].toUInt(&okMessage);
            options.wParam = args[i + 2].toLongLong(&okW);
            options.lParam = args[i + 3].toLongLong(&okL);
            if (!okMessage || !okW || !okL) {
                error = QStringLiteral("--send needs three numbers, got '%1 %2 %3'")
                            .arg(args[i + 1], args[i + 2], args[i + 3]);
                return std::nullopt;
            }
            options.send = true;
            // With --send at index 1 its numbers are at 2, 3 and 4: i becomes 4 here and the loop
            // moves it to 5.
            i += 3;
        } else {
            error = QStringLiteral("unknown argument '%1'").arg(arg);
            return std::nullopt;
        }
    }
    return options;
}

int sendToEditor(QDBusConnection& bus, const Options& options) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kae::shell::kEditorService), QString::fromLatin1(kae::shell::kEditorPath),
        QString::fromLatin1(kae::shell::kEditorInterface), QStringLiteral("PostMessage"));
    // Keeps the bus from launching an editor for this call; if none is running, the call comes
    // back as an error.
    call.setAutoStartService(false);
    // The types of these fields set the D-Bus signature, one unsigned 32-bit and two signed 64-bit
    // integers. Changing a field's type in Options changes the call on the wire.
    call << options.message << options.wParam << options.lParam;
    // Waiting for the reply makes sure the request was delivered before exit.
    const QDBusMessage reply = bus.call(call, QDBus::Block, kSendTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return fail(QStringLiteral("the editor did not take the request: %1").arg(reply.errorMessage()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Looked for anywhere among the arguments and before parse, so help is shown even next to
    // arguments that parse would refuse.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.contains(QLatin1String("--version"))) {
        std::printf("kae-fake-shell %s\n", KAE_VERSION);
        return 0;
    }
    QString error;
    const std::optional<Options> options = parse(args, error);
    if (!options) {
        std::fputs(kUsage, stderr);
        return fail(error);
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return fail(QStringLiteral("no session bus: %1").arg(bus.lastError().message()));
    if (options->send)
        return sendToEditor(bus, *options);

    // Checked once at the start, so that a mistyped folder stops the program here and not at the
    // first screenshot request.
    if (!options->themeDir.isEmpty() && !QDir(options->themeDir).exists())
        return fail(QStringLiteral("theme folder %1 does not exist").arg(options->themeDir));
    QFile log;
    // The comma expression names the file before opening it. A named log is truncated, so each run
    // starts with an empty one.
    const bool opened = options->logPath.isEmpty()
                            ? log.open(stdout, QIODevice::WriteOnly)
                            : (log.setFileName(options->logPath), log.open(QIODevice::WriteOnly | QIODevice::Truncate));
    if (!opened)
        return fail(QStringLiteral("cannot write the log %1: %2").arg(options->logPath, log.errorString()));

    // The shell keeps a bare pointer to log. Declaring log first makes it outlive the shell, and
    // both stay alive while exec runs.
    FakeShell shell(&log, options->themeDir);
    // The object goes on the bus before the name is claimed, so a client that waits for the name
    // finds the object already there. Only slots marked Q_SCRIPTABLE are exported.
    if (!bus.registerObject(QString::fromLatin1(kae::shell::kShellPath), &shell,
                            QDBusConnection::ExportScriptableSlots))
        return fail(QStringLiteral("cannot register %1").arg(QString::fromLatin1(kae::shell::kShellPath)));
    if (!bus.registerService(QString::fromLatin1(kae::shell::kShellService)))
        return fail(QStringLiteral("%1 is already owned on the session bus")
                        .arg(QString::fromLatin1(kae::shell::kShellService)));
    return app.exec();
}
