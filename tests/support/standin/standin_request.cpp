#include "support/standin/standin_request.h"

#include <QUrl>

namespace orvane::test {

namespace {

QString decodeComponent(QString text)
{
    text.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

QByteArray StandinRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QList<QPair<QString, QString>> StandinRequest::queryItems() const
{
    QList<QPair<QString, QString>> items;
    for (const QString& part : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            items.append({decodeComponent(part), QString()});
        else
            items.append({decodeComponent(part.left(eq)), decodeComponent(part.mid(eq + 1))});
    }
    return items;
}

QString StandinRequest::queryValue(const QString& key) const
{
    for (const auto& [k, v] : queryItems()) {
        if (k == key)
            return v;
    }
    return {};
}

} // namespace orvane::test
