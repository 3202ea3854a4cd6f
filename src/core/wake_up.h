#pragma once

#include <QObject>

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

} // namespace orvane
