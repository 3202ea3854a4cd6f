#pragma once

#include <QScrollArea>

class QAbstractButton;

namespace orvane {

// A single row that scrolls sideways where it does not fit (a row of chips or tabs), without a visible scroll
// bar: the mouse wheel and the keyboard focus move it, and a round arrow at each end where more of the row lies
// beyond it shows that it scrolls (a click moves it on by most of its width). It is drawn on its parent's
// background. Its size hint follows the row's, so a layout can give it just the room its row needs.
//
//     auto* area = new SidewaysScrollArea(this);
//     area->setWidget(chips);
class SidewaysScrollArea final : public QScrollArea {
    Q_OBJECT
public:
    explicit SidewaysScrollArea(QWidget* parent = nullptr);

    void setRow(QWidget* row); // replaces the row shown, keeping the scroll offset; the old row is deleted later
    QSize sizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCues();

    QAbstractButton* m_startCue;
    QAbstractButton* m_endCue;
};

} // namespace orvane
