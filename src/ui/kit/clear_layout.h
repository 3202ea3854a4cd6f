#pragma once

class QLayout;

namespace orvane {

// Now: the widgets are deleted at once. Later: they are hidden at once and deleted once control is back in the
// event loop, for a layout redrawn from a press that may come from inside one of them.
enum class WidgetRemoval { Now, Later };

// Removes and deletes every item and widget of a layout, nested layouts included.
void clearLayout(QLayout* layout, WidgetRemoval removal = WidgetRemoval::Now);

} // namespace orvane
