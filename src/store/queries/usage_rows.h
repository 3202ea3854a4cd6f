#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <algorithm>

namespace orvane {

// Seconds of one application; an empty name is an application without a name.
struct AppUsage {
    QString appName;
    qint64 seconds = 0;

    friend bool operator==(const AppUsage&, const AppUsage&) = default;
};

// Seconds of one usage type with its applications; an empty type is usage without a type.
struct TypeUsage {
    QString type;
    qint64 seconds = 0;
    QList<AppUsage> apps;

    friend bool operator==(const TypeUsage&, const TypeUsage&) = default;
};

// One stretch of usage: its start in milliseconds and its seconds.
struct UsageInterval {
    qint64 startMs = 0;
    qint64 seconds = 0;

    friend bool operator==(const UsageInterval&, const UsageInterval&) = default;
};

namespace usageRows {

// A row's text column; NULL reads as empty.
inline QString text(const QVariantMap& row, const QString& column)
{
    return row.value(column).toString();
}

inline qint64 number(const QVariantMap& row, const QString& column)
{
    return row.value(column).toLongLong();
}

// Rows of (app_name, total) as applications, in their order.
inline QList<AppUsage> apps(const QList<QVariantMap>& rows)
{
    QList<AppUsage> result;
    result.reserve(rows.size());
    for (const QVariantMap& row : rows)
        result.append({text(row, QStringLiteral("app_name")), number(row, QStringLiteral("total"))});
    return result;
}

// Rows of (typeColumn, app_name, total) grouped by type in the order the types first appear, each group's
// applications in row order: at most appLimit of them (no limit when negative), none for the type-less group
// unless listUntyped.
QList<TypeUsage> byType(const QList<QVariantMap>& rows, const QString& typeColumn, qsizetype appLimit = -1,
                        bool listUntyped = true);

template <typename T>
qint64 secondsOf(const QList<T>& items)
{
    qint64 sum = 0;
    for (const T& item : items)
        sum += item.seconds;
    return sum;
}

// Sorts by seconds, largest first, keeping the order of equal ones.
template <typename T>
void sortLargestFirst(QList<T>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.seconds > b.seconds; });
}

} // namespace usageRows

} // namespace orvane
