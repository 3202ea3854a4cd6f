#include "ui/kit/app_wide_rules.h"

#include "ui/kit/accessible_click.h"
#include "ui/kit/enter_clicks.h"
#include "ui/kit/focus_after_popups.h"
#include "ui/kit/focus_follows_scrolling.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/keys_open_menus.h"
#include "ui/kit/scroll_area_stops.h"
#include "ui/kit/wheel_needs_focus.h"

namespace orvane {

void installAppWideRules()
{
    installClickingButtonAccessibility();
    installEnterClicksButtons();
    installWheelNeedsFocus();
    installFocusFollowsScrolling();
    installFocusRing();
    installScrollAreaStops();
    installKeysOpenMenusOnTheirFirstEntry();
    installFocusAfterPopupsIsTold();
}

} // namespace orvane
