#pragma once

#include "ui/shell/navigation_destination.h"
#include "ui/text/bi.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class QWidget;

namespace orvane {

class Clock;
class SqliteService;
class SyncEventBus;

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

// What the destinations' pages are built over.
struct PageServices {
    SqliteService& store;
    const Clock& clock;
    SyncEventBus& bus;
};

// The factory of a destination's page, or an empty one while the shell shows a placeholder for it (only the
// tasks page exists so far). Whoever builds the shell installs them:
//
//     for (const ShellDestination& d : shellDestinations())
//         shell->setPageFactory(d.page, destinationPageFactory(d.page, services));
std::function<QWidget*()> destinationPageFactory(ShellPage page, PageServices services);

} // namespace orvane
