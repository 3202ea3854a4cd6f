#include "ui/components/task_duration_ticker.h"

#include "core/clock.h"
#include "ui/components/ticker_time.h"

namespace orvane {
namespace {
// The ticker runs once per displayed frame at 60 frames per second.
constexpr std::chrono::milliseconds kFrame{16};
} // namespace

TaskDurationTicker::TaskDurationTicker(const Clock& clock, qint64 baseSeconds, bool isRunning, QDateTime fetchedAt,
                                       std::optional<QFont> style, QWidget* parent)
    : QLabel(parent), m_clock(clock), m_baseSeconds(baseSeconds), m_isRunning(isRunning),
      m_fetchedAt(std::move(fetchedAt)), m_displaySeconds(baseSeconds), m_ticker(clock.createTimer())
{
    setTextFormat(Qt::PlainText);
    applyStyle(style);
    m_ticker->setCallback([this] { onTick(); });
    setText(TickerTime::format(m_displaySeconds));
    if (m_isRunning)
        updateTime();
}

TaskDurationTicker::~TaskDurationTicker()
{
    m_ticker->stop();
}

QFont TaskDurationTicker::defaultStyle()
{
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setWeight(QFont::Bold);
    return font;
}

bool TaskDurationTicker::isTicking() const
{
    return m_ticker->isActive();
}

void TaskDurationTicker::applyStyle(const std::optional<QFont>& style)
{
    setFont(style.value_or(defaultStyle()));
}

void TaskDurationTicker::rebuild(qint64 baseSeconds, bool isRunning, QDateTime fetchedAt, std::optional<QFont> style)
{
    applyStyle(style);
    const bool reset = fetchedAt != m_fetchedAt || baseSeconds != m_baseSeconds;
    m_baseSeconds = baseSeconds;
    m_isRunning = isRunning;
    m_fetchedAt = std::move(fetchedAt);
    if (reset) {
        m_displaySeconds = baseSeconds;
        setText(TickerTime::format(m_displaySeconds));
        if (isRunning)
            updateTime();
    }
    followShownAndRunning();
}

void TaskDurationTicker::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (m_isRunning)
        updateTime(); // the seconds that passed while hidden
    followShownAndRunning();
}

void TaskDurationTicker::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    followShownAndRunning();
}

// Frames are counted only while the time is on screen: a ticker in a window hidden in the tray, or on a page out of
// sight, would otherwise wake the app sixty times a second for nothing.
void TaskDurationTicker::followShownAndRunning()
{
    const bool tick = m_isRunning && isVisible();
    if (tick && !m_ticker->isActive())
        m_ticker->start(kFrame);
    else if (!tick && m_ticker->isActive())
        m_ticker->stop();
}

void TaskDurationTicker::updateTime()
{
    const qint64 value = TickerTime::valueAt(m_baseSeconds, m_fetchedAt, m_clock.nowMs());
    if (value == m_displaySeconds)
        return;
    m_displaySeconds = value;
    setText(TickerTime::format(value));
}

} // namespace orvane
