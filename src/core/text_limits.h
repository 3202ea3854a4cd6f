#pragma once

#include <QString>
#include <QVariant>

namespace orvane::text_limits {

// How long a text may be when it enters from outside (an imported file, a row downloaded from the backend).
// Titles, names, keys and the like get kShort characters, far more than any field shows; the columns that
// hold free text (descriptions, report contents, JSON lists) get kLong. Longer texts are cut, so that one
// hostile or broken value cannot fill the memory or freeze the lists that show it.
constexpr qsizetype kShort = 4'096;
constexpr qsizetype kLong = 200'000;
// A name quoted in a message (a column, a table).
constexpr qsizetype kQuotedName = 100;

qsizetype forColumn(const QString& column);

// The text cut to at most limit characters, never inside a surrogate pair; shorter texts are returned as
// they are.
QString cut(const QString& text, qsizetype limit);

// A column's value with its text bounded; values of other kinds are returned as they are.
QVariant boundedValue(const QString& column, const QVariant& value);

// A name for a message: cut to kQuotedName characters, ending in "…" when cut.
QString quotedName(const QString& name);

} // namespace orvane::text_limits
