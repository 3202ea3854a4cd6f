#include "core/clock_delay.h"

#include "core/clock.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QObject>
#include <QTimer>

namespace orvane {

namespace {

class Elapsed final : public QObject {
    Q_OBJECT
signals:
    void fired();
};

} // namespace

QCoro::Task<> clockDelay(const Clock& clock, std::chrono::milliseconds wait)
{
    if (wait.count() <= 0) {
        QTimer yield;
        yield.setSingleShot(true);
        yield.start(0);
        co_await yield;
        co_return;
    }
    Elapsed elapsed;
    const std::unique_ptr<Timer> timer = clock.createTimer();
    timer->setSingleShot(true);
    timer->setCallback([&elapsed] { emit elapsed.fired(); });
    timer->start(wait);
    co_await qCoro(&elapsed, &Elapsed::fired);
}

} // namespace orvane

#include "clock_delay.moc"
