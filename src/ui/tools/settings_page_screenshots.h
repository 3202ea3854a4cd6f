#pragma once

#include "ui/tools/home_screenshots.h"

namespace orvane {

class AppContext;

// Renders the settings page (wide at each section, narrow as cards and as the section pages) and the exempt
// applications dialog over a store with this month's applications, in the active language and theme into
// folder, names ending in tag. The tracking services come from the tool's context and are not started.
bool renderSettingsPages(const QString& folder, const QString& tag, AppContext& toolContext,
                         const ScreenshotSaver& save);

} // namespace orvane
