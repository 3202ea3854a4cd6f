#include "cloud/legal/legal_document.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

const QString kTitle = u"title"_s;
const QString kContent = u"content"_s;
const QString kVersion = u"version"_s;

std::optional<QString> textMember(const QJsonObject& object, const QString& name)
{
    const QJsonValue value = object.value(name);
    if (value.isUndefined() || value.isNull())
        return QString();
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

QString legalDocumentKey(LegalDocumentKind kind)
{
    return kind == LegalDocumentKind::PrivacyPolicy ? u"privacy_policy"_s
                                                    : u"terms_of_service"_s;
}

LegalDocument LegalDocument::fromRow(const QJsonObject& row)
{
    return {textMember(row, kTitle).value_or(QString()), textMember(row, kContent).value_or(QString()),
            textMember(row, kVersion).value_or(QString())};
}

std::optional<LegalDocument> LegalDocument::fromCache(const QJsonObject& object)
{
    const auto title = textMember(object, kTitle);
    const auto content = textMember(object, kContent);
    const auto version = textMember(object, kVersion);
    if (!title || !content || !version)
        return std::nullopt;
    return LegalDocument{*title, *content, *version};
}

QJsonObject LegalDocument::toJson() const
{
    return {{kTitle, title}, {kContent, content}, {kVersion, version}};
}

} // namespace orvane
