#include "support/standin/standin_http_error.h"

namespace orvane::test {

using namespace Qt::StringLiterals;

StandinHttpError StandinHttpError::table(int status, const QString& code, const QString& message)
{
    return {status, QJsonObject{{u"code"_s, code}, {u"message"_s, message}, {u"details"_s, QJsonValue::Null},
                                {u"hint"_s, QJsonValue::Null}}};
}

StandinHttpError StandinHttpError::badQuery(const QString& message)
{
    return table(400, u"PGRST100"_s, message);
}

StandinHttpError StandinHttpError::auth(int status, const QString& errorCode, const QString& message)
{
    return {status, QJsonObject{{u"code"_s, status}, {u"error_code"_s, errorCode}, {u"msg"_s, message}}};
}

StandinHttpError StandinHttpError::grant(const QString& description)
{
    return {400, QJsonObject{{u"error"_s, u"invalid_grant"_s}, {u"error_description"_s, description}}};
}

} // namespace orvane::test
