#pragma once

#include "core/records/usage_event.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace orvane {
class SqliteService;
}

namespace orvane::test {

using namespace Qt::StringLiterals;

// A deterministic year of realistic usage for benchmarks: every day has the same number of events spread over
// three devices from morning to late evening (applications with their window titles, websites, some idle time).
// The same options always give the same events.
class SyntheticYear final {
public:
    struct Options {
        QDate firstDay{2025, 1, 1};
        int days = 365;
        int eventsPerDay = 1000;
        QStringList deviceIds{u"linux-5b8f0c2e-2c7a-4d51-9a43-0f6f3b1d7e21"_s,
                              u"linux-a1d4e9b0-6f2c-4b88-8c17-3e5d2f9a4b60"_s,
                              u"win-c7e2a5d1-9b3f-4e60-a2d8-71f4c0b6e395"_s};
    };

    SyntheticYear() : SyntheticYear(Options{}) {}
    explicit SyntheticYear(Options options);

    const Options& options() const { return m_options; }
    QDate lastDay() const { return m_options.firstDay.addDays(m_options.days - 1); }

    // The events of one day, ordered by start time per device.
    QList<UsageEvent> eventsForDay(const QDate& day) const;
    // Writes every day straight through the usage-event data-access object, one transaction per day (no log
    // lines), and assigns the catalogue's usage types so that type breakdowns have data. Opens the store.
    void fill(SqliteService& store) const;

private:
    Options m_options;
};

} // namespace orvane::test
