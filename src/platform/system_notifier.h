#pragma once

#include <QString>

#include <functional>

namespace orvane {

// The desktop's notification facility. initialize() either succeeds or throws; show() either completes or throws.
class SystemNotifier {
public:
    using TapHandler = std::function<void(const QString& payload)>;

    virtual ~SystemNotifier() = default;

    virtual void initialize(TapHandler onTapped) = 0;
    // `number` grows by one with each notification of the process.
    virtual void show(int number, const QString& title, const QString& body) = 0;
};

} // namespace orvane
