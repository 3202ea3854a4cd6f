#include "support/standin/ai_functions.h"

#include "support/standin/standin_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace orvane::test {

namespace {

HandlerReply refusal(int status, const QString& message)
{
    return {status, QJsonObject{{u"code"_s, status}, {u"message"_s, message}}};
}

bool isTrue(const QJsonValue& value)
{
    return value.toBool() || value.toInt() == 1 || value.toString() == u"1"_s || value.toString() == u"true"_s;
}

QString fenced(const QJsonValue& value)
{
    const QByteArray json = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return u"```json\n"_s + QString::fromUtf8(json) + u"\n```"_s;
}

// One answer element per application line: the first offered category named in the key, name or title, else
// the first offered one.
QString categorize(const QString& prompt)
{
    static const QRegularExpression categoryLine(u"^- ([^:]+): "_s, QRegularExpression::MultilineOption);
    static const QRegularExpression appLine(u"^\\d+\\. key=\"(.*)\" \\| name=\"(.*)\" \\| title=\"(.*)\"$"_s,
                                            QRegularExpression::MultilineOption);
    QStringList ids;
    for (auto it = categoryLine.globalMatch(prompt); it.hasNext();)
        ids << it.next().captured(1);
    QJsonArray answer;
    bool asObject = false;
    for (auto it = appLine.globalMatch(prompt); it.hasNext();) {
        const auto match = it.next();
        const QString key = match.captured(1);
        const QString text = (key + u' ' + match.captured(2) + u' ' + match.captured(3)).toLower();
        if (key.contains(u"malformed"_s))
            return u"Sure! Here are the categories: [oops"_s;
        if (key.contains(u"skip"_s))
            continue;
        asObject = asObject || key.contains(u"object"_s);
        QString type = ids.value(0);
        for (const QString& id : ids)
            if (text.contains(id.toLower())) {
                type = id;
                break;
            }
        if (key.contains(u"unknown"_s))
            type = u"made_up_category"_s;
        answer.append(QJsonObject{{u"key"_s, key}, {u"type"_s, type}});
    }
    if (asObject)
        return fenced(QJsonObject{{u"items"_s, answer}});
    return fenced(answer);
}

// Suggestions built from the first usage line: a decrease goal on it, a total goal with a fractional target and
// an untitled one.
QString adviseGoals(const QString& prompt)
{
    if (prompt.contains(u"malformed"_s))
        return u"not json"_s;
    static const QRegularExpression usageLine(u"^(.+) \\((.+)\\): ([0-9.]+)h/7天$"_s, QRegularExpression::MultilineOption);
    const auto first = usageLine.match(prompt);
    const QString name = first.hasMatch() ? first.captured(1) : u"?"_s;
    QJsonArray suggestions{
        QJsonObject{{u"title"_s, u"少用 "_s + name}, {u"description"_s, u"每天少一点"_s},
                    {u"target_type"_s, u"decrease"_s}, {u"metric_type"_s, u"app"_s}, {u"metric_key"_s, name},
                    {u"target_minutes"_s, 30}, {u"period"_s, u"daily"_s}, {u"reason"_s, u"用得太多"_s}},
        QJsonObject{{u"title"_s, u"专注工作"_s}, {u"target_type"_s, u"increase"_s}, {u"metric_type"_s, u"total"_s},
                    {u"metric_key"_s, QJsonValue::Null}, {u"target_minutes"_s, 45.9}},
        QJsonObject{{u"description"_s, u"没有标题"_s}}};
    return fenced(QJsonObject{{u"suggestions"_s, suggestions}});
}

} // namespace

void registerAiFunctions(StandinServer& server)
{
    server.registerFunction(u"ai-proxy"_s, [](const QString& userId, const QJsonValue& body) -> HandlerReply {
        if (userId.isEmpty())
            return refusal(401, u"Sign in to use the AI"_s);
        const QJsonObject request = body.toObject();
        const QJsonArray messages = request.value(u"messages"_s).toArray();
        if (messages.size() != 2 || request.value(u"response_format"_s).toObject().value(u"type"_s) != u"json_object"_s)
            return refusal(400, u"Expected a system and a user message and a JSON response format"_s);
        const QString prompt = messages.at(1).toObject().value(u"content"_s).toString();
        const QString key = request.value(u"prompt_key"_s).toString();
        if (key == u"categorize_apps"_s)
            return {200, QJsonObject{{u"content"_s, categorize(prompt)}}};
        if (key == u"goal_advisor"_s)
            return {200, QJsonObject{{u"content"_s, adviseGoals(prompt)}}};
        return refusal(400, u"Unknown prompt_key"_s);
    });

    server.registerFunction(u"ai-enrich"_s, [&server](const QString& userId, const QJsonValue& body) -> HandlerReply {
        if (userId.isEmpty())
            return refusal(401, u"Sign in to enrich"_s);
        const QString date = body.toObject().value(u"date"_s).toString();
        int enriched = 0;
        for (QJsonObject row : server.rows(u"activity_blocks"_s)) {
            if (row.value(u"user_id"_s).toString() != userId || row.value(u"date"_s).toString() != date
                || isTrue(row.value(u"is_ai_enriched"_s)) || isTrue(row.value(u"is_deleted"_s)))
                continue;
            row.insert(u"label"_s, u"Focused "_s + row.value(u"label"_s).toString());
            row.insert(u"description"_s, u"Enriched by the stand-in"_s);
            row.insert(u"is_ai_enriched"_s, 1);
            server.insertRow(u"activity_blocks"_s, row);
            ++enriched;
        }
        return {200, QJsonObject{{u"enriched"_s, enriched}}};
    });

    server.registerFunction(u"generate-reports"_s, [&server](const QString& userId, const QJsonValue& body) -> HandlerReply {
        if (userId.isEmpty())
            return refusal(401, u"Sign in to generate reports"_s);
        const QString type = body.toObject().value(u"type"_s).toString();
        if (type != u"daily"_s)
            return refusal(400, u"Unknown report type"_s);
        const QDateTime now = server.now();
        const qint64 dayStart = now.date().startOfDay().toMSecsSinceEpoch();
        server.insertRow(u"ai_reports"_s,
                         QJsonObject{{u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                     {u"user_id"_s, userId},
                                     {u"report_type"_s, type},
                                     {u"period_start"_s, dayStart},
                                     {u"period_end"_s, now.date().addDays(1).startOfDay().toMSecsSinceEpoch()},
                                     {u"date"_s, now.date().toString(Qt::ISODate)},
                                     {u"title"_s, u"Daily report"_s},
                                     {u"content"_s, u"A stand-in report."_s},
                                     {u"created_at"_s, now.toMSecsSinceEpoch()},
                                     {u"updated_at"_s, now.toMSecsSinceEpoch()},
                                     {u"is_deleted"_s, 0}});
        return {200, QJsonObject{{u"ok"_s, true}}};
    });
}

} // namespace orvane::test
