#pragma once

#include "app/background_startup.h"

namespace orvane {

class AppContext;

// The background start-up's hooks as the root application installs them in the context.
BackgroundStartupHooks backgroundHooksFor(AppContext& context);

} // namespace orvane
