#pragma once

#include "ui/tools/home_screenshots.h"

namespace orvane {

class AppContext;

// Renders the AI reports page (wide and narrow, a card opened, an empty tab) over sample reports written into the
// context's store, and share card images as the page exports them (with metrics, with none, with long content),
// in the active language and theme into folder, names ending in tag.
bool renderReportPages(const QString& folder, const QString& tag, AppContext& context, const ScreenshotSaver& save);

} // namespace orvane
