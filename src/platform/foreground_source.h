#pragma once

#include <QString>

#include <optional>

namespace orvane {

// One sample of the window in front: what the tracking engine keys usage by.
struct ForegroundInfo {
    std::optional<QString> appName;        // display name of the application; empty when the process is unreadable
    QString windowTitle;                   // may be empty
    std::optional<QString> executablePath; // empty when the process is unreadable
    std::optional<qint64> processId;
};

// Asks the desktop which window is in front. Never throws: a failed sample is no sample.
class ForegroundSource {
public:
    virtual ~ForegroundSource() = default;
    virtual std::optional<ForegroundInfo> sample() = 0;
};

} // namespace orvane
