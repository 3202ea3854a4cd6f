#include "cloud/legal/legal_document.h"

#include <QJsonValue>

namespace orvane {
namespace {

const QString kTitle = QStringLiteral("title");
const QString kContent = QStringLiteral("content");
const QString kVersion = QStringLiteral("version");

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
    return kind == LegalDocumentKind::PrivacyPolicy ? QStringLiteral("privacy_policy")
                                                    : QStringLiteral("terms_of_service");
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
