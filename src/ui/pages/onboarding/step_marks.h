#pragma once

#include <QWidget>

namespace orvane {

// The guide's progress: one mark per step, the current one long and in the accent colour, earlier ones
// faded accent, later ones faint.
class StepMarks final : public QWidget {
    Q_OBJECT
public:
    explicit StepMarks(int steps, QWidget* parent = nullptr);

    void setCurrent(int step);
    int current() const { return m_current; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_steps;
    int m_current = 0;
};

} // namespace orvane
