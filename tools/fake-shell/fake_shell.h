#pragma once
// The shell's object on the bus, as the editor sees it: it records every call
// on one line of its log and, when given a theme folder, answers the
// screenshot request by writing theme.bmp there.

#include <QByteArray>
#include <QDBusContext>
#include <QIODevice>
#include <QObject>
#include <QString>

class FakeShell : public QObject, protected QDBusContext {
    Q_OBJECT
    // Must match kShellInterface and data/dbus/org.varnisk.Shell1.xml.
    Q_CLASSINFO("D-Bus Interface", "org.varnisk.Shell1")

public:
    // `log` receives one line per call, flushed at once. `themeDir` may be
    // empty: the screenshot request is then answered without a picture.
    FakeShell(QIODevice* log, QString themeDir, QObject* parent = nullptr);

public slots:
    Q_SCRIPTABLE Q_NOREPLY void PostMessage(uint message, qlonglong wParam, qlonglong lParam);
    // `result` is what a window procedure would return; the editor ignores it.
    Q_SCRIPTABLE void SendMessage(uint message, qlonglong wParam, qlonglong lParam, qlonglong& result);
    Q_SCRIPTABLE Q_NOREPLY void ClosePlugin(const QString& name);

private:
    void record(const QString& line);

    QIODevice* log_;
    QString themeDir_;
};

// A small 24-bit bottom-up BMP of 8 x 8 pixels in four coloured quarters,
// the stand-in for a screenshot of the desktop.
QByteArray screenshotBmp();
