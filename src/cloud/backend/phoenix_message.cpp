#include "cloud/backend/phoenix_message.h"

#include <QJsonDocument>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QJsonValue refValue(const QString& ref)
{
    return ref.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(ref);
}

QString refText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    return {};
}

} // namespace

QString PhoenixMessage::encode() const
{
    const QJsonObject json{
        {u"topic"_s, topic},
        {u"event"_s, event},
        {u"payload"_s, payload},
        {u"ref"_s, refValue(ref)},
        {u"join_ref"_s, refValue(joinRef)},
    };
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

std::optional<PhoenixMessage> PhoenixMessage::decode(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    if (!json.value(u"topic").isString() || !json.value(u"event").isString())
        return std::nullopt;
    PhoenixMessage message;
    message.topic = json.value(u"topic").toString();
    message.event = json.value(u"event").toString();
    message.payload = json.value(u"payload").toObject();
    message.ref = refText(json.value(u"ref"));
    message.joinRef = refText(json.value(u"join_ref"));
    return message;
}

} // namespace orvane
