#include "core/date_format.h"

using namespace Qt::StringLiterals;

namespace orvane {

QString formatDate(QDate date)
{
    if (!date.isValid())
        return {};
    return u"%1-%2-%3"_s.arg(QString::number(date.year()), QString::number(date.month()).rightJustified(2, u'0'),
                              QString::number(date.day()).rightJustified(2, u'0'));
}

QString formatDate(const QDateTime& dateTime)
{
    return formatDate(dateTime.date());
}

} // namespace orvane
