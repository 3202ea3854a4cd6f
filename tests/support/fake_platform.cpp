#include "support/fake_platform.h"

#include <stdexcept>

namespace orvane::test {

void FakeForegroundSource::show(const QString& appName, const QString& title, const QString& executablePath,
                                std::optional<qint64> processId)
{
    ForegroundInfo info;
    if (!appName.isEmpty())
        info.appName = appName;
    info.windowTitle = title;
    if (!executablePath.isEmpty())
        info.executablePath = executablePath;
    info.processId = processId;
    m_current = info;
}

void FakeForegroundSource::clear()
{
    m_current.reset();
}

std::optional<ForegroundInfo> FakeForegroundSource::sample()
{
    ++m_samples;
    return m_current;
}

void FakeIdleSource::set(int seconds)
{
    m_seconds = seconds;
}

void FakeIdleSource::fail()
{
    m_seconds.reset();
}

std::optional<int> FakeIdleSource::idleSeconds()
{
    return m_seconds;
}

int FakeProcessController::closeApplication(const QString& executableName)
{
    closed << executableName;
    return processesPerClose;
}

void FakeLaunchAtLogin::enable()
{
    if (failing)
        throw std::runtime_error("launch at login is not available");
    m_enabled = true;
}

void FakeLaunchAtLogin::disable()
{
    if (failing)
        throw std::runtime_error("launch at login is not available");
    m_enabled = false;
}

} // namespace orvane::test
