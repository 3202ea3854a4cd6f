#include "cloud/legal/legal_document_service.h"

#include "cloud/backend/backend_client.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

const QString kTable = u"legal_documents"_s;
const QString kKeyColumn = u"key"_s;
const QString kLocaleColumn = u"locale"_s;

// The one row of the document in the locale; none when the backend answered with no row or with several. A
// request that fails throws.
QCoro::Task<std::optional<LegalDocument>> fetchRow(BackendClient* client, QString key, QString locale)
{
    const Query query = Query().eq(kKeyColumn, key).eq(kLocaleColumn, locale).limit(2);
    const QJsonArray rows = co_await client->rest().selectPublic(kTable, query);
    if (rows.size() != 1)
        co_return std::nullopt;
    co_return LegalDocument::fromRow(rows.first().toObject());
}

QCoro::Task<LegalDocumentFetch> fetchWithFallback(BackendClient* client, QString key, QString locale)
{
    const QString chinese = QString::fromUtf16(LegalDocumentService::kChineseLocale);
    LegalDocumentFetch result;
    bool answered = true;
    try {
        result.document = co_await fetchRow(client, key, locale);
    } catch (const std::exception&) {
        answered = false;
    }
    if (!result.document && locale != chinese) {
        try {
            result.document = co_await fetchRow(client, key, chinese);
        } catch (const std::exception&) {
            answered = false;
        }
    }
    result.missing = !result.document && answered;
    co_return result;
}

QCoro::Task<LegalDocumentFetch> nothing()
{
    co_return LegalDocumentFetch{};
}

} // namespace

LegalDocumentService::LegalDocumentService(BackendClient* client) : m_client(client) {}

bool LegalDocumentService::isAvailable() const
{
    return m_client && m_client->isConfigured();
}

QCoro::Task<LegalDocumentFetch> LegalDocumentService::fetch(LegalDocumentKind kind, const QString& locale) const
{
    // Not a coroutine itself: the fetch holds the client, never this service.
    if (!isAvailable())
        return nothing();
    return fetchWithFallback(m_client, legalDocumentKey(kind), locale);
}

} // namespace orvane
