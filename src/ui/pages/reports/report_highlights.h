#pragma once

#include "core/records/ai_report.h"

#include <QString>

#include <optional>

namespace orvane {

// The text form of one highlight of a report ("total_hours", "top_category", "block_count", "top_app"):
// strings as they are, numbers without trailing zeros (5.5, 12); nothing when the report has no such key.
std::optional<QString> reportHighlight(const AiReport& report, const QString& key);

} // namespace orvane
