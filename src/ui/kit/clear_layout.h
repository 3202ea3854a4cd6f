#pragma once

class QLayout;

namespace orvane {

// Removes and deletes every item and widget of a layout, nested layouts included.
void clearLayout(QLayout* layout);

} // namespace orvane
