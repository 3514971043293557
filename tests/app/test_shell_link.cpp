// The shell link on its own: ShellLink against kae-fake-shell, EditorService
// called by kae-fake-shell --send, gdbus and busctl, and both interfaces
// against their introspection XML.
//
// Each run starts a bus daemon of its own, so tests never reach the user's
// session bus and two test programs never fight over the shell's name.

#include "app/editor_service.h"
#include "app/shell_link.h"
#include "core/theme/shell_messages.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace kae;

namespace {

// Long enough for any loaded machine; a test that passes waits far less.
constexpr int kWaitMs = 10000;

QString latin1(const char* text) { return QString::fromLatin1(text); }

// Existing content is replaced. An empty text counts as success, since writing zero bytes is no
// error.
bool writeFile(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// The methods of `interfaceName` in introspection XML, one line each:
// "PostMessage(in u message, in x wParam, in x lParam) NoReply=true".
QStringList methodsOf(const QString& xml, const QString& interfaceName) {
    // Works as a small state machine over the XML. A start tag opens the wanted interface or a
    // method, the tags inside a method collect its arguments and annotations, and the method's end
    // tag turns them into one line. Methods of other interfaces are passed over.
    QStringList methods;
    QXmlStreamReader reader(xml);
    bool inInterface = false;
    QString method;
    // Both lists belong to the method being read and are emptied at its start tag. A note keeps
    // just the last part of the annotation's dotted name: org.freedesktop.DBus.Method.NoReply with
    // the value true becomes "NoReply=true".
    QStringList args, notes;
    while (!reader.atEnd()) {
        reader.readNext();
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("interface"))
                inInterface = a.value("name") == interfaceName;
            else if (inInterface && reader.name() == QLatin1String("method"))
                method = a.value("name").toString(), args.clear(), notes.clear();
            else if (inInterface && reader.name() == QLatin1String("arg")) {
                // In D-Bus XML a method argument without a direction is an input, so both
                // spellings must give the same line.
                const QString direction = a.value("direction").toString();
                args << QStringLiteral("%1 %2 %3").arg(direction.isEmpty() ? QStringLiteral("in") : direction,
                                                       a.value("type").toString(), a.value("name").toString());
            }
            else if (inInterface && !method.isEmpty() && reader.name() == QLatin1String("annotation"))
                notes << a.value("name").toString().section(QLatin1Char('.'), -1) + QLatin1Char('=') +
                             a.value("value").toString();
        } else if (reader.isEndElement()) {
            if (reader.name() == QLatin1String("interface"))
                inInterface = false;
            else if (inInterface && reader.name() == QLatin1String("method")) {
                methods << (method + QLatin1Char('(') + args.join(QLatin1String(", ")) + QLatin1Char(')') +
                            (notes.isEmpty() ? QString() : QLatin1Char(' ') + notes.join(QLatin1Char(' '))));
                // An empty name means that no method is open. An annotation that follows, such as
                // one on the interface itself, is then not taken for part of this method.
                method.clear();
            }
        }
    }
    // Broken XML adds a line of its own, so it cannot pass for an interface that merely has fewer
    // methods.
    if (reader.hasError())
        methods << QStringLiteral("XML error: ") + reader.errorString();
    // Sorted because the order of declaration is no part of the contract and may differ between
    // the file and the live object.
    methods.sort();
    return methods;
}

// Every signal of the service as one line, in the order they came.
void recordSignals(EditorService& service, QStringList& lines) {
    // The lambdas hold a reference to the list and stay connected as long as the service lives.
    // The list must therefore outlive the service, or at least its last signal.
    QObject::connect(&service, &EditorService::closeRequested, [&lines] { lines << QStringLiteral("close"); });
    QObject::connect(&service, &EditorService::showRequested, [&lines](qint64 desktop, qint64 selector) {
        lines << QStringLiteral("show %1 %2").arg(desktop).arg(selector);
    });
    QObject::connect(&service, &EditorService::listRowRequested,
                     [&lines](qint64 row) { lines << QStringLiteral("list %1").arg(row); });
}

}  // namespace

// One private bus serves the whole run. This process plays the editor on bus_ and a foreign client
// on caller_, while the shell is a separate process that a test starts when it needs one. What the
// shell received is read from its log file; what the editor received is recorded from the signals
// of EditorService. Functions ending in _data supply the rows for the test of the same name.
class TestShellLink : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls these three by name: initTestCase() once before the tests, cleanup() after
    // each test row, and cleanupTestCase() once at the end.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void postedNotificationsArriveInOrder();
    void screenshotRequest_data();
    void screenshotRequest();
    void closePluginIsRecorded();
    void unansweringShellBlocksNothingButTheRequest();
    void withoutShellNothingFails_data();
    void withoutShellNothingFails();

    void editorRequests_data();
    void editorRequests();
    void editorRequestsKeepArrivalOrder();
    void editorRegistrationFailsQuietly();
    void editorKeepsAnsweringAfterHostileCalls_data();
    void editorKeepsAnsweringAfterHostileCalls();

    void interfacesMatchTheirXml_data();
    void interfacesMatchTheirXml();

private:
    QProcessEnvironment busEnvironment() const;
    bool startShell(const QStringList& extraArgs = {});
    void stopShell();
    QStringList shellLog() const;
    // Runs a program to its end while the event loop runs (the editor's
    // service in this process must be able to answer it); its exit code, or -1.
    int run(const QString& program, const QStringList& args);
    QString introspect(const char* service, const char* path);
    // Where a shell started by the bus would write its log.
    QString activatedLog() const { return tmp_.filePath(QStringLiteral("activated.log")); }

    QTemporaryDir tmp_;
    QProcess daemon_;
    QString address_;
    // QDBusConnection has no default constructor. A name that was never connected gives a
    // disconnected object, which initTestCase() replaces.
    QDBusConnection bus_{QStringLiteral("kae-test-unset")};
    QDBusConnection caller_{QStringLiteral("kae-test-unset")};  // a second client, like the shell
    // Null while no shell was started; stopShell() relies on that.
    std::unique_ptr<QProcess> shell_;
};

void TestShellLink::initTestCase() {
    QVERIFY(tmp_.isValid());
    // A skip in initTestCase() skips the whole program's tests, so a machine without a bus daemon
    // reports no failures.
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("no dbus-daemon: there is no bus to test the shell link on");
    // The bus can start a shell on demand, as a desktop might: the editor
    // must never make it do so.
    QVERIFY(QDir(tmp_.path()).mkpath(QStringLiteral("services")));
    // Asking the bus to activate the shell's name would run the fake shell with a log file of its
    // own. withoutShellNothingFails() can therefore tell from that file whether an activation took
    // place.
    QVERIFY(writeFile(tmp_.filePath(QStringLiteral("services/org.varnisk.Shell.service")),
                      QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 --log %3\n")
                          .arg(latin1(shell::kShellService), latin1(KAE_FAKE_SHELL), activatedLog())));
    // The socket and the service directory both lie in the temporary directory. The policy lets a
    // connection own any name, which the editor's service here and the fake shell both need.
    QVERIFY(writeFile(tmp_.filePath(QStringLiteral("bus.conf")),
                      QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                     "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                                     "<auth>EXTERNAL</auth><servicedir>%2</servicedir><policy context=\"default\">"
                                     "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                     "<allow own=\"*\"/></policy>"
                                     // The limits of a desktop's session bus: a call of 100 MB goes through.
                                     "<limit name=\"max_incoming_bytes\">1000000000</limit>"
                                     "<limit name=\"max_outgoing_bytes\">1000000000</limit>"
                                     "<limit name=\"max_message_size\">1000000000</limit></busconfig>\n")
                          .arg(tmp_.filePath(QStringLiteral("bus")), tmp_.filePath(QStringLiteral("services")))));
    // --nofork keeps the daemon a direct child, so that cleanupTestCase() can end it.
    // --print-address=1 makes it write its address to standard output, where it is read below.
    daemon_.start(daemon, {QStringLiteral("--config-file=") + tmp_.filePath(QStringLiteral("bus.conf")),
                           QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    // The address line is the sign that the bus is up, so waiting for the process alone would be
    // too early.
    if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(kWaitMs))
        QSKIP("the bus daemon did not start: no bus to test the shell link on");
    address_ = QString::fromLocal8Bit(daemon_.readLine()).trimmed();
    // Two named connections are two clients to the bus, each with its own unique name. Calls from
    // caller_ to a service on bus_ therefore really cross the bus. The names are needed again to
    // disconnect.
    bus_ = QDBusConnection::connectToBus(address_, QStringLiteral("kae-test-editor"));
    caller_ = QDBusConnection::connectToBus(address_, QStringLiteral("kae-test-caller"));
    if (!bus_.isConnected() || !caller_.isConnected())
        QSKIP("cannot connect to the test bus");
}

void TestShellLink::cleanupTestCase() {
    QDBusConnection::disconnectFromBus(QStringLiteral("kae-test-editor"));
    QDBusConnection::disconnectFromBus(QStringLiteral("kae-test-caller"));
    // The daemon may never have started, if the setup was skipped.
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        daemon_.waitForFinished(kWaitMs);
    }
}

// Runs after failed rows too, so the next test does not find a shell left over from this one.
void TestShellLink::cleanup() { stopShell(); }

QProcessEnvironment TestShellLink::busEnvironment() const {
    // Children keep the normal environment but find the test bus where they look for the session
    // bus.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return env;
}

bool TestShellLink::startShell(const QStringList& extraArgs) {
    shell_ = std::make_unique<QProcess>();
    shell_->setProcessEnvironment(busEnvironment());
    shell_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    shell_->start(latin1(KAE_FAKE_SHELL), QStringList{QStringLiteral("--log"), tmp_.filePath(QStringLiteral("shell.log"))} + extraArgs);
    ShellLink link(bus_);
    // A started process is not yet on the bus. Success means that its name has been seen there; a
    // message posted earlier could find no receiver. The temporary link is used just for this
    // question.
    return shell_->waitForStarted() && QTest::qWaitFor([&] { return link.shellRunning(); }, kWaitMs);
}

void TestShellLink::stopShell() {
    // Many tests never start a shell, and cleanup() calls this for them as well.
    if (!shell_)
        return;
    ::kill(pid_t(shell_->processId()), SIGCONT);  // in case a test left it stopped
    shell_->kill();
    shell_->waitForFinished(kWaitMs);
    shell_.reset();
    ShellLink link(bus_);
    // The bus drops the name a little after the process is gone. Without this wait the next
    // startShell() could take the old name for its new shell and return too early.
    QVERIFY(QTest::qWaitFor([&] { return !link.shellRunning(); }, kWaitMs));
}

QStringList TestShellLink::shellLog() const {
    // Reads the whole log afresh on each call, so it can be polled. A log that cannot be opened
    // gives an empty list, and the waiting tests simply try again. Skipping empty parts drops the
    // one after the last line break.
    QFile log(tmp_.filePath(QStringLiteral("shell.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int TestShellLink::run(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessEnvironment(busEnvironment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForStarted())
        return -1;
    // waitForFinished() would block this thread's event loop and with it the reply that the
    // program is waiting for. On a timeout the QProcess destructor kills the program.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kWaitMs))
        return -1;
    // A crash gives -1 and so cannot be mistaken for a program that returned 0.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString TestShellLink::introspect(const char* service, const char* path) {
    // Goes through caller_, so the editor's service on bus_ is asked from outside, as another
    // program would ask it.
    const QDBusMessage call = QDBusMessage::createMethodCall(latin1(service), latin1(path),
                                                             QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                             QStringLiteral("Introspect"));
    // BlockWithGui: the object may live in this very process.
    const QDBusMessage reply = caller_.call(call, QDBus::BlockWithGui, kWaitMs);
    // An error or a timeout gives an empty string. It cannot match the contract, which the test
    // has already found not to be empty.
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : QString();
}

void TestShellLink::postedNotificationsArriveInOrder() {
    QVERIFY(startShell());
    ShellLink link(bus_);
    QVERIFY(link.shellRunning());
    // The order "Close" uses after theme-wide and object edits, then the rest.
    const int codes[] = {shell::kReloadThemeWide, shell::kReloadObjects, shell::kRedrawThemeWide,
                         shell::kReloadAll, shell::kReloadHotKeys, shell::kReloadObjects};
    // A log line holds the call, the message number, wParam and lParam. kReloadObjects, for
    // example, gives "PostMessage 3790 0 1". It is posted twice, so a link that merged equal
    // notifications would fail here.
    QStringList expected;
    for (int code : codes) {
        link.postNotification(code);
        expected << QStringLiteral("PostMessage 3790 0 %1").arg(code);
    }
    // Posting does not wait for the shell, so the log is polled until it holds exactly these
    // lines.
    QTRY_COMPARE_WITH_TIMEOUT(shellLog(), expected, kWaitMs);
}

// An answer and a picture are separate results. A shell started without a theme directory still
// answers but writes nothing, while one that fails to write makes the request count as unanswered.
void TestShellLink::screenshotRequest_data() {
    QTest::addColumn<bool>("withThemeDir");
    QTest::addColumn<bool>("removeThemeDir");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("bmpWritten");
    QTest::newRow("shell writes theme.bmp") << true << false << true << true;
    QTest::newRow("shell cannot write theme.bmp") << true << true << false << false;
    QTest::newRow("shell answers without a picture") << false << false << true << false;
}

void TestShellLink::screenshotRequest() {
    QFETCH(bool, withThemeDir);
    QFETCH(bool, removeThemeDir);
    QFETCH(bool, answered);
    QFETCH(bool, bmpWritten);
    const QString themeDir = tmp_.filePath(QStringLiteral("theme"));
    // Removes a theme.bmp left by the row before, which would otherwise pass for the new picture.
    QDir(themeDir).removeRecursively();
    QVERIFY(QDir().mkpath(themeDir));
    QVERIFY(startShell(withThemeDir ? QStringList{QStringLiteral("--theme"), themeDir} : QStringList{}));
    // Done after the start, so the shell knows a directory that no longer exists and its write
    // must fail.
    if (removeThemeDir)
        QVERIFY(QDir(themeDir).removeRecursively());

    ShellLink link(bus_);
    link.postNotification(shell::kReloadObjects);
    QCOMPARE(link.sendNotification(shell::kTakeScreenshot, kWaitMs), answered);
    // The picture must be there the moment the request returns.
    const QImage picture(QDir(themeDir).filePath(QStringLiteral("theme.bmp")));
    // QImage is null when the file is missing or cannot be read, so one check covers both.
    QCOMPARE(!picture.isNull(), bmpWritten);
    if (bmpWritten)
        QCOMPARE(picture.size(), QSize(8, 8));
    // A posted notification is handled before a later sent one.
    const QStringList log = shellLog();
    QCOMPARE(log.mid(0, 2), (QStringList{QStringLiteral("PostMessage 3790 0 1"), QStringLiteral("SendMessage 3790 0 3")}));
}

void TestShellLink::closePluginIsRecorded() {
    QVERIFY(startShell());
    ShellLink link(bus_);
    link.closePlugin(QStringLiteral("weather"));
    // The space and the hyphen check that a name arrives whole and unchanged.
    link.closePlugin(QStringLiteral("Clock Plug-in"));
    QTRY_COMPARE_WITH_TIMEOUT(shellLog(),
                              (QStringList{QStringLiteral("ClosePlugin weather"), QStringLiteral("ClosePlugin Clock Plug-in")}),
                              kWaitMs);
}

void TestShellLink::unansweringShellBlocksNothingButTheRequest() {
    QVERIFY(startShell());
    ShellLink link(bus_);
    // A stopped process keeps its connection and its name. For the bus the shell is still there,
    // but it reads nothing.
    QVERIFY(::kill(pid_t(shell_->processId()), SIGSTOP) == 0);
    QElapsedTimer clock;
    clock.start();
    // Posting never waits for the shell (a wait would last the bus's default 25 s).
    link.postNotification(shell::kReloadObjects);
    link.closePlugin(QStringLiteral("weather"));
    // The limit of 5 s lies far below the default wait of 25 s and still leaves room for a slow
    // machine.
    QVERIFY2(clock.elapsed() < 5000, "posting waited for a shell that does not answer");
    // The request gives up after its timeout.
    QCOMPARE(link.sendNotification(shell::kTakeScreenshot, 200), false);
    // Giving up does not call the request back: its SendMessage line still appears in the log once
    // the shell runs again.
    QVERIFY(::kill(pid_t(shell_->processId()), SIGCONT) == 0);
    // Once the shell runs again it gets everything, in order.
    QTRY_COMPARE_WITH_TIMEOUT(shellLog(),
                              (QStringList{QStringLiteral("PostMessage 3790 0 1"), QStringLiteral("ClosePlugin weather"),
                                           QStringLiteral("SendMessage 3790 0 3")}),
                              kWaitMs);
}

void TestShellLink::withoutShellNothingFails_data() {
    QTest::addColumn<bool>("withBus");
    QTest::newRow("bus without a shell") << true;
    QTest::newRow("no bus at all") << false;
}

void TestShellLink::withoutShellNothingFails() {
    QFETCH(bool, withBus);
    // No socket exists at this path, so the result is a disconnected connection, as the next line
    // confirms.
    const QDBusConnection noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + tmp_.filePath(QStringLiteral("no-such-bus")), QStringLiteral("kae-test-nobus"));
    QVERIFY(!noBus.isConnected());
    ShellLink link(withBus ? bus_ : noBus);
    QVERIFY(!link.shellRunning());
    QElapsedTimer clock;
    clock.start();
    link.postNotification(shell::kReloadObjects);
    link.closePlugin(QStringLiteral("weather"));
    QCOMPARE(link.sendNotification(shell::kTakeScreenshot, kWaitMs), false);
    // The request was allowed 10 s and must return in under 5. With no shell to answer, it has to
    // fail at once instead of using up its timeout.
    QVERIFY2(clock.elapsed() < kWaitMs / 2, "waited for a shell that is not there");
    QVERIFY2(!QFile::exists(activatedLog()), "the bus started a shell for the editor");
    // connectToBus() returns the existing connection when a name is already in use. Giving the
    // name up lets the next row and editorRegistrationFailsQuietly() connect afresh.
    QDBusConnection::disconnectFromBus(QStringLiteral("kae-test-nobus"));
}

void TestShellLink::editorRequests_data() {
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QStringList>("request");
    QTest::addColumn<QStringList>("emitted");
    // A request is the message number, wParam and lParam, kept as text because it goes onto a
    // command line. An empty emitted list means that the request must be ignored.
    struct Case {
        const char* name;
        QStringList request;
        QStringList emitted;
    };
    const Case cases[] = {
        {"close confirmed", {"3791", "0", "1"}, {"close"}},
        {"close with lParam 0", {"3791", "0", "0"}, {}},
        {"close with lParam 2", {"3791", "0", "2"}, {}},
        {"show object", {"3792", "0", "2"}, {"show 0 2"}},
        {"show start mode", {"3792", "10000", "23"}, {"show 10000 23"}},
        {"list row", {"3794", "0", "5"}, {"list 5"}},
        {"the editor's own notification", {"3790", "0", "1"}, {}},
        {"unknown message", {"4000", "7", "7"}, {}},
    };
    // Each of the 8 cases is sent by each of the 3 programs, which gives 24 rows.
    for (const char* sender : {"kae-fake-shell", "gdbus", "busctl"})
        for (const Case& c : cases)
            QTest::addRow("%s: %s", sender, c.name) << latin1(sender) << c.request << c.emitted;
}

void TestShellLink::editorRequests() {
    QFETCH(QString, sender);
    QFETCH(QStringList, request);
    QFETCH(QStringList, emitted);
    QString program;
    QStringList args;
    // The fake shell finds the test bus through the environment that run() sets, while the other
    // two programs are also given its address as an argument. busctl needs the signature spelled
    // out: "uxx" is one unsigned 32-bit number followed by two signed 64-bit ones.
    if (sender == QLatin1String("kae-fake-shell")) {
        program = latin1(KAE_FAKE_SHELL);
        args = QStringList{QStringLiteral("--send")} + request;
    } else if (sender == QLatin1String("gdbus")) {
        program = QStandardPaths::findExecutable(sender);
        args = QStringList{QStringLiteral("call"), QStringLiteral("--address"), address_,
                           QStringLiteral("--dest"), latin1(shell::kEditorService),
                           QStringLiteral("--object-path"), latin1(shell::kEditorPath),
                           QStringLiteral("--method"), latin1(shell::kEditorInterface) + QStringLiteral(".PostMessage")} +
               request;
    } else {
        program = QStandardPaths::findExecutable(sender);
        args = QStringList{QStringLiteral("--address=") + address_, QStringLiteral("call"), latin1(shell::kEditorService),
                           latin1(shell::kEditorPath), latin1(shell::kEditorInterface), QStringLiteral("PostMessage"),
                           QStringLiteral("uxx")} +
               request;
    }
    // Skips just this row; the rows of the other senders still run.
    if (program.isEmpty())
        QSKIP("sender not installed");

    // Declared before the service so that it is destroyed after it, since the signal handlers
    // write to it.
    QStringList got;
    EditorService service(bus_);
    QVERIFY(service.registerOnBus());
    recordSignals(service, got);
    // Every sender waits for the reply, which comes after the request was handled.
    QCOMPARE(run(program, args), 0);
    // No waiting is needed, as the sender has already had its reply. Ignored messages are answered
    // too: their senders also exit with 0 and the list stays empty.
    QCOMPARE(got, emitted);
}

void TestShellLink::editorRequestsKeepArrivalOrder() {
    QStringList got;
    EditorService service(bus_);
    QVERIFY(service.registerOnBus());
    recordSignals(service, got);
    // Seven requests give five signals. The close with lParam 0 and the unknown 9999 stand between
    // the others to show that an ignored request does not upset the order.
    const qlonglong requests[][3] = {{3794, 0, 1}, {3791, 0, 0}, {3792, 3, 1004}, {9999, 0, 0},
                                     {3791, 0, 1}, {3792, 10000, 5}, {3794, 0, 7}};
    for (const auto& r : requests) {
        QDBusMessage call = QDBusMessage::createMethodCall(latin1(shell::kEditorService), latin1(shell::kEditorPath),
                                                           latin1(shell::kEditorInterface), QStringLiteral("PostMessage"));
        // The argument types form the D-Bus signature. uint and qlonglong give "uxx"; plain int
        // values would make a different call.
        call << uint(r[0]) << r[1] << r[2];
        QVERIFY(caller_.send(call));  // posted, as the shell does
    }
    QTRY_COMPARE_WITH_TIMEOUT(got,
                              (QStringList{QStringLiteral("list 1"), QStringLiteral("show 3 1004"), QStringLiteral("close"),
                                           QStringLiteral("show 10000 5"), QStringLiteral("list 7")}),
                              kWaitMs);
}

// Whatever anyone on the bus sends (a call of 100 MB, arguments of the wrong
// types, unknown methods, a flood), the editor goes on hearing the shell.
void TestShellLink::editorKeepsAnsweringAfterHostileCalls_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a call of 100 MB") << "oversized";
    QTest::newRow("a 30 MB string where numbers belong") << "oversized string";
    QTest::newRow("arguments of the wrong types") << "malformed";
    QTest::newRow("an unknown method") << "unknown";
    QTest::newRow("a flood of requests") << "flood";
}

void TestShellLink::editorKeepsAnsweringAfterHostileCalls() {
    QFETCH(QString, kind);
    QStringList got;
    EditorService service(bus_);
    QVERIFY(service.registerOnBus());
    recordSignals(service, got);
    // Builds the call without its arguments, so that each kind below can add fitting or unfitting
    // ones.
    auto call = [](const char* method) {
        return QDBusMessage::createMethodCall(latin1(shell::kEditorService), latin1(shell::kEditorPath),
                                              latin1(shell::kEditorInterface), QString::fromLatin1(method));
    };
    // The hostile caller has a connection of its own: the bus may well drop it.
    const QString hostileName = QStringLiteral("kae-test-hostile-") + kind;
    // A name for each kind gives each row a fresh connection, even if the bus has closed the last
    // one.
    QDBusConnection hostile = QDBusConnection::connectToBus(address_, hostileName);
    QVERIFY(hostile.isConnected());
    int floodSize = 0;
    if (kind == QLatin1String("oversized")) {
        // The first three arguments alone would be a valid request for list row 1. The two arrays,
        // each 50 << 20 = 52428800 bytes, change the signature, so the call must be refused as a
        // whole. The last check of this test looks for a "list 1".
        QDBusMessage big = call("PostMessage");
        // An array holds 64 MB at most: two of 50 MB.
        big << uint(3794) << qlonglong(0) << qlonglong(1) << QByteArray(50 << 20, 'x') << QByteArray(50 << 20, 'y');
        // It reaches the editor, which answers that it knows no such call.
        const QDBusMessage answer = hostile.call(big, QDBus::BlockWithGui, 60000);
        QCOMPARE(answer.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
    } else if (kind == QLatin1String("oversized string")) {
        QDBusMessage big = call("PostMessage");
        // 30 << 20 is 31457280 letters, each one byte in UTF-8. The call is sent without waiting,
        // so no answer to it is checked.
        big << QString(30 << 20, QLatin1Char('x'));
        hostile.send(big);
    } else if (kind == QLatin1String("malformed")) {
        QDBusMessage wrong = call("PostMessage");
        // A string, a double and a list of strings stand where "uxx" belongs. The text "3794" must
        // not be turned into the number.
        wrong << QStringLiteral("3794") << 1.5 << QStringList{QStringLiteral("x")};
        hostile.send(wrong);
    } else if (kind == QLatin1String("unknown")) {
        QDBusMessage unknown = call("Execute");
        unknown << QStringLiteral("rm -rf /");
        hostile.send(unknown);
    } else {
        // The flood uses message 9999, which emits no signal. The service still has to handle each
        // call before it reaches the one that follows.
        floodSize = 20000;
        for (int i = 0; i < floodSize; ++i) {
            QDBusMessage request = call("PostMessage");
            request << uint(9999) << qlonglong(i) << qlonglong(i);
            hostile.send(request);
        }
    }
    // The shell's next request is heard, and answered when it waits.
    QDBusMessage next = call("PostMessage");
    next << uint(3794) << qlonglong(0) << qlonglong(42);
    // Sent on caller_, so it gets through even if the bus has dropped the other connection.
    // BlockWithGui keeps the event loop running, without which the service in this process could
    // not answer. The timeout is 60 s because the large or many calls may be handled first.
    const QDBusMessage reply = caller_.call(next, QDBus::BlockWithGui, 60000);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorName() + ": " + reply.errorMessage()));
    QTRY_VERIFY_WITH_TIMEOUT(got.contains(QStringLiteral("list 42")), kWaitMs);
    QVERIFY(!got.contains(QStringLiteral("list 1")));  // nothing of the oversized call was taken
    QDBusConnection::disconnectFromBus(hostileName);
}

void TestShellLink::editorRegistrationFailsQuietly() {
    // Failing to register is no error for the editor: it says nothing.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Held by a pointer so that the test can end this editor before the function does.
    auto first = std::make_unique<EditorService>(bus_);
    QVERIFY(first->registerOnBus());
    QVERIFY(first->isRegistered());

    // The second editor needs a connection of its own, because a bus name belongs to a connection
    // and not to an object.
    EditorService second(caller_);
    QVERIFY(!second.registerOnBus());
    QVERIFY(!second.isRegistered());

    const QDBusConnection noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + tmp_.filePath(QStringLiteral("no-such-bus")), QStringLiteral("kae-test-nobus"));
    EditorService unconnected(noBus);
    QVERIFY(!unconnected.registerOnBus());

    // The first editor still hears the shell ...
    QStringList got;
    recordSignals(*first, got);
    QCOMPARE(run(latin1(KAE_FAKE_SHELL), {QStringLiteral("--send"), QStringLiteral("3794"), QStringLiteral("0"), QStringLiteral("4")}), 0);
    // Exactly one line: the request reached the editor that holds the name, and it did so once.
    QCOMPARE(got, QStringList{QStringLiteral("list 4")});
    // ... and once it is gone the name is free again.
    first.reset();
    // The same object that failed before now succeeds, so a failed registration can be tried again
    // later.
    QVERIFY(second.registerOnBus());
    QDBusConnection::disconnectFromBus(QStringLiteral("kae-test-nobus"));
}

void TestShellLink::interfacesMatchTheirXml_data() {
    QTest::addColumn<QString>("side");
    QTest::newRow("shell") << QStringLiteral("shell");
    QTest::newRow("editor") << QStringLiteral("editor");
}

void TestShellLink::interfacesMatchTheirXml() {
    QFETCH(QString, side);
    const bool isShell = side == QLatin1String("shell");
    const char* interfaceName = isShell ? shell::kShellInterface : shell::kEditorInterface;
    // The XML file is named after its interface, so renaming an interface means renaming its file
    // as well.
    QFile file(QStringLiteral(KAE_SOURCE_DIR "/data/dbus/") + latin1(interfaceName) + QStringLiteral(".xml"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QStringList contract = methodsOf(QString::fromUtf8(file.readAll()), latin1(interfaceName));
    // Without this check an interface name missing from the file would give an empty list, and two
    // empty lists would compare as equal.
    QVERIFY(!contract.isEmpty());

    QString live;
    // Created for both rows but registered only for the editor's. It is declared out here so that
    // it lives until the introspection has been answered.
    EditorService service(bus_);
    if (isShell) {
        QVERIFY(startShell());
        live = introspect(shell::kShellService, shell::kShellPath);
    } else {
        QVERIFY(service.registerOnBus());
        live = introspect(shell::kEditorService, shell::kEditorPath);
    }
    // A live object may also list standard D-Bus interfaces. methodsOf() passes over these, so
    // just the methods of the wanted interface are compared, with their argument names, types and
    // annotations.
    QCOMPARE(methodsOf(live, latin1(interfaceName)), contract);
}

// Nothing here needs a display: runs without one, with or without QT_QPA_PLATFORM.
QTEST_GUILESS_MAIN(TestShellLink)
#include "test_shell_link.moc"
