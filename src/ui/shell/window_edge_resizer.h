#pragma once

#include <QObject>

#include <array>

class QWidget;

namespace orvane {

// Gives a frameless window back its resizing: thin grips along its edges and corners show the resize cursor
// and hand a press to the window manager (startSystemResize). The grips stay above the window's content and
// are hidden while the window is maximised or full screen.
class WindowEdgeResizer final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMargin = 5;

    explicit WindowEdgeResizer(QWidget* window);

    // The grip under a point of the window (window coordinates), as the edges it resizes; none inside.
    Qt::Edges edgesAt(const QPoint& pos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void raiseGrips();

    QWidget* m_window;
    std::array<QWidget*, 8> m_grips{};
};

} // namespace orvane
