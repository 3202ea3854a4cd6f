#include "tracking/enforcement_gates.h"

namespace orvane {

namespace {

constexpr qint64 kNoticeGapSeconds = 30;
constexpr qint64 kFirstClosesGapSeconds = 10;
constexpr qint64 kLaterClosesGapSeconds = 4;
constexpr int kFirstCloses = 3;

} // namespace

bool EnforcementGates::shouldNotify(const QString& gateKey, qint64 nowMs)
{
    const auto last = m_lastNoticeMs.constFind(gateKey);
    if (last != m_lastNoticeMs.constEnd() && (nowMs - *last) / 1000 < kNoticeGapSeconds)
        return false;
    m_lastNoticeMs.insert(gateKey, nowMs);
    return true;
}

bool EnforcementGates::shouldEnforce(const QString& gateKey, qint64 nowMs)
{
    const auto found = m_closes.find(gateKey);
    if (found == m_closes.end()) {
        m_closes.insert(gateKey, {nowMs, 1});
        return true;
    }
    const qint64 gap = found->count < kFirstCloses ? kFirstClosesGapSeconds : kLaterClosesGapSeconds;
    if ((nowMs - found->lastMs) / 1000 < gap)
        return false;
    found->lastMs = nowMs;
    ++found->count;
    return true;
}

void EnforcementGates::clear()
{
    m_lastNoticeMs.clear();
    m_closes.clear();
}

} // namespace orvane
