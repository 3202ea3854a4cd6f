#include "tracking/browser_detection.h"

#include "platform/foreground_source.h"
#include "tracking/app_keys.h"

#include <array>

namespace orvane {

namespace {

constexpr std::array<const char16_t*, 13> kBrowserNames{
    u"chrome",   u"msedge",         u"firefox", u"brave", u"opera",         u"opera_browser", u"safari",
    u"google chrome", u"microsoft edge", u"arc", u"brave browser", u"vivaldi", u"chromium",
};

} // namespace

bool isBrowserName(const QString& name)
{
    const QString normalized = name.trimmed().toLower();
    for (const char16_t* browser : kBrowserNames) {
        if (normalized == QStringView(browser))
            return true;
    }
    return false;
}

bool isBrowserWindow(const ForegroundInfo& info)
{
    if (info.appName && isBrowserName(*info.appName))
        return true;
    return info.executablePath && isBrowserName(executableBaseName(*info.executablePath));
}

bool isFreshTabReport(std::optional<qint64> reportedAtMs, qint64 nowMs)
{
    return reportedAtMs && nowMs - *reportedAtMs <= kTabReportMaxAgeMs;
}

} // namespace orvane
