#include "ui/kit/window_width_sizes.h"

#include <QEvent>
#include <QWidget>

namespace orvane {
namespace {

class WindowWidthSizes final : public QObject {
public:
    WindowWidthSizes(QWidget& widget, std::function<void(const LayoutScale&)> apply)
        : QObject(&widget), m_widget(widget), m_apply(std::move(apply))
    {
        widget.installEventFilter(this);
        applyIfNew();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Resize)
            applyIfNew();
        return false;
    }

private:
    void applyIfNew()
    {
        const LayoutScale scale = LayoutScale::of(m_widget);
        if (scale.width() == m_width)
            return;
        m_width = scale.width();
        m_apply(scale);
    }

    QWidget& m_widget;
    std::function<void(const LayoutScale&)> m_apply;
    double m_width = -1;
};

} // namespace

void followWindowWidth(QWidget& widget, std::function<void(const LayoutScale&)> apply)
{
    new WindowWidthSizes(widget, std::move(apply));
}

} // namespace orvane
