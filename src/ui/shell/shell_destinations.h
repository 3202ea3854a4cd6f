#pragma once

#include "ui/shell/navigation_destination.h"
#include "ui/text/bi.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class QWidget;

namespace orvane {

class AppContext;

// The five destinations of the shell, in their order.
enum class ShellPage { Home, Tasks, Insights, Goals, Settings };

struct ShellDestination {
    ShellPage page;
    IconName icon;
    IconName selectedIcon;
    Bi label;
    const char* pageViewName; // the analytics page-view name
};

const std::array<ShellDestination, 5>& shellDestinations();

// The destinations with their labels in the active language.
QList<NavigationDestinationData> navigationDestinations();

// The factory of a destination's page, or an empty one while the shell shows a placeholder for it. Pages are
// built over the app context, which outlives them. Whoever builds the shell installs them:
//
//     for (const ShellDestination& d : shellDestinations())
//         shell->setPageFactory(d.page, destinationPageFactory(d.page, context));
std::function<QWidget*()> destinationPageFactory(ShellPage page, AppContext& context);

} // namespace orvane
