#pragma once

#include <QString>

namespace orvane {

// Renders the insights page (day, week, month and year; heavy data and an empty store; wide, narrow and phone
// widths) in the active language and theme into folder, names ending in tag.
bool renderInsightsPages(const QString& folder, const QString& tag);

} // namespace orvane
