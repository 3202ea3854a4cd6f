#include "support/standin/standin_router.h"

#include "support/standin/error_report_receiver.h"
#include "support/standin/json_body.h"
#include "support/standin/object_storage.h"
#include "support/standin/standin_auth.h"
#include "support/standin/standin_http_error.h"
#include "support/standin/table_store.h"

#include <QRegularExpression>
#include <QUrl>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

const QString kAuth = u"/auth/v1"_s;
const QString kRest = u"/rest/v1/"_s;
const QString kFunctions = u"/functions/v1/"_s;
const QString kPublicObject = u"/storage/v1/object/public/"_s;
const QString kObject = u"/storage/v1/object/"_s;

StandinHttpError gatewayError(const QString& message)
{
    return {401, QJsonObject{{u"message"_s, message}}};
}

// "a%2Fb/c d" → "a/b/c d": each segment decoded on its own, so an encoded "/" cannot add a segment unseen.
QString decodedObjectPath(const QString& encoded)
{
    QStringList segments;
    for (const QString& segment : encoded.split(u'/')) {
        const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
        if (decoded.contains(u'/'))
            return {}; // refused below as an invalid path
        segments.append(decoded);
    }
    return segments.join(u'/');
}

} // namespace

StandinRouter::StandinRouter(Services services, QString publishableKey)
    : m_services(services), m_publishableKey(std::move(publishableKey)), m_rest(services.tables, services.procedures)
{
}

StandinReply StandinRouter::route(const StandinRequest& request)
{
    try {
        return dispatch(request);
    } catch (const StandinHttpError& e) {
        return e.reply();
    } catch (const std::exception& e) {
        return StandinReply::json(500, QJsonObject{{u"message"_s, QString::fromUtf8(e.what())}});
    }
}

bool StandinRouter::hasValidApiKey(const StandinRequest& request) const
{
    QString key = QString::fromUtf8(request.header("apikey"));
    if (key.isEmpty())
        key = request.queryValue(u"apikey"_s);
    return key == m_publishableKey;
}

StandinReply StandinRouter::dispatch(const StandinRequest& request)
{
    const QString& path = request.path;
    // Services with their own access: the error-report receiver checks its own key, public objects are public.
    static const QRegularExpression envelope(u"^/api/([^/]+)/envelope/?$"_s);
    if (const auto match = envelope.match(path); match.hasMatch())
        return m_services.errorReports.handle(request, match.captured(1));
    if (request.method == u"GET"_s && path.startsWith(kPublicObject))
        return download(path.mid(kPublicObject.size()), std::nullopt);

    if (request.header("apikey").isEmpty() && request.queryValue(u"apikey"_s).isEmpty())
        throw gatewayError(u"No API key found in request"_s);
    if (!hasValidApiKey(request))
        throw gatewayError(u"Invalid API key"_s);

    if (path.startsWith(kAuth + u'/')) {
        const QString subPath = path.mid(kAuth.size());
        // Token grants and sign-up do not look at the bearer token.
        const bool open = subPath == u"/token"_s || subPath == u"/signup"_s;
        return m_services.auth.handle(request, subPath, open ? StandinCaller::anonymous() : callerOf(request));
    }
    if (path == u"/_standin/confirm"_s)
        return confirm(request);
    if (path.startsWith(kRest))
        return m_rest.handle(request, path.mid(kRest.size()), callerOf(request));
    if (path.startsWith(kFunctions))
        return callFunction(request, QUrl::fromPercentEncoding(path.mid(kFunctions.size()).toUtf8()));
    if (request.method == u"POST"_s && path.startsWith(kObject))
        return upload(request, path.mid(kObject.size()));
    if (request.method == u"GET"_s && path.startsWith(kObject))
        return download(path.mid(kObject.size()), callerOf(request));
    throw StandinHttpError(404, QJsonObject{{u"message"_s, u"no route matched with those values"_s}});
}

StandinCaller StandinRouter::callerOf(const StandinRequest& request) const
{
    const QByteArray authorization = request.header("authorization");
    if (authorization.isEmpty())
        return StandinCaller::anonymous();
    if (!authorization.startsWith("Bearer "))
        throw gatewayError(u"Authorization must be a Bearer token"_s);
    const QString token = QString::fromUtf8(authorization.mid(7)).trimmed();
    if (token == m_publishableKey)
        return StandinCaller::anonymous();
    const JwtCodec::Verified verified = m_services.auth.verify(token);
    if (verified.claims)
        return StandinCaller::user(verified.claims->value(u"sub"_s).toString(),
                                   verified.claims->value(u"session_id"_s).toString());
    // Each service words its refusal its own way.
    if (request.path.startsWith(kRest))
        throw StandinHttpError::table(401, u"PGRST301"_s, verified.error);
    if (request.path.startsWith(kFunctions))
        throw StandinHttpError(401, QJsonObject{{u"code"_s, 401}, {u"message"_s, u"Invalid JWT"_s}});
    if (request.path.startsWith(kObject))
        throw StandinHttpError(403, QJsonObject{{u"statusCode"_s, u"403"_s}, {u"error"_s, u"Unauthorized"_s},
                                                {u"message"_s, verified.error}});
    throw StandinHttpError::auth(401, u"bad_jwt"_s, verified.error);
}

StandinReply StandinRouter::callFunction(const StandinRequest& request, const QString& name)
{
    const StandinCaller caller = callerOf(request);
    const auto handler = m_services.functions.find(name);
    if (handler == m_services.functions.end())
        throw StandinHttpError(404, QJsonObject{{u"code"_s, u"NOT_FOUND"_s},
                                                {u"message"_s, u"Requested function was not found"_s}});
    const auto body = standin::parseJsonBody(request.body);
    if (!body)
        throw StandinHttpError(400, QJsonObject{{u"code"_s, u"BAD_REQUEST"_s},
                                                {u"message"_s, u"The body is not JSON"_s}});
    return invokeHandler(*handler, caller, *body);
}

StandinReply StandinRouter::upload(const StandinRequest& request, const QString& objectPath)
{
    const StandinCaller caller = callerOf(request);
    const qsizetype slash = objectPath.indexOf(u'/');
    const QString bucket = QUrl::fromPercentEncoding(objectPath.left(slash).toUtf8());
    const QString path = slash < 0 ? QString() : decodedObjectPath(objectPath.mid(slash + 1));
    QByteArray contentType = request.header("content-type");
    if (contentType.isEmpty())
        contentType = "application/octet-stream";
    const bool upsert = request.header("x-upsert").trimmed().toLower() == "true";
    m_services.storage.upload(caller, bucket, path, {request.body, contentType}, upsert);
    return StandinReply::json(200, QJsonObject{{u"Key"_s, bucket + u'/' + path}});
}

StandinReply StandinRouter::download(const QString& objectPath, const std::optional<StandinCaller>& caller) const
{
    const qsizetype slash = objectPath.indexOf(u'/');
    const QString bucket = QUrl::fromPercentEncoding(objectPath.left(slash).toUtf8());
    // An object the caller may not read is reported as missing, as the hosted backend does.
    const auto object = slash < 0 ? std::nullopt
                                  : m_services.storage.readableObject(caller, bucket,
                                                                      decodedObjectPath(objectPath.mid(slash + 1)));
    if (!object)
        throw StandinHttpError(404, QJsonObject{{u"statusCode"_s, u"404"_s}, {u"error"_s, u"not_found"_s},
                                                {u"message"_s, u"Object not found"_s}});
    StandinReply reply;
    reply.body = object->data;
    reply.contentType = object->contentType;
    return reply;
}

StandinReply StandinRouter::confirm(const StandinRequest& request)
{
    const auto body = standin::parseJsonBody(request.body);
    const QString email = body ? body->toObject().value(u"email"_s).toString() : QString();
    if (request.method != u"POST"_s || !m_services.auth.confirmUser(email))
        throw StandinHttpError::auth(404, u"user_not_found"_s, u"User not found"_s);
    return StandinReply::json(200, QJsonObject{});
}

} // namespace orvane::test
