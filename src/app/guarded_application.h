#pragma once

#include <QApplication>

#include <functional>

namespace orvane {

using namespace Qt::StringLiterals;

// A QApplication whose event handlers cannot end the process with an exception: an escaped exception is logged
// and handed to the error reporter with the event loop's context tag, and the loop goes on.
class GuardedApplication final : public QApplication {
    Q_OBJECT
public:
    using FailureHook = std::function<void(const std::exception& error, const QString& context)>;

    GuardedApplication(int& argc, char** argv);

    void setFailureHook(FailureHook hook) { m_onFailure = std::move(hook); }
    bool notify(QObject* receiver, QEvent* event) override;

    static inline const QString kContext = u"event_loop_uncaught"_s;

private:
    FailureHook m_onFailure;
};

} // namespace orvane
