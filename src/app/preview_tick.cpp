/*
 * Calls one listener from a one-second timer and holds the two functions that tell the previews
 * the time. The listener comes and goes with start and stop, while the clock functions stay set
 * across both.
 */
#include "app/preview_tick.h"

#include <QTimeZone>

namespace kae::app {

PreviewTick::PreviewTick(QObject* parent) : QObject(parent) {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &PreviewTick::fire);
    setClock({}, {});
}

void PreviewTick::start(std::function<void()> onTick) {
    onTick_ = std::move(onTick);
    timer_.start();
}

void PreviewTick::stop() {
    timer_.stop();
    onTick_ = {};
}

void PreviewTick::fire() {
    if (onTick_) onTick_();
}

void PreviewTick::setClock(std::function<QDateTime()> now, std::function<int()> standardOffsetMinutes) {
    // Each empty argument selects the system's own source, so neither member is left empty and the
    // getters can call them unchecked.
    now_ = now ? std::move(now) : [] { return QDateTime::currentDateTime(); };
    standardOffset_ = standardOffsetMinutes ? std::move(standardOffsetMinutes) : [] {
        return QTimeZone::systemTimeZone().standardTimeOffset(QDateTime::currentDateTime()) / 60;
    };
}

std::chrono::local_seconds toLocalSeconds(const QDateTime& wallClock) {
    const QDate d = wallClock.date();
    const QTime t = wallClock.time();
    const std::chrono::year_month_day day{std::chrono::year(d.year()), std::chrono::month(unsigned(d.month())),
                                          std::chrono::day(unsigned(d.day()))};
    // Milliseconds are dropped: 10:15:30.900 becomes 10:15:30.
    return std::chrono::local_days(day) + std::chrono::hours(t.hour()) + std::chrono::minutes(t.minute()) +
           std::chrono::seconds(t.second());
}

}  // namespace kae::app
