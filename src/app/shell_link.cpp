#include "app/shell_link.h"

#include "core/theme/shell_messages.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <dlfcn.h>

namespace kae {

void keepReadingThroughLargeCalls(const QDBusConnection& bus) {
    // The bus library is loaded with Qt's D-Bus module; its setter is looked up
    // there, so that the editor needs no development files of the library.
    using SetLimit = void (*)(void* connection, long size);
    static const auto setMaxReceivedSize =
        reinterpret_cast<SetLimit>(::dlsym(RTLD_DEFAULT, "dbus_connection_set_max_received_size"));
    void* connection = bus.internalPointer();
    if (setMaxReceivedSize && connection && bus.isConnected()) setMaxReceivedSize(connection, 1536L << 20);
}

ShellLink::ShellLink(QObject* parent) : ShellLink(QDBusConnection::sessionBus(), parent) {}

ShellLink::ShellLink(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {}

bool ShellLink::shellRunning() const {
    if (!bus_.isConnected())
        return false;
    QDBusConnectionInterface* daemon = bus_.interface();
    if (!daemon)
        return false;
    const QDBusReply<bool> owned = daemon->isServiceRegistered(QString::fromLatin1(shell::kShellService));
    return owned.isValid() && owned.value();
}

QDBusMessage ShellLink::shellCall(const char* method) const {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(shell::kShellService),
                                                       QString::fromLatin1(shell::kShellPath),
                                                       QString::fromLatin1(shell::kShellInterface),
                                                       QString::fromLatin1(method));
    // A shell that is not running stays not running: the editor never starts one.
    call.setAutoStartService(false);
    return call;
}

void ShellLink::postNotification(int code) {
    // Like a window message to a window that is not there: nothing is sent.
    if (!shellRunning())
        return;
    QDBusMessage call = shellCall("PostMessage");
    call << shell::kNotifyMessage << qlonglong(0) << qlonglong(code);
    // send() marks the call as needing no reply and returns at once.
    bus_.send(call);
}

bool ShellLink::sendNotification(int code, int timeoutMs) {
    if (!shellRunning())
        return false;
    QDBusMessage call = shellCall("SendMessage");
    call << shell::kNotifyMessage << qlonglong(0) << qlonglong(code);
    // Block, not BlockWithGui: no user event or shell request may be handled
    // in the middle of the request.
    const QDBusMessage reply = bus_.call(call, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void ShellLink::closePlugin(const QString& name) {
    if (!shellRunning())
        return;
    QDBusMessage call = shellCall("ClosePlugin");
    call << name;
    bus_.send(call);
}

}  // namespace kae
