#pragma once

#include "platform/foreground_source.h"
#include "platform/idle_source.h"
#include "platform/launch_at_login.h"
#include "platform/process_controller.h"

#include <QStringList>

namespace orvane::test {

// A foreground window set by hand. show() puts an application in front; an empty name and path give a window
// whose process could not be read (title only); clear() leaves no window in front.
class FakeForegroundSource final : public ForegroundSource {
public:
    void show(const QString& appName, const QString& title = {}, const QString& executablePath = {},
              std::optional<qint64> processId = {});
    void clear();

    std::optional<ForegroundInfo> sample() override;
    int sampleCount() const { return m_samples; }

private:
    std::optional<ForegroundInfo> m_current;
    int m_samples = 0;
};

// Idle seconds set by hand; fail() makes every query fail until the next set().
class FakeIdleSource final : public IdleSource {
public:
    void set(int seconds);
    void fail();

    std::optional<int> idleSeconds() override;

private:
    std::optional<int> m_seconds = 0;
};

// Records the names it was asked to close; each call reports `processesPerClose` processes asked.
class FakeProcessController final : public ProcessController {
public:
    int closeApplication(const QString& executableName) override;

    QStringList closed;
    int processesPerClose = 1;
};

// An in-memory launch-at-login switch; with `failing` set, enable and disable throw as a real one would.
class FakeLaunchAtLogin final : public LaunchAtLogin {
public:
    void enable() override;
    void disable() override;
    bool isEnabled() const override { return m_enabled; }

    bool failing = false;

private:
    bool m_enabled = false;
};

} // namespace orvane::test
