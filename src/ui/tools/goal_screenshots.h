#pragma once

#include <QString>

namespace orvane {

// Renders the goals page (wide, narrow, empty), the goal dialog, the detail sheet, the history (week and month)
// and the template sheet with sample data in the active language and theme into folder, names ending in tag.
bool renderGoalPages(const QString& folder, const QString& tag);

} // namespace orvane
