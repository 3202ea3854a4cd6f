#include "ui/components/task_duration_ticker.h"

#include "core/clock.h"
#include "ui/components/ticker_time.h"

namespace orvane {

TaskDurationTicker::TaskDurationTicker(const Clock& clock, qint64 baseSeconds, bool isRunning, QDateTime fetchedAt,
                                       std::optional<QFont> style, QWidget* parent)
    : QLabel(parent), m_clock(clock), m_baseSeconds(baseSeconds), m_isRunning(isRunning),
      m_fetchedAt(std::move(fetchedAt)), m_displaySeconds(baseSeconds), m_ticker(clock.createTimer())
{
    setTextFormat(Qt::PlainText);
    applyStyle(style);
    m_ticker->setSingleShot(true);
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
        m_ticker->stop(); // the next change is a second after the new fetch moment
    }
    followShownAndRunning();
}

void TaskDurationTicker::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    m_onScreen = true;
    if (m_isRunning)
        updateTime(); // the seconds that passed while hidden
    followShownAndRunning();
}

void TaskDurationTicker::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    m_onScreen = false;
    followShownAndRunning();
}

// The ticker counts only while the time is on screen: a ticker in a window hidden in the tray or minimised, or on a
// page out of sight, would otherwise wake the app sixty times a second for nothing. A minimised window's widgets
// stay visible (isVisible), but are told of it by a hide event.
void TaskDurationTicker::followShownAndRunning()
{
    const bool tick = m_isRunning && m_onScreen;
    if (tick && !m_ticker->isActive())
        scheduleNextChange();
    else if (!tick && m_ticker->isActive())
        m_ticker->stop();
}

// The text changes once a second: the ticker wakes when it does, not at every frame in between. A wake a little
// early finds the old value and waits for the rest.
void TaskDurationTicker::scheduleNextChange()
{
    m_ticker->start(std::chrono::milliseconds(TickerTime::msUntilNextChange(m_fetchedAt, m_clock.nowMs())));
}

void TaskDurationTicker::onTick()
{
    updateTime();
    scheduleNextChange();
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
