#include "ui/kit/divider.h"

#include <QPainter>
#include <QWidget>

namespace orvane {

namespace {

class ThemeDivider final : public QWidget {
public:
    ThemeDivider(int indent, QWidget* parent) : QWidget(parent), m_indent(indent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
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
    return new ThemeDivider(indent, parent);
}

} // namespace orvane
