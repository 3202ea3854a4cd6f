#include "ui/pages/legal/legal_document_cache.h"

#include "core/file_replace.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace orvane {

LegalDocumentCache::LegalDocumentCache(QString folder) : m_folder(std::move(folder)) {}

QString LegalDocumentCache::languageCode(Language language)
{
    return language == Language::Chinese ? u"zh"_s : u"en"_s;
}

QString LegalDocumentCache::filePath(LegalDocumentKind kind, Language language) const
{
    return m_folder + u"/legal_doc_"_s + legalDocumentKey(kind) + u'_' + languageCode(language) +
        u".json"_s;
}

std::optional<LegalDocument> LegalDocumentCache::read(LegalDocumentKind kind, Language language) const
{
    QFile file(filePath(kind, language));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    if (!json.isObject())
        return std::nullopt;
    return LegalDocument::fromCache(json.object());
}

void LegalDocumentCache::write(LegalDocumentKind kind, Language language, const LegalDocument& document) const
{
    replaceFile(filePath(kind, language), QJsonDocument(document.toJson()).toJson(QJsonDocument::Compact));
}

} // namespace orvane
