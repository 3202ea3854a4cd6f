#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace orvane {

struct ForegroundInfo;

// How old a tab report of the browser extension may be and still describe the tab in front.
inline constexpr qint64 kTabReportMaxAgeMs = 4000;

// True for the names browsers go by: executable base names and display names, compared whole after
// trimming and lower-casing.
bool isBrowserName(const QString& name);

// A window belongs to a browser when its application name or its executable's base name is a browser name.
bool isBrowserWindow(const ForegroundInfo& info);

// A tab report counts while it is at most kTabReportMaxAgeMs old.
bool isFreshTabReport(std::optional<qint64> reportedAtMs, qint64 nowMs);

} // namespace orvane
