#pragma once

#include <QObject>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace orvane {

// Lets a coroutine wait for a callback: the callback calls fireLater(), the coroutine awaits `fired`. The signal
// carries no private tag, unlike QTimer::timeout, whose awaiting trips the undefined-behaviour sanitizer.
//
//     WakeUp wake;
//     timer->setCallback([&wake] { wake.fireLater(); });
//     co_await qCoro(&wake, &WakeUp::fired);
class WakeUp final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Emits `fired` from the event loop, so the waiter never resumes inside the caller.
    void fireLater()
    {
        QMetaObject::invokeMethod(this, [this] { emit fired(); }, Qt::QueuedConnection);
    }

signals:
    void fired();
};

// Waits for the sender's next `signal`, for the sender's end, or for the timeout when one is given. Awaited plainly,
// each emission resumes the wait through a queued call of its own, and a second one queued before the first ran
// would resume a wait that has ended. Here the queued calls go to a wake-up that the wait owns, so that those left
// over are dropped with it.
template<typename Sender, typename Signal>
QCoro::Task<> nextSignal(Sender* sender, Signal signal,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(-1))
{
    auto wake = std::make_unique<WakeUp>();
    WakeUp* wakePtr = wake.get();
    QObject::connect(sender, signal, wakePtr, [wakePtr] { wakePtr->fireLater(); });
    QObject::connect(sender, &QObject::destroyed, wakePtr, [wakePtr] { wakePtr->fireLater(); });
    co_await qCoro(wakePtr, &WakeUp::fired, timeout);
}

} // namespace orvane
