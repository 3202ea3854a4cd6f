#pragma once

#include "ui/kit/date_time_picker.h"

namespace orvane {

// The app's pickers: in-window dialogs (Overlay) with the mini calendar for a date or a range of dates, and a time
// field for a time of day. The keys start on the selected day; picking a day (a click, Space or Return) answers the
// date dialog at once, as Home's calendar does, and in the range dialog marks the range's start, then its end.
//
//     InsightsPage page({store, clock, bus, standardDateTimePicker()});
DateTimePicker& standardDateTimePicker();

} // namespace orvane
