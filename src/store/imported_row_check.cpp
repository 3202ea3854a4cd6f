#include "store/imported_row_check.h"

#include "core/records/field_readers.h"

#include <QStringList>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Columns holding a moment in milliseconds since the epoch ("date" is a day's midnight in goal records and a
// text elsewhere, which is not judged).
const QStringList kTimeColumns{u"start_time"_s,        u"end_time"_s,         u"created_at"_s,
                               u"updated_at"_s,        u"local_updated_at"_s, u"server_updated_at"_s,
                               u"period_start"_s,      u"period_end"_s,       u"last_achieved_at"_s,
                               u"completed_at"_s,      u"last_resume_time"_s, u"due_date"_s,
                               u"scheduled_at"_s,      u"date"_s};

// Spans whose end may not come before their start.
const QList<QPair<QString, QString>> kSpans{{u"start_time"_s, u"end_time"_s}, {u"period_start"_s, u"period_end"_s}};

// The member's value when it is an integer; none when absent, null or of another type.
std::optional<qint64> integerOf(const QList<QPair<QString, QVariant>>& row, const QString& column)
{
    for (const auto& [name, value] : row) {
        if (name == column)
            return fields::isInteger(value) ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    }
    return std::nullopt;
}

bool isDuration(const QString& column)
{
    return column.endsWith(u"_seconds"_s) || column.endsWith(u"_minutes"_s);
}

} // namespace

QString importedRowProblem(const QList<QPair<QString, QVariant>>& row)
{
    for (const auto& [name, value] : row) {
        if (!fields::isInteger(value))
            continue;
        const qint64 number = value.toLongLong();
        if (kTimeColumns.contains(name) && (number < 0 || number >= kLatestPlausibleMs))
            return name + u" is not a time from 1970 to 2099"_s;
        if (isDuration(name) && number < 0)
            return name + u" below 0"_s;
    }
    for (const auto& [startColumn, endColumn] : kSpans) {
        const auto start = integerOf(row, startColumn);
        const auto end = integerOf(row, endColumn);
        if (start && end && *end < *start)
            return endColumn + u" before "_s + startColumn;
    }
    // Both times lie in the plausible span here, so their difference cannot overflow.
    const auto start = integerOf(row, u"start_time"_s);
    const auto end = integerOf(row, u"end_time"_s);
    const auto duration = integerOf(row, u"duration_seconds"_s);
    if (start && end && duration && *duration > (*end - *start + 999) / 1000)
        return u"duration_seconds longer than start_time to end_time"_s;
    return {};
}

} // namespace orvane
