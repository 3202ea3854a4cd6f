#include "core/clock_delay.h"

#include "core/clock.h"

#include <QCoroSignal>
#include <QObject>

namespace orvane {

namespace {

class Elapsed final : public QObject {
    Q_OBJECT
signals:
    void fired();
};

} // namespace

QCoro::Task<> delay(const Clock& clock, std::chrono::milliseconds interval)
{
    Elapsed elapsed;
    const std::unique_ptr<Timer> timer = clock.createTimer();
    timer->setSingleShot(true);
    timer->setCallback([&elapsed] { emit elapsed.fired(); });
    timer->start(interval);
    co_await qCoro(&elapsed, &Elapsed::fired);
}

} // namespace orvane

#include "clock_delay.moc"
