#pragma once

#include <QWidget>

class QVariantAnimation;

namespace orvane {

// The circular busy indicator: a turning arc in the accent colour (or a given one), shown while something is
// under way. It turns only while visible.
//
//     auto* spinner = new BusySpinner(24, this);
//     spinner->setStrokeWidth(1.5);
class BusySpinner final : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int size, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    void setStrokeWidth(qreal width); // default: a tenth of the size, at least 2

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_turn;
    QColor m_color;
    qreal m_stroke = 0;
};

} // namespace orvane
