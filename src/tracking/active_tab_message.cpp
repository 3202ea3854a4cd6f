#include "tracking/active_tab_message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane {

namespace {

// Reads a single JSON value of any kind (QJsonDocument only takes objects and arrays at the top level).
std::optional<QJsonValue> parseJsonValue(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + text.toUtf8() + ']', &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

// A present member must be a string; an absent one is fine.
bool isTextOrAbsent(const QJsonObject& object, QLatin1StringView key)
{
    return !object.contains(key) || object.value(key).isString();
}

std::optional<ActiveTabReport> fromObject(const QJsonObject& object)
{
    using namespace Qt::StringLiterals;
    const auto type = "type"_L1, url = "url"_L1, title = "title"_L1;
    if (!isTextOrAbsent(object, type) || !isTextOrAbsent(object, url) || !isTextOrAbsent(object, title))
        return std::nullopt;
    if (object.contains(type) && object.value(type).toString().compare("activeTab"_L1, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString address = object.value(url).toString();
    if (address.isEmpty() || address.size() > kMaxTabUrlLength)
        return std::nullopt;
    const QString tabTitle = object.value(title).toString().left(kMaxTabTitleLength);
    return ActiveTabReport{address, tabTitle.isEmpty() ? std::nullopt : std::optional(tabTitle)};
}

} // namespace

std::optional<ActiveTabReport> parseActiveTabMessage(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<QJsonValue> value = parseJsonValue(text);
    if (!value)
        return std::nullopt;
    if (value->isObject())
        return fromObject(value->toObject());
    if (value->isString() && value->toString().startsWith(QLatin1StringView("http"))
        && value->toString().size() <= kMaxTabUrlLength)
        return ActiveTabReport{value->toString(), std::nullopt};
    return std::nullopt;
}

} // namespace orvane
