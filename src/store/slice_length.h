#pragma once

#include <QtGlobal>

#include <algorithm>

namespace orvane {

// How many rows (or rowids) the next transaction of a long write takes, so that each lasts about kTargetMs and
// the jobs waiting between two are answered soon: the rows may be cheap or costly (a stretch of few matches, rows
// that fire triggers), and the machine busy or not. The length follows the time the last slice took, and at
// most doubles from one slice to the next: a stretch read from the cache says little of the time the next one
// takes from the disk.
class SliceLength final {
public:
    static constexpr qint64 kTargetMs = 25;

    SliceLength(qint64 first, qint64 least, qint64 most) : m_rows(first), m_least(least), m_most(most) {}

    qint64 rows() const { return m_rows; }

    void took(qint64 ms)
    {
        m_rows = std::clamp<qint64>(m_rows * kTargetMs / std::max<qint64>(ms, 1), m_least,
                                    std::max(m_least, std::min(m_rows * 2, m_most)));
    }

private:
    qint64 m_rows;
    qint64 m_least;
    qint64 m_most;
};

} // namespace orvane
