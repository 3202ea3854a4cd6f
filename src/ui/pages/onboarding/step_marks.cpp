#include "ui/pages/onboarding/step_marks.h"

#include <QPainter>

namespace orvane {
namespace {
constexpr int kCurrentWidth = 24;
constexpr int kOtherWidth = 8;
constexpr int kStepHeight = 8;
constexpr int kStepGap = 6;
} // namespace

StepMarks::StepMarks(int steps, QWidget* parent) : QWidget(parent), m_steps(steps)
{
    setFixedSize(sizeHint());
}

void StepMarks::setCurrent(int step)
{
    m_current = step;
    update();
}

QSize StepMarks::sizeHint() const
{
    return {kCurrentWidth + (m_steps - 1) * (kOtherWidth + kStepGap), kStepHeight};
}

void StepMarks::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor accent = palette().color(QPalette::Highlight);
    QColor faint = palette().color(QPalette::WindowText);
    faint.setAlphaF(0.15f);
    int x = 0;
    for (int step = 0; step < m_steps; ++step) {
        QColor color = accent;
        if (step < m_current)
            color.setAlphaF(0.4f);
        else if (step > m_current)
            color = faint;
        const int width = step == m_current ? kCurrentWidth : kOtherWidth;
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(x, 0, width, kStepHeight), 4, 4);
        x += width + kStepGap;
    }
}

} // namespace orvane
