#pragma once

#include "core/app_log_service.h"

#include <exception>

namespace orvane {

// Logs a failure of work: `message` in `category` with `data` and the error's text as "error". A refusal of work of
// cleared local data (PastGenerationError) is no failure, and was logged in its own words where it was refused
// ("Refused work of cleared local data"): nothing more is written for it. Every catch that turns an error of work
// into a log line goes through here, so that a refusal never reads as a failure.
void logWorkFailure(const QString& message, const QString& category, const std::exception& error,
                    LogData data = {});

} // namespace orvane
