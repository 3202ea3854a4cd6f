#pragma once

class QPushButton;

namespace orvane {

// The outlined buttons of the AI reports page: the accent's outline and text on no fill, grey when disabled.
void applyOutlinedStyle(QPushButton& button);

} // namespace orvane
