#pragma once
// A private session bus for one test binary, with the fake shell on it, so
// that tests running side by side never meet on one bus and never reach the
// desktop's own bus.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

namespace kae::test {

class TestBus {
public:
    static constexpr int kWaitMs = 10000;

    // False when there is no dbus-daemon here: callers skip their test.
    bool start() {
        QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty() || !dir_.isValid()) return false;
        QFile config(dir_.filePath("bus.conf"));
        if (!config.open(QIODevice::WriteOnly)) return false;
        config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                    "<busconfig><type>session</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                                    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                         .arg(dir_.filePath("bus"))
                         .toUtf8());
        config.close();
        daemon_.start(daemon, {"--config-file=" + config.fileName(), "--nofork", "--print-address=1"});
        if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(kWaitMs)) return false;
        address_ = QString::fromLocal8Bit(daemon_.readLine()).trimmed();
        bus_ = QDBusConnection::connectToBus(address_, "kae-test-bus");
        return bus_.isConnected();
    }

    ~TestBus() {
        stopShell();
        QDBusConnection::disconnectFromBus("kae-test-bus");
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            daemon_.waitForFinished(kWaitMs);
        }
    }

    QDBusConnection bus() const { return bus_; }

    // Starts the fake shell, which logs what it receives; waits until it owns
    // its name. `extraArgs` go to the shell ("--theme DIR": it answers the
    // screenshot request by writing DIR/theme.bmp).
    bool startShell(const QStringList& extraArgs = {}) {
        QFile::remove(logPath());
        shell_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        shell_->setProcessEnvironment(env);
        shell_->start(KAE_FAKE_SHELL, QStringList{"--log", logPath()} + extraArgs);
        return shell_->waitForStarted() && QTest::qWaitFor([&] { return shellOwned(); }, kWaitMs);
    }

    // Stops the shell's process without ending it (it then answers nothing),
    // or lets it go on.
    bool pauseShell(bool paused) {
        return shell_ && ::kill(pid_t(shell_->processId()), paused ? SIGSTOP : SIGCONT) == 0;
    }

    void stopShell() {
        if (!shell_) return;
        shell_->kill();
        shell_->waitForFinished(kWaitMs);
        shell_.reset();
        (void)QTest::qWaitFor([&] { return !shellOwned(); }, kWaitMs);
    }

    // What the shell received so far, a line a call ("PostMessage 3790 0 1").
    QStringList shellLog() const {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Waits until the shell has logged `count` lines.
    QStringList waitForShellLog(int count) const {
        (void)QTest::qWaitFor([&] { return shellLog().size() >= count; }, kWaitMs);
        return shellLog();
    }

private:
    QString logPath() const { return dir_.filePath("shell.log"); }
    bool shellOwned() const { return bus_.interface() && bus_.interface()->isServiceRegistered("org.varnisk.Shell"); }

    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QDBusConnection bus_{QString()};
    std::unique_ptr<QProcess> shell_;
};

}  // namespace kae::test
