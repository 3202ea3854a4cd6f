#include "ui/kit/divider.h"

#include <QPainter>
#include <QWidget>

namespace orvane {

namespace {

class ThemeDivider final : public QWidget {
public:
    ThemeDivider(Qt::Orientation orientation, int indent, QWidget* parent) : QWidget(parent), m_indent(indent)
    {
        if (orientation == Qt::Horizontal) {
            setFixedHeight(1);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            setFixedWidth(1);
            setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Read at every paint: a theme change replaces the palette and repaints.
        QPainter(this).fillRect(rect().adjusted(m_indent, 0, 0, 0), palette().color(QPalette::Mid));
    }

private:
    int m_indent;
};

} // namespace

QWidget* themeDivider(QWidget* parent, int indent)
{
    return new ThemeDivider(Qt::Horizontal, indent, parent);
}

QWidget* themeDivider(Qt::Orientation orientation, QWidget* parent)
{
    return new ThemeDivider(orientation, 0, parent);
}

} // namespace orvane
