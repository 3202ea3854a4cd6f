#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvane {

// The two legal documents the backend keeps, by their fixed keys.
enum class LegalDocumentKind { TermsOfService, PrivacyPolicy };

QString legalDocumentKey(LegalDocumentKind kind); // "terms_of_service", "privacy_policy"

// One legal document in one language: its title, Markdown text and version.
struct LegalDocument final {
    QString title;
    QString content;
    QString version;

    // A backend row: a missing or null member reads as empty text.
    static LegalDocument fromRow(const QJsonObject& row);
    // A cached copy: every member must be a string when present (missing or null read as empty), else nothing.
    static std::optional<LegalDocument> fromCache(const QJsonObject& object);
    QJsonObject toJson() const;
};

} // namespace orvane
