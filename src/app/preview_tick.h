#pragma once
// The one-second tick of the clock previews. The digital clock page and the
// analog clock page start it when they are loaded; the window stops it when
// any page is loaded and at the start of every apply, so at most one page
// listens at a time.
//
// The clock it reads is injected: tests set a fixed time and offset and fire
// the tick by hand.

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace kae::app {

class PreviewTick : public QObject {
    Q_OBJECT
public:
    explicit PreviewTick(QObject* parent = nullptr);

    // Calls `onTick` once a second until stop() or the next start().
    void start(std::function<void()> onTick);
    void stop();
    bool running() const { return timer_.isActive(); }
    // Runs the listener at once, as the timer would (tests).
    void fire();

    // What the system's clock shows now, and its standard offset from
    // Greenwich in minutes east (without daylight saving).
    QDateTime now() const { return now_(); }
    int localStandardOffsetMinutes() const { return standardOffset_(); }
    void setClock(std::function<QDateTime()> now, std::function<int()> standardOffsetMinutes);

private:
    QTimer timer_;
    std::function<void()> onTick_;
    std::function<QDateTime()> now_;
    std::function<int()> standardOffset_;
};

// A wall-clock time as the core's clock arithmetic takes it (no zone is applied).
std::chrono::local_seconds toLocalSeconds(const QDateTime& wallClock);

}  // namespace kae::app
