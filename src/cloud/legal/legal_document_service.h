#pragma once

#include "cloud/legal/legal_document.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace orvane {

class BackendClient;

// What a fetch of a legal document brought.
struct LegalDocumentFetch final {
    std::optional<LegalDocument> document;
    // No document although the backend answered every request: it holds no single row of it in any language
    // asked. False when a request failed (no backend, no network, a refusal).
    bool missing = false;
};

// Reads the legal documents of the backend table "legal_documents" (public rows, one per key and locale).
class LegalDocumentService final {
public:
    // Without a client (no backend configured) nothing is ever fetched.
    explicit LegalDocumentService(BackendClient* client);

    bool isAvailable() const; // a configured client

    // The document in the locale ("en", "zh"); when that fails and the locale is not Chinese, the Chinese one.
    // No document when neither arrives: no backend, no network, or not exactly one row. Safe to destroy the
    // service while a fetch is under way (the client must outlive it).
    QCoro::Task<LegalDocumentFetch> fetch(LegalDocumentKind kind, const QString& locale) const;

    static constexpr const char16_t* kChineseLocale = u"zh";

private:
    BackendClient* m_client;
};

} // namespace orvane
