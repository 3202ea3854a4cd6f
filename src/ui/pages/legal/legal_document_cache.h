#pragma once

#include "cloud/legal/legal_document.h"
#include "ui/text/language.h"

#include <QString>

#include <optional>

namespace orvane {

// The last fetched copy of each legal document and language, one small JSON file each in the data folder.
// File names come only from the fixed document keys and the two languages, never from outside text.
class LegalDocumentCache final {
public:
    explicit LegalDocumentCache(QString folder);

    QString filePath(LegalDocumentKind kind, Language language) const;
    // Nothing when the file is missing, unreadable or not a document.
    std::optional<LegalDocument> read(LegalDocumentKind kind, Language language) const;
    // Failures are ignored: the copy is only a convenience.
    void write(LegalDocumentKind kind, Language language, const LegalDocument& document) const;

    static QString languageCode(Language language); // "en", "zh"

private:
    QString m_folder;
};

} // namespace orvane
