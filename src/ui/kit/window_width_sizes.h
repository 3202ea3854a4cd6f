#pragma once

#include "ui/style/layout_scale.h"

#include <functional>

class QWidget;

namespace orvane {

// Sizes scaled from the window's width (a bar's height, a card's margins) that follow the window at every resize,
// not only where the widget was made: `apply` runs at once and again whenever a resize of the widget finds the
// window of another width.
//
//     followWindowWidth(*this, [this](const LayoutScale& scale) { setFixedHeight(qRound(scale.scale(56, 50, 64))); });
void followWindowWidth(QWidget& widget, std::function<void(const LayoutScale&)> apply);

} // namespace orvane
