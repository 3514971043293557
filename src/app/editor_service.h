#pragma once
// The editor's side of the shell link: the requests the running shell sends
// to the editor (close, show an object or page, open a list row), turned into
// Qt signals for the main window.
//
// Anyone on the user's session bus may call it; the bus admits only processes
// of the same user, so a request is as trusted as a click by that user. The
// sender is deliberately not checked against the shell's name: requests sent
// by hand (gdbus, busctl) must keep working.

#include <QDBusConnection>
#include <QObject>
#include <QtGlobal>

namespace kae {

class EditorService : public QObject {
    Q_OBJECT

public:
    // On the session bus (the normal case).
    explicit EditorService(QObject* parent = nullptr);
    // On a given connection (tests run their own bus).
    explicit EditorService(const QDBusConnection& bus, QObject* parent = nullptr);
    ~EditorService() override;

    // Claims the editor's bus name and object. False, without a word, when
    // there is no bus or another editor holds the name: the editor then runs
    // without hearing the shell, which is not an error.
    bool registerOnBus();
    bool isRegistered() const { return registered_; }

    // Handles one request as it arrives from the bus: emits at most one of
    // the signals below, and nothing for messages the editor does not know.
    void handleRequest(quint32 message, qint64 wParam, qint64 lParam);

signals:
    // Message 3791 with lParam 1: close without applying or notifying.
    void closeRequested();
    // Message 3792: `desktop` is a desktop number, or 10000 when
    // `selectorOrMode` is a start mode rather than an object selector.
    void showRequested(qint64 desktop, qint64 selectorOrMode);
    // Message 3794: open row `row` of the list being edited.
    void listRowRequested(qint64 row);

private:
    QDBusConnection bus_;
    bool registered_ = false;
};

}  // namespace kae
