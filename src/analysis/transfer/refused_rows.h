#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// The rows an import refused, per table in the order the file names them, each table with its reasons in the
// order met and how many rows gave each.
class RefusedRows final {
public:
    void add(const QString& table, const QString& reason);
    bool isEmpty() const { return m_tables.isEmpty(); }

    // One message per table, "Error importing usage_events: 3 rows refused: end_time before start_time (2),
    // duration_seconds below 0 (1)" (no count after a table's only reason), then "Import failed: 3 rows refused
    // in usage_events".
    QStringList messages() const;

private:
    struct Reason {
        QString text;
        qint64 rows = 0;
    };
    struct Table {
        QString name;
        qint64 rows = 0;
        QList<Reason> reasons;
    };
    QList<Table> m_tables;
};

} // namespace orvane
