#pragma once

#include <QString>

namespace orvane {

// Renders the limits, app management and category screens and their section cards with sample data in the
// active language and theme into folder, names ending in tag.
bool renderSettingsScreens(const QString& folder, const QString& tag);

} // namespace orvane
