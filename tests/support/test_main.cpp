#include "support/test_environment.h"
#include "ui/kit/accessible_click.h"
#include "ui/kit/enter_clicks.h"
#include "ui/kit/focus_follows_scrolling.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/scroll_area_stops.h"
#include "ui/kit/keys_open_menus.h"
#include "ui/style/app_theme.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // Test discovery runs the binary without the test environment: default to a display-less platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    orvane::test::isolateHome();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(u"Orvane"_s);
    QApplication::setApplicationName(u"Orvane"_s);
    orvane::installClickingButtonAccessibility(); // as the app does
    orvane::installEnterClicksButtons();
    orvane::installFocusFollowsScrolling();
    orvane::installFocusRing();
    orvane::installScrollAreaStops();
    orvane::installKeysOpenMenusOnTheirFirstEntry();
    orvane::AppTheme::apply(app, false);          // the pages' looks come from the application style sheet
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
