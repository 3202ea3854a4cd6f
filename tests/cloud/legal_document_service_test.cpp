#include "backend_fixture.h"
#include "cloud/legal/legal_document_service.h"

#include <QJsonObject>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

class LegalDocumentServiceTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        server->setPublicReadable(u"legal_documents"_s);
    }

    void putDocument(const QString& key, const QString& locale, const QString& content, const QString& id = {})
    {
        server->insertRow(u"legal_documents"_s, QJsonObject{{u"id"_s, id.isEmpty() ? key + u'-' + locale : id},
                                                            {u"key"_s, key},
                                                            {u"locale"_s, locale},
                                                            {u"title"_s, u"Title"_s},
                                                            {u"content"_s, content},
                                                            {u"version"_s, u"1"_s}});
    }

    int documentRequests() const
    {
        int n = 0;
        for (const auto& request : server->requests())
            n += request.path.startsWith(u"/rest/v1/legal_documents"_s);
        return n;
    }
};

TEST_F(LegalDocumentServiceTest, ReadsTheRowOfKeyAndLocaleElseTheChineseOne)
{
    struct Row {
        QString key, locale, content, id;
    };
    const QString privacy = u"privacy_policy"_s;
    const Row english{privacy, u"en"_s, u"english"_s, {}};
    const Row chinese{privacy, u"zh"_s, u"chinese"_s, {}};
    struct Case {
        const char* name;
        QList<Row> rows;
        QString locale;
        int failures; // requests answered 503 first
        std::optional<QString> content;
        bool missing; // answered, without the document
        int requests;
    };
    const std::vector<Case> cases{
        {"the row of the key and locale", {english, chinese, {u"terms_of_service"_s, u"en"_s, u"terms"_s, {}}},
         u"en"_s, 0, u"english"_s, false, 1},
        {"a missing locale falls back to Chinese", {chinese}, u"en"_s, 0, u"chinese"_s, false, 2},
        {"a failed read falls back to Chinese", {english, chinese}, u"en"_s, 1, u"chinese"_s, false, 2},
        {"two rows of one locale are no answer",
         {{privacy, u"en"_s, u"one"_s, u"a"_s}, {privacy, u"en"_s, u"two"_s, u"b"_s}, chinese}, u"en"_s, 0,
         u"chinese"_s, false, 2},
        {"both failing gives nothing", {english, chinese}, u"en"_s, 2, std::nullopt, false, 2},
        {"no row in either locale is missing", {}, u"en"_s, 0, std::nullopt, true, 2},
        {"a failure, then no row, is not known missing", {}, u"en"_s, 1, std::nullopt, false, 2},
        {"Chinese has no second try", {english}, u"zh"_s, 0, std::nullopt, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clear();
        server->setPublicReadable(u"legal_documents"_s);
        for (const Row& row : c.rows)
            putDocument(row.key, row.locale, row.content, row.id);
        if (c.failures > 0)
            server->failNext(u"/rest/v1/legal_documents"_s, 503, {}, c.failures);
        const LegalDocumentService service(client.get());
        const LegalDocumentFetch fetched = runTask(service.fetch(LegalDocumentKind::PrivacyPolicy, c.locale));
        EXPECT_EQ(fetched.document ? std::optional(fetched.document->content) : std::nullopt, c.content);
        EXPECT_EQ(fetched.missing, c.missing);
        EXPECT_EQ(documentRequests(), c.requests);
    }
}

TEST_F(LegalDocumentServiceTest, WithoutAConfiguredBackendNothingIsAsked)
{
    putDocument(u"privacy_policy"_s, u"en"_s, u"english"_s);
    BackendClient unconfigured(BackendConfig{}, secrets, clock, localData);
    for (BackendClient* c : {static_cast<BackendClient*>(nullptr), &unconfigured}) {
        const LegalDocumentService service(c);
        EXPECT_FALSE(service.isAvailable());
        const LegalDocumentFetch fetched = runTask(service.fetch(LegalDocumentKind::PrivacyPolicy, u"en"_s));
        EXPECT_FALSE(fetched.document.has_value());
        EXPECT_FALSE(fetched.missing);
    }
    EXPECT_EQ(documentRequests(), 0);
}

} // namespace
} // namespace orvane::test
