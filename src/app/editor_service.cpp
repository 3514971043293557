#include "app/editor_service.h"

#include "app/shell_link.h"
#include "core/theme/shell_messages.h"

#include <QDBusAbstractAdaptor>

namespace kae {
namespace {

// The object the bus sees. QtDBus delivers each call as a queued event to the
// thread of the service (the user-interface thread), so requests are handled
// one at a time in arrival order, between user events. A caller that waits
// gets an empty reply once the request is handled; one that does not wait
// gets none.
class EditorAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    // Must match kEditorInterface and data/dbus/org.varnisk.Editor1.xml.
    Q_CLASSINFO("D-Bus Interface", "org.varnisk.Editor1")

public:
    explicit EditorAdaptor(EditorService* service) : QDBusAbstractAdaptor(service), service_(service) {}

public slots:
    void PostMessage(uint message, qlonglong wParam, qlonglong lParam) {
        service_->handleRequest(message, wParam, lParam);
    }

private:
    EditorService* service_;
};

}  // namespace

EditorService::EditorService(QObject* parent) : EditorService(QDBusConnection::sessionBus(), parent) {}

EditorService::EditorService(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
    new EditorAdaptor(this);
}

EditorService::~EditorService() {
    if (registered_) {
        bus_.unregisterService(QString::fromLatin1(shell::kEditorService));
        bus_.unregisterObject(QString::fromLatin1(shell::kEditorPath));
    }
}

bool EditorService::registerOnBus() {
    if (registered_)
        return true;
    if (!bus_.isConnected())
        return false;
    keepReadingThroughLargeCalls(bus_);  // no call, however large, stops the editor hearing the shell
    // The object first, so that a shell that sees the name can call at once.
    if (!bus_.registerObject(QString::fromLatin1(shell::kEditorPath), this, QDBusConnection::ExportAdaptors))
        return false;
    if (!bus_.registerService(QString::fromLatin1(shell::kEditorService))) {
        bus_.unregisterObject(QString::fromLatin1(shell::kEditorPath));
        return false;
    }
    registered_ = true;
    return true;
}

void EditorService::handleRequest(quint32 message, qint64 wParam, qint64 lParam) {
    switch (message) {
    case shell::kCloseMessage:
        if (lParam == shell::kCloseConfirmed)
            emit closeRequested();
        break;
    case shell::kShowMessage:
        emit showRequested(wParam, lParam);
        break;
    case shell::kListRowMessage:
        emit listRowRequested(lParam);
        break;
    default:
        break;  // not a request the editor knows
    }
}

}  // namespace kae

#include "editor_service.moc"
