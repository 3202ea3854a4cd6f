#pragma once

#include "ui/style/icons.h"

class QColor;
class QLabel;
class QPixmap;
class QWidget;

namespace orvane {

// A label that shows an icon, fixed at the icon's size and drawn sharp for high-density screens.
//
//     row->addWidget(iconLabel(IconName::Lock, themeColor(ColorRole::Warning), 16, row));
//     row->addWidget(iconLabel(icon_path::kChevronRight, grey, 20, row));
//     row->addWidget(iconLabel(renderReportIcon(icon, colour, 24, 3.0), row));   // a pixmap of its own
QLabel* iconLabel(IconName icon, const QColor& color, int size, QWidget* parent);
QLabel* iconLabel(const char* path, const QColor& color, int size, QWidget* parent);
QLabel* iconLabel(const QPixmap& icon, QWidget* parent);

} // namespace orvane
