#include "ui/shell/window_edge_resizer.h"

#include "ui/kit/overlay.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
}

class Grip final : public QWidget {
public:
    Grip(Qt::Edges edges, QWidget* window) : QWidget(window), m_edges(edges)
    {
        setObjectName(u"windowResizeGrip"_s);
        setCursor(cursorFor(edges));
        setAttribute(Qt::WA_NoSystemBackground);
        Overlay::staysUsable(*this); // the window's edges resize it with a dialog open, as a system frame's would
    }
    Qt::Edges edges() const { return m_edges; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            if (QWindow* handle = window()->windowHandle())
                handle->startSystemResize(m_edges);
        }
    }

private:
    Qt::Edges m_edges;
};

const std::array<Qt::Edges, 8> kEdges{Qt::TopEdge | Qt::LeftEdge,  Qt::TopEdge,    Qt::TopEdge | Qt::RightEdge,
                                      Qt::RightEdge,               Qt::BottomEdge | Qt::RightEdge,
                                      Qt::BottomEdge,              Qt::BottomEdge | Qt::LeftEdge, Qt::LeftEdge};

} // namespace

WindowEdgeResizer::WindowEdgeResizer(QWidget* window) : QObject(window), m_window(window)
{
    for (size_t i = 0; i < kEdges.size(); ++i)
        m_grips[i] = new Grip(kEdges[i], window);
    window->installEventFilter(this);
    place();
}

Qt::Edges WindowEdgeResizer::edgesAt(const QPoint& pos) const
{
    for (QWidget* grip : m_grips) {
        if (grip->isVisibleTo(m_window) && grip->geometry().contains(pos))
            return static_cast<Grip*>(grip)->edges();
    }
    return {};
}

void WindowEdgeResizer::place()
{
    const int w = m_window->width();
    const int h = m_window->height();
    const int m = kMargin;
    const std::array<QRect, 8> boxes{QRect(0, 0, m, m),         QRect(m, 0, w - 2 * m, m), QRect(w - m, 0, m, m),
                                     QRect(w - m, m, m, h - 2 * m), QRect(w - m, h - m, m, m),
                                     QRect(m, h - m, w - 2 * m, m), QRect(0, h - m, m, m), QRect(0, m, m, h - 2 * m)};
    const bool active = !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    for (size_t i = 0; i < m_grips.size(); ++i) {
        m_grips[i]->setGeometry(boxes[i]);
        m_grips[i]->setVisible(active);
    }
    raiseGrips();
}

void WindowEdgeResizer::raiseGrips()
{
    for (QWidget* grip : m_grips)
        grip->raise();
}

bool WindowEdgeResizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)
            place();
        else if (event->type() == QEvent::ChildAdded)
            QTimer::singleShot(0, this, &WindowEdgeResizer::raiseGrips);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvane
