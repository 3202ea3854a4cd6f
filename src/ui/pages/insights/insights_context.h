#pragma once

#include "ui/pages/settings/categories/category_color_state.h"

#include <functional>

class QWidget;

namespace orvane {

class AppContext;
class ChangeBus;
class Clock;
class DatabaseWorker;
class DateTimePicker;

// What the insights page needs from the running application.
struct InsightsContext {
    DatabaseWorker& store;
    const Clock& clock;
    ChangeBus& bus;
    DateTimePicker& picker;
    std::function<QWidget*()> reportsView{}; // the "AI Reports" tab's content; none: the tab says there are none
    CategoryColorSource categoryColors{};    // none: no category has its own colour

    // The kit's standard picker, the app's AI reports and its category colours.
    static InsightsContext from(AppContext& app);
};

} // namespace orvane
