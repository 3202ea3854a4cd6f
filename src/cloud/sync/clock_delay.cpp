#include "cloud/sync/clock_delay.h"

#include "core/clock.h"

#include <QCoroTimer>
#include <QCoroSignal>
#include <QObject>
#include <QTimer>

#include <memory>

namespace orvane {

QCoro::Task<> clockDelay(const Clock& clock, std::chrono::milliseconds wait)
{
    if (wait.count() <= 0) {
        QTimer yield;
        yield.setSingleShot(true);
        yield.start(0);
        co_await yield;
        co_return;
    }
    // A QTimer of zero length is what the clock's callback fires; the coroutine waits on its timeout.
    auto relay = std::make_unique<QTimer>();
    relay->setSingleShot(true);
    QTimer* relayPtr = relay.get();
    std::unique_ptr<Timer> timer = clock.createTimer();
    timer->setSingleShot(true);
    timer->setCallback([relayPtr] { relayPtr->start(0); });
    timer->start(wait);
    co_await qCoro(relayPtr, &QTimer::timeout);
}

} // namespace orvane
