#pragma once

class QWidget;

namespace orvane {

// A thin bar that runs while a list loads (where a spinner would be too much: above or in place of a list).
//
//     layout->addWidget(busyBar(this));
QWidget* busyBar(QWidget* parent = nullptr);

} // namespace orvane
