#include "core/clock_delay.h"

#include "core/clock.h"
#include "core/wake_up.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QObject>
#include <QTimer>

#include <memory>

namespace orvane {

QCoro::Task<> clockDelay(const Clock& clock, std::chrono::milliseconds wait, const QObject* owner)
{
    if (wait.count() <= 0) {
        QTimer yield;
        yield.setSingleShot(true);
        yield.start(0);
        co_await yield;
        co_return;
    }
    // The clock's timer wakes the coroutine through the event loop.
    auto wake = std::make_unique<WakeUp>();
    WakeUp* wakePtr = wake.get();
    std::unique_ptr<Timer> timer = clock.createTimer();
    timer->setSingleShot(true);
    timer->setCallback([wakePtr] { wakePtr->fireLater(); });
    timer->start(wait);
    if (owner)
        QObject::connect(owner, &QObject::destroyed, wakePtr, [wakePtr] { wakePtr->fireLater(); });
    co_await qCoro(wakePtr, &WakeUp::fired);
}

} // namespace orvane
