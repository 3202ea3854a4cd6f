#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvane {

// One message of the realtime socket (Phoenix channels, serializer 1.0.0): a JSON object with topic, event,
// payload, ref and join_ref. An empty ref or join_ref is sent as null.
struct PhoenixMessage {
    QString topic;
    QString event;
    QJsonObject payload;
    QString ref;
    QString joinRef;

    QString encode() const;
    // Nothing for text that is not such an object; refs may arrive as text, numbers or null.
    static std::optional<PhoenixMessage> decode(const QString& text);
};

} // namespace orvane
