#pragma once

#include <QString>

namespace orvane {

// Renders the task page (table, one category, kanban, narrow list) with sample data in the active language and
// theme into folder, names ending in tag.
bool renderTaskPages(const QString& folder, const QString& tag);

} // namespace orvane
