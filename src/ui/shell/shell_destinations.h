#pragma once

#include "ui/shell/navigation_destination.h"
#include "ui/text/bi.h"

#include <QList>
#include <QString>

#include <array>

namespace orvane {

class AppContext;
class AppShell;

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

// Gives the shell the pages that exist, built over the application's services.
void installShellPages(AppShell& shell, AppContext& context);

} // namespace orvane
