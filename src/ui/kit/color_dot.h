#pragma once

#include "ui/style/theme_roles.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace orvane {

// A filled circle: a status, a category's colour. Given a role, it takes the colour of the theme in force.
//
//     auto* dot = new ColorDot(ColorRole::Success, 8, row);
//     auto* categoryDot = new ColorDot(category.color, 8, row);
class ColorDot final : public QWidget {
    Q_OBJECT
public:
    ColorDot(const QColor& color, int diameter, QWidget* parent = nullptr);
    ColorDot(ColorRole role, int diameter, QWidget* parent = nullptr);

    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    std::optional<ColorRole> m_role;
};

} // namespace orvane
