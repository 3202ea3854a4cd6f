#include "support/standin/error_report_receiver.h"

#include "support/standin/standin_http_error.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

StandinHttpError receiverError(int status, const QString& detail)
{
    return {status, QJsonObject{{u"detail"_s, detail}}};
}

QJsonObject parseObject(const QByteArray& line, const char* what)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw receiverError(400, u"invalid envelope: %1 is not a JSON object"_s.arg(QLatin1String(what)));
    return document.object();
}

QString keyFromAuthHeader(const QByteArray& header)
{
    static const QRegularExpression key(u"sentry_key=([^,\\s]+)"_s);
    return key.match(QString::fromLatin1(header)).captured(1);
}

} // namespace

QJsonObject EnvelopeItem::json() const
{
    return QJsonDocument::fromJson(payload).object();
}

QJsonObject ErrorReport::event() const
{
    for (const EnvelopeItem& item : items) {
        if (item.type() == u"event"_s)
            return item.json();
    }
    return {};
}

ErrorReportReceiver::ErrorReportReceiver(QString projectId, QString publicKey)
    : m_projectId(std::move(projectId)), m_publicKey(std::move(publicKey))
{
}

StandinReply ErrorReportReceiver::handle(const StandinRequest& request, const QString& projectId)
{
    if (request.method != u"POST"_s)
        throw receiverError(405, u"method not allowed"_s);
    if (projectId != m_projectId)
        throw receiverError(404, u"unknown project"_s);
    QString key = keyFromAuthHeader(request.header("x-sentry-auth"));
    if (key.isEmpty())
        key = request.queryValue(u"sentry_key"_s);
    if (key != m_publicKey)
        throw receiverError(401, u"bad public key"_s);
    ErrorReport report = parse(request.body);
    report.projectId = projectId;
    report.authHeader = request.header("x-sentry-auth");
    m_reports.append(report);
    QString id = report.header.value(u"event_id"_s).toString();
    if (id.isEmpty())
        id = report.event().value(u"event_id"_s).toString();
    return StandinReply::json(200, QJsonObject{{u"id"_s, id}});
}

ErrorReport ErrorReportReceiver::parse(const QByteArray& body)
{
    ErrorReport report;
    qsizetype pos = 0;
    auto readLine = [&]() {
        qsizetype end = body.indexOf('\n', pos);
        if (end < 0)
            end = body.size();
        const QByteArray line = body.mid(pos, end - pos);
        pos = end + 1;
        return line;
    };
    report.header = parseObject(readLine(), "the envelope header");
    while (pos < body.size()) {
        const QByteArray headerLine = readLine();
        if (headerLine.trimmed().isEmpty())
            continue;
        EnvelopeItem item;
        item.header = parseObject(headerLine, "an item header");
        const QJsonValue length = item.header.value(u"length"_s);
        if (length.isDouble()) {
            const qsizetype n = static_cast<qsizetype>(length.toDouble());
            if (n < 0 || pos + n > body.size())
                throw receiverError(400, u"invalid envelope: item length beyond the body"_s);
            item.payload = body.mid(pos, n);
            pos += n;
            if (pos < body.size() && body[pos] == '\n')
                ++pos;
        } else {
            item.payload = readLine();
        }
        report.items.append(item);
    }
    return report;
}

} // namespace orvane::test
