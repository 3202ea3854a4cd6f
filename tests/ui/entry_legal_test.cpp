#include "entry_fixture.h"
#include "language_guard.h"
#include "support/qt_printers.h"
#include "ui/kit/page_state_view.h"
#include "ui/pages/legal/legal_document_cache.h"
#include "ui/pages/legal/legal_page.h"
#include "ui/pages/legal/safe_markdown_view.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class LegalPageTest : public test::EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        test::runTask(client->initialize());
        server->setPublicReadable(u"legal_documents"_s);
    }

    void putDocument(const QString& locale, const QString& title, const QString& content, const QString& version)
    {
        server->insertRow(u"legal_documents"_s, QJsonObject{{u"id"_s, u"privacy_policy-"_s + locale},
                                                            {u"key"_s, u"privacy_policy"_s},
                                                            {u"locale"_s, locale},
                                                            {u"title"_s, title},
                                                            {u"content"_s, content},
                                                            {u"version"_s, version}});
    }
    void goOffline(int requests = 2) { server->failNext(u"/rest/v1/legal_documents"_s, 503, {}, requests); }

    std::unique_ptr<LegalPage> openPage()
    {
        auto page = std::make_unique<LegalPage>(LegalDocumentKind::PrivacyPolicy, client.get(), dataPath());
        QSignalSpy loaded(page.get(), &LegalPage::loaded);
        page->load();
        EXPECT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
        return page;
    }
    QJsonObject cacheFile(const QString& language) const
    {
        QFile file(dataPath() + u"/legal_doc_privacy_policy_"_s + language + u".json"_s);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    int documentRequests() const
    {
        int n = 0;
        for (const auto& request : server->requests())
            n += request.path.startsWith(u"/rest/v1/legal_documents"_s);
        return n;
    }

    test::LanguageGuard english{Language::English};
};

TEST_F(LegalPageTest, ShowsTheBackendDocumentAndKeepsACopy)
{
    putDocument(u"en"_s, u"Privacy"_s, u"# Privacy\n\nWe keep *little*."_s, u"2.1"_s);
    auto page = openPage();
    EXPECT_FALSE(page->isLoading());
    EXPECT_EQ(page->titleText(), u"Privacy"_s);
    EXPECT_EQ(page->versionLabel()->text(), u"v2.1"_s);
    EXPECT_TRUE(page->contentView()->toPlainText().contains(u"We keep little."_s));
    EXPECT_EQ(cacheFile(u"en"_s).value(u"content"_s).toString(), u"# Privacy\n\nWe keep *little*."_s);
    // The keys stop on the text, which they scroll: a reader hears it named by its title.
    ASSERT_TRUE(page->contentView()->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->contentView())->text(QAccessible::Name), u"Privacy"_s);
}

TEST_F(LegalPageTest, OfflineFirstOpeningShowsTheErrorAndRetryRecovers)
{
    putDocument(u"en"_s, u""_s, u"Text"_s, u""_s);
    goOffline();
    auto page = openPage();
    EXPECT_TRUE(page->isShowingError());
    EXPECT_EQ(page->titleText(), u"Privacy Policy"_s); // fallback title for the key
    EXPECT_TRUE(page->versionLabel()->isHidden());

    QSignalSpy loaded(page.get(), &LegalPage::loaded);
    page->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    EXPECT_FALSE(page->isShowingError());
    EXPECT_EQ(page->document().content, u"Text"_s);
    EXPECT_EQ(cacheFile(u"en"_s).value(u"content"_s).toString(), u"Text"_s);
}

TEST_F(LegalPageTest, OfflineWithACachedCopyShowsItWithoutError)
{
    putDocument(u"en"_s, u"Privacy"_s, u"Cached words"_s, u"1"_s);
    openPage();
    goOffline();
    auto again = std::make_unique<LegalPage>(LegalDocumentKind::PrivacyPolicy, client.get(), dataPath());
    QSignalSpy loaded(again.get(), &LegalPage::loaded);
    again->load();
    EXPECT_FALSE(again->isLoading()); // shown from the copy before the backend answers
    EXPECT_EQ(again->document().content, u"Cached words"_s);
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    EXPECT_FALSE(again->isShowingError());
    EXPECT_EQ(again->document().content, u"Cached words"_s);
}

TEST_F(LegalPageTest, WithoutABackendOnlyTheCopyShows)
{
    LegalPage first(LegalDocumentKind::PrivacyPolicy, nullptr, dataPath());
    QSignalSpy loaded(&first, &LegalPage::loaded);
    first.load();
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    EXPECT_TRUE(first.isShowingError());

    LegalDocumentCache(dataPath()).write(LegalDocumentKind::PrivacyPolicy, Language::English, {u"T"_s, u"Kept"_s, u""_s});
    LegalPage second(LegalDocumentKind::PrivacyPolicy, nullptr, dataPath());
    QSignalSpy loadedAgain(&second, &LegalPage::loaded);
    second.load();
    ASSERT_TRUE(waitUntil([&] { return loadedAgain.count() == 1; }));
    EXPECT_FALSE(second.isShowingError());
    EXPECT_EQ(second.document().content, u"Kept"_s);
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(LegalPageTest, AnEmptyOrDamagedCopyKeepsTheSpinner)
{
    for (const QByteArray& copy : {QByteArray(R"({"title":"T","content":"","version":"1"})"),
                                   QByteArray(R"({"title":"T","content":42})"), QByteArray("not json")}) {
        QFile file(dataPath() + u"/legal_doc_privacy_policy_en.json"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(copy);
        file.close();
        server->setDelay(u"/rest/v1/legal_documents"_s, 300); // still loading when checked
        LegalPage page(LegalDocumentKind::PrivacyPolicy, client.get(), dataPath());
        page.load();
        EXPECT_TRUE(page.isLoading()) << copy.toStdString();
    }
}

TEST_F(LegalPageTest, MissingEnglishRowFallsBackToChineseCachedUnderEnglish)
{
    putDocument(u"zh"_s, u"隐私"_s, u"中文内容"_s, u"3"_s);
    auto page = openPage();
    EXPECT_EQ(page->document().content, u"中文内容"_s);
    EXPECT_EQ(cacheFile(u"en"_s).value(u"content"_s).toString(), u"中文内容"_s);
    EXPECT_EQ(documentRequests(), 2);
}

TEST_F(LegalPageTest, ChineseFailureMakesNoSecondRequest)
{
    test::LanguageGuard chinese(Language::Chinese);
    goOffline(1);
    auto page = openPage();
    EXPECT_TRUE(page->isShowingError());
    EXPECT_EQ(page->titleText(), u"隐私协议"_s);
    EXPECT_EQ(documentRequests(), 1);
    EXPECT_TRUE(cacheFile(u"zh"_s).isEmpty());
}

TEST_F(LegalPageTest, ADocumentTheBackendDoesNotHoldIsNotReportedAsANetworkFailure)
{
    const auto message = [](const LegalPage& page) { return page.findChild<PageStateView*>()->errorText()->text(); };
    auto missing = openPage(); // answered, with no row in either language
    EXPECT_TRUE(missing->isShowingError());
    EXPECT_EQ(message(*missing), u"This document is not available"_s);
    EXPECT_EQ(documentRequests(), 2);
    {
        test::LanguageGuard chinese(Language::Chinese);
        EXPECT_EQ(message(*openPage()), u"该文档暂不可用"_s);
    }

    goOffline();
    auto offline = openPage();
    EXPECT_TRUE(offline->isShowingError());
    EXPECT_EQ(message(*offline), u"Load failed, please check your network connection"_s);
}

TEST_F(LegalPageTest, RemoteMarkdownCannotRunHtmlLoadFilesOrOpenOtherLinks)
{
    const QString imagePath = dataPath() + u"/secret.png"_s;
    QImage(4, 4, QImage::Format_RGB32).save(imagePath);
    const QUrl imageUrl = QUrl::fromLocalFile(imagePath);

    QList<QUrl> opened;
    SafeMarkdownView view([&](const QUrl& url) { opened << url; });
    view.setMarkdownText(u"<b>bold</b> <img src=\""_s + imageUrl.toString() + u"\">\n\n![p]("_s + imageUrl.toString() +
                         u")\n\n[a](https://example.com/terms) [b](file:///etc/passwd) [c](http://example.com)"_s);

    EXPECT_TRUE(view.toPlainText().contains(u"<b>bold</b>"_s)); // raw HTML stays text
    EXPECT_FALSE(view.document()->resource(QTextDocument::ImageResource, imageUrl).isValid());

    for (const char* link : {"https://example.com/terms", "file:///etc/passwd", "http://example.com", "javascript:x"})
        emit view.anchorClicked(QUrl(QString::fromLatin1(link)));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://example.com/terms"_s)});
}

} // namespace
} // namespace orvane
