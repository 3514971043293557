#pragma once
// The editor's calls to the running shell: reload notifications, the
// screenshot request and the close request for a plug-in's windows.
//
// The shell is optional. Without a session bus, or with no one owning the
// shell's name, every call sends nothing and fails nothing; the editor works on
// its files alone and the shell rereads them when it next starts.

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace kae {

// Keeps a connection reading whatever arrives on it. The bus library stops
// reading a connection while the calls it has read and not yet freed exceed a
// limit (63 MB unless told), and starts again from the thread that frees them;
// Qt's reader cannot be started from that thread, so one large call (or a
// flood) would leave the connection deaf for good. The limit is set beyond
// the largest call a session bus passes (1 GB), so it is never reached by
// what the bus lets through. Calls the editor does not know are answered with
// an error by Qt and go at once.
void keepReadingThroughLargeCalls(const QDBusConnection& bus);

class ShellLink : public QObject {
    Q_OBJECT

public:
    // On the session bus (the normal case).
    explicit ShellLink(QObject* parent = nullptr);
    // On a given connection (tests run their own bus).
    explicit ShellLink(const QDBusConnection& bus, QObject* parent = nullptr);

    // Whether the shell's name is owned on the bus right now.
    bool shellRunning() const;

    // Posts notification `code` (message 3790, wParam 0, lParam code) and
    // returns at once; the shell handles it in its own time.
    void postNotification(int code);

    // Sends notification `code` and waits up to `timeoutMs` for the shell to
    // answer, without running the event loop (the editor blocks, as the shell
    // expects for the screenshot request). Returns whether the shell answered;
    // false at once when there is no shell, false after the timeout when the
    // shell does not answer, false when it answers with an error.
    bool sendNotification(int code, int timeoutMs);

    // Asks the shell to close every window of plug-in `name`; does not wait.
    void closePlugin(const QString& name);

private:
    // A call to the shell's object that never starts a shell by activation.
    QDBusMessage shellCall(const char* method) const;

    QDBusConnection bus_;
};

}  // namespace kae
