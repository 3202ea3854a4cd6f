#pragma once

#include "ui/style/icons.h"

#include <QString>

namespace orvane {

// One destination of the navigation shell: its icon, the icon shown while selected, and its label in the
// active language.
struct NavigationDestinationData {
    IconName icon;
    IconName selectedIcon;
    QString label;
};

} // namespace orvane
