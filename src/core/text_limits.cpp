#include "core/text_limits.h"

#include <QSet>

namespace orvane::text_limits {

using namespace Qt::StringLiterals;

qsizetype forColumn(const QString& column)
{
    static const QSet<QString> freeText{u"description"_s, u"content"_s,        u"body"_s,       u"payload"_s,
                                        u"meta"_s,        u"highlights"_s,     u"titles"_s,     u"apps"_s,
                                        u"tags"_s,        u"value"_s,          u"last_error"_s, u"version_vector"_s,
                                        u"notes"_s,       u"daily_summary"_s};
    return freeText.contains(column) ? kLong : kShort;
}

QString cut(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype end = limit;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

QVariant boundedValue(const QString& column, const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    const qsizetype limit = forColumn(column);
    const QString text = value.toString();
    return text.size() <= limit ? value : QVariant(cut(text, limit));
}

QString quotedName(const QString& name)
{
    return name.size() <= kQuotedName ? name : cut(name, kQuotedName) + u'…';
}

} // namespace orvane::text_limits
