#pragma once

namespace orvane {

// Installs every rule that holds for the keys, the wheel and screen readers in all windows alike (Enter clicks, the
// focus ring, scroll areas and Tab, the wheel and focus, menus opened by the keys, the kit's accessible nodes). The
// root calls it once at start; the tests' main does too, so that pages are tested as they run.
void installAppWideRules();

} // namespace orvane
