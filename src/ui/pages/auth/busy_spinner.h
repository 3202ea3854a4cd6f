#pragma once

#include <QWidget>

class QVariantAnimation;

namespace orvane {

// A small turning arc in the accent colour (or a given one), shown while something is under way.
class BusySpinner final : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int size, QWidget* parent = nullptr);

    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_turn;
    QColor m_color;
};

} // namespace orvane
