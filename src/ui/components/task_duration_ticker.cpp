#include "ui/components/task_duration_ticker.h"

#include "ui/components/ticker_time.h"

namespace orvane {

TaskDurationTicker::TaskDurationTicker(const Clock& clock, qint64 baseSeconds, bool isRunning, QDateTime fetchedAt,
                                       std::optional<QFont> style, QWidget* parent)
    : QLabel(parent), m_time(clock, [this] { setText(TickerTime::format(m_time.value())); })
{
    setTextFormat(Qt::PlainText);
    applyStyle(style);
    setText(TickerTime::format(0));
    m_time.set(baseSeconds, isRunning, std::move(fetchedAt));
}

QFont TaskDurationTicker::defaultStyle()
{
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setWeight(QFont::Bold);
    return font;
}

void TaskDurationTicker::applyStyle(const std::optional<QFont>& style)
{
    setFont(style.value_or(defaultStyle()));
}

void TaskDurationTicker::rebuild(qint64 baseSeconds, bool isRunning, QDateTime fetchedAt, std::optional<QFont> style)
{
    applyStyle(style);
    m_time.set(baseSeconds, isRunning, std::move(fetchedAt));
}

void TaskDurationTicker::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    m_time.setOnScreen(true);
}

void TaskDurationTicker::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    m_time.setOnScreen(false);
}

} // namespace orvane
