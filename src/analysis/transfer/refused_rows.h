#pragma once

#include "analysis/transfer/transfer_types.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace orvane {

// The rows an import refused, per table in the order the file names them, each table with its reasons in the
// order met and how many rows gave each, and the rows that repeat a key of an earlier row.
class RefusedRows final {
public:
    void add(const QString& table, const QString& reason);
    // A row holding the same key as an earlier row of the table. The first key repeated in a table is named, with
    // the number of rows that hold it (the earlier row included); rows repeating other keys are only counted.
    void addRepeatedKey(const QString& table, const QStringList& columns, const QVariantList& values);
    bool isEmpty() const { return m_tables.isEmpty(); }

    // One message per table, "Error importing usage_events: 3 rows refused: end_time before start_time (2),
    // duration_seconds below 0 (1)" (no count after a table's only reason); for repeated keys "Error importing
    // usage_events: 1000 rows have the same id "a1"" (then ", and 4 more rows repeat other keys"); last "Import
    // failed: 3 rows refused in usage_events" and "rows with the same key in usage_events", joined by "; ".
    QStringList messages() const;
    std::optional<RepeatedKeys> firstRepeatedKeys() const;

private:
    struct Reason {
        QString text;
        qint64 rows = 0;
    };
    struct Table {
        QString name;
        qint64 rows = 0;
        QList<Reason> reasons;
        RepeatedKeys repeated; // rows = 0: no key repeated
        QVariantList repeatedValues;
    };
    QList<Table> m_tables;
};

} // namespace orvane
