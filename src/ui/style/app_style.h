#pragma once

#include "ui/style/theme_colors.h"

#include <QColor>
#include <QString>

#include <array>

class QPainter;
class QRectF;
class QWidget;

namespace orvane {

// The card surface of the theme in force: a rounded rectangle with a thin border.
struct CardDecoration {
    QColor fill;
    QColor border;
    int radius = 12;
    int borderWidth = 1;

    void paint(QPainter& painter, const QRectF& rect) const;
    QString styleSheet(const QString& selector) const; // "selector { background… border… }"
};

// The shared visual helpers of every page: the category palette and the card surface.
struct AppStyle final {
    AppStyle() = delete;

    static const std::array<QColor, 8>& categoryPalette();

    // The same name gets the same colour on every device: the sum of its UTF-16 code units picks the
    // palette entry; an empty name is grey.
    static QColor getColorForCategory(const QString& name);

    static CardDecoration cardDecoration(bool dark);
    static CardDecoration cardDecoration(const QWidget& context); // brightness of the widget's palette

    static bool isDark(const QWidget& context);
    static const ThemeColors& colors(const QWidget& context); // the theme of the widget's palette
};

} // namespace orvane
