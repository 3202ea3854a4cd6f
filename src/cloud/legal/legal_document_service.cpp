#include "cloud/legal/legal_document_service.h"

#include "cloud/backend/backend_client.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

const QString kTable = u"legal_documents"_s;
const QString kKeyColumn = u"key"_s;
const QString kLocaleColumn = u"locale"_s;

// Exactly one row of the document in the locale, else a failure.
QCoro::Task<LegalDocument> fetchRow(BackendClient* client, QString key, QString locale)
{
    const QJsonArray rows =
        co_await client->rest().select(kTable, Query().eq(kKeyColumn, key).eq(kLocaleColumn, locale).limit(2));
    if (rows.size() != 1)
        throw std::runtime_error("expected exactly one legal document row");
    co_return LegalDocument::fromRow(rows.first().toObject());
}

QCoro::Task<std::optional<LegalDocument>> fetchWithFallback(BackendClient* client, QString key, QString locale)
{
    const QString chinese = QString::fromUtf16(LegalDocumentService::kChineseLocale);
    try {
        co_return co_await fetchRow(client, key, locale);
    } catch (const std::exception&) {
    }
    if (locale != chinese) {
        try {
            co_return co_await fetchRow(client, key, chinese);
        } catch (const std::exception&) {
        }
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<LegalDocument>> nothing()
{
    co_return std::nullopt;
}

} // namespace

LegalDocumentService::LegalDocumentService(BackendClient* client) : m_client(client) {}

bool LegalDocumentService::isAvailable() const
{
    return m_client && m_client->isConfigured();
}

QCoro::Task<std::optional<LegalDocument>> LegalDocumentService::fetch(LegalDocumentKind kind,
                                                                      const QString& locale) const
{
    // Not a coroutine itself: the fetch holds the client, never this service.
    if (!isAvailable())
        return nothing();
    return fetchWithFallback(m_client, legalDocumentKey(kind), locale);
}

} // namespace orvane
