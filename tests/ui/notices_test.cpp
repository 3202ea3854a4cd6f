#include "cloud/remote_config/remote_config_service.h"
#include "core/json_file.h"
#include "core/spawn.h"
#include "entry_fixture.h"
#include "language_guard.h"
#include "support/event_waits.h"
#include "support/recording_url_opener.h"
#include "ui/kit/overlay.h"
#include "ui/notices/notice_banner.h"
#include "ui/notices/notice_controller.h"
#include "ui/notices/notice_dialogs.h"
#include "ui/notices/remote_config_controller.h"

#include <QAccessible>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using test::runTask;

// Notices for a signed-in user of the stand-in, with the configuration and notices the test puts there.
class NoticesTest : public test::EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        QCoreApplication::setApplicationVersion(u"1.4.0"_s);
        runTask(client->initialize());
        config = std::make_unique<RemoteConfigController>([this] { return client.get(); });
        notices = std::make_unique<NoticeController>([this] { return client.get(); }, *config, clock);
    }
    void TearDown() override
    {
        notices.reset();
        config.reset();
        EntryTest::TearDown();
    }
    void signIn()
    {
        server->createUser(u"ann@example.com"_s, u"secret pw"_s);
        runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"secret pw"_s));
    }
    void setRemote(const QString& key, const QString& value)
    {
        server->insertRow(u"remote_config"_s, {{"id", key}, {"key", key}, {"value", value}});
    }
    void addNotice(const QString& id, const QString& type, QJsonObject extra = {})
    {
        QJsonObject row{{"id", id}, {"locale", "en"}, {"type", type}, {"title", id + u" title"_s}, {"body", "Body"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row.insert(it.key(), it.value());
        server->insertRow(u"notices"_s, row);
    }
    QStringList loadIds()
    {
        notices->refresh();
        EXPECT_TRUE(waitUntil([&] { return !notices->state().isLoading(); }));
        QStringList ids;
        for (const Notice& n : notices->state().value().value_or(QList<Notice>()))
            ids.append(n.id);
        return ids;
    }

    test::LanguageGuard english{Language::English};
    std::unique_ptr<RemoteConfigController> config;
    std::unique_ptr<NoticeController> notices;
};

TEST_F(NoticesTest, ConfigurationBuiltBeforeTheClientExistsIsBuiltByTheFirstRefresh)
{
    BackendClient* available = nullptr;
    RemoteConfigController early([&] { return available; });
    early.load();
    EXPECT_EQ(early.service(), nullptr);
    setRemote(u"maintenance_mode"_s, u"true"_s);

    available = client.get();
    runTask(early.refresh());
    ASSERT_NE(early.service(), nullptr);
    EXPECT_TRUE(early.service()->isMaintenanceMode());
}

TEST_F(NoticesTest, SignedOutThereAreNoNoticesWhateverTheConfigurationSays)
{
    setRemote(u"maintenance_mode"_s, u"true"_s);
    setRemote(u"min_supported_version"_s, u"9.0.0"_s);
    runTask(config->refresh());
    EXPECT_TRUE(loadIds().isEmpty());
}

TEST_F(NoticesTest, MadeNoticesComeFirstThenTheFilteredOnesAndADismissalLasts)
{
    signIn();
    setRemote(u"maintenance_mode"_s, u"TRUE"_s);
    setRemote(u"maintenance_message_zh"_s, u"维护"_s);
    setRemote(u"min_supported_version"_s, u"1.5"_s);
    setRemote(u"update_url_linux"_s, u"https://example.com/get"_s);
    addNotice(u"news"_s, u"announcement"_s, {{"priority", 5}});
    addNotice(u"mac"_s, u"tip"_s, {{"target_platforms", QJsonArray{"macos"}}});
    addNotice(u"old"_s, u"tip"_s, {{"target_max_version", "1.3.9"}});
    runTask(config->refresh());

    EXPECT_EQ(loadIds(), (QStringList{"_maintenance", "_forced_upgrade", "news"}));
    const QList<Notice> list = *notices->state().value();
    EXPECT_EQ(list[0].body, u"维护"_s); // no English message: the Chinese one
    EXPECT_FALSE(list[0].isDismissible);
    EXPECT_EQ(list[1].body, u"Your version (v1.4.0) is outdated. Please update to the latest version."_s);
    EXPECT_EQ(list[1].actionUrl, u"https://example.com/get"_s);

    notices->dismiss(u"news"_s);
    EXPECT_EQ(notices->state().value()->size(), 2);
    EXPECT_EQ(loadIds(), (QStringList{"_maintenance", "_forced_upgrade"}));
}

TEST_F(NoticesTest, OnlyAReadableMinimumAboveAReadableVersionForcesAnUpgrade)
{
    struct Case {
        const char* appVersion;
        std::optional<const char*> minimum; // nullopt: the key is absent
        bool forced;
    };
    const Case cases[] = {{"1.0.0", std::nullopt, false}, {"0.9.9", std::nullopt, true},
                          {"1.0.0", "", false},           {"1.0.0", "not a version", false},
                          {"1.0.0", "2.x", false},        {"1.0.0", "v2.0.0", false},
                          {"1.0.0", " 1.0.1 ", true},     {"1.0.0", "1.0.1", true},
                          {"", "1.0.0", false},           {"unknown", "9.0.0", false}};
    QTemporaryDir folder;
    for (const Case& c : cases) {
        QJsonObject cache;
        if (c.minimum)
            cache.insert(u"min_supported_version"_s, QJsonObject{{"value", QString::fromLatin1(*c.minimum)}});
        ASSERT_TRUE(json_file::write(folder.filePath(RemoteConfigService::kCacheFileName), cache));
        RemoteConfigService service(*client, folder.path());
        service.loadFromCache();
        const QList<Notice> made = NoticeController::synthesize(service, u"en"_s, QString::fromLatin1(c.appVersion));
        EXPECT_EQ(!made.isEmpty(), c.forced) << c.appVersion << " against " << c.minimum.value_or("(absent)");
    }
}

TEST_F(NoticesTest, BannerShowsAnnouncementsTipsAndMaintenanceAsPlainTextWithSafeActions)
{
    signIn();
    setRemote(u"maintenance_mode"_s, u"true"_s);
    addNotice(u"news"_s, u"announcement"_s,
              {{"priority", 3}, {"title", "<b>Big</b> news"}, {"action_url", "https://example.com/n"},
               {"action_label", "Read"}});
    addNotice(u"bad"_s, u"tip"_s, {{"priority", 2}, {"action_url", "file:///etc/passwd"}, {"action_label", "Open"}});
    addNotice(u"sticky"_s, u"tip"_s, {{"priority", 1}, {"is_dismissible", false}});
    addNotice(u"new"_s, u"whats_new"_s);
    runTask(config->refresh());
    test::RecordingUrlOpener opener;
    const QList<QUrl>& opened = opener.urls;
    NoticeBanner banner(*notices, opener);
    banner.resize(700, 300);
    EXPECT_TRUE(banner.isHidden() || banner.itemCount() == 0); // loading: nothing

    loadIds();
    ASSERT_EQ(banner.itemCount(), 4); // maintenance, news, bad, sticky; not what's new
    const QList<QLabel*> titles = banner.findChildren<QLabel*>(u"noticeTitle"_s);
    for (QLabel* title : titles)
        EXPECT_EQ(title->textFormat(), Qt::PlainText);

    QList<QPushButton*> actions = banner.findChildren<QPushButton*>(u"noticeAction"_s);
    ASSERT_EQ(actions.size(), 2);
    actions[0]->click();
    actions[1]->click(); // not https: nothing opens
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(u"https://example.com/n"_s));

    // Only dismissible notices can be closed: news and bad.
    QList<QPushButton*> closes = banner.findChildren<QPushButton*>(u"noticeClose"_s);
    ASSERT_EQ(closes.size(), 2);
    EXPECT_FALSE(closes[0]->accessibleName().isEmpty());
    closes[0]->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(banner.itemCount(), 3);
}

TEST(NoticeDialogs, ForcedUpgradeCannotBeClosedAndOpensOnlyItsAddress)
{
    test::LanguageGuard english(Language::English);
    QWidget window;
    window.resize(800, 600);
    window.show();
    Notice notice;
    notice.title = u"Update Required"_s;
    notice.body = u"old"_s;
    notice.actionUrl = u"https://example.com/get"_s;
    test::RecordingUrlOpener opener;
    bool finished = false;
    spawn([](QWidget* context, Notice n, test::RecordingUrlOpener& o, bool& done) -> QCoro::Task<> {
        QCoro::Task<> shown = ForcedUpgradeDialog::showFor(context, n, o);
        co_await std::move(shown);
        done = true;
    }(&window, notice, opener, finished),
          u"test"_s);
    auto* dialog = window.findChild<ForcedUpgradeDialog*>();
    ASSERT_NE(dialog, nullptr);
    const QPointer<Overlay> overlay = Overlay::containing(dialog);
    ASSERT_NE(overlay, nullptr);
    QTest::keyClick(overlay, Qt::Key_Escape);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(3, 3));
    overlay->dismiss();
    ASSERT_TRUE(test::passQueuedEvents()); // a close resumes the waiting task through a queued call
    EXPECT_FALSE(finished);
    ASSERT_FALSE(overlay.isNull());
    EXPECT_FALSE(overlay->isFinished());

    auto* action = dialog->findChild<QPushButton*>(u"forcedUpgradeAction"_s);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), u"Update Now"_s);
    action->click();
    EXPECT_EQ(opener.urls, QList<QUrl>{QUrl(u"https://example.com/get"_s)});
    EXPECT_FALSE(overlay->isFinished());
    overlay->finish(); // lets the waiting task end with the test

    notice.actionUrl.reset();
    ForcedUpgradeDialog withoutUrl(notice, opener);
    EXPECT_EQ(withoutUrl.findChild<QPushButton*>(u"forcedUpgradeAction"_s), nullptr);
    EXPECT_EQ(withoutUrl.findChild<QLabel*>(u"forcedUpgradeHint"_s)->text(), u"Please update from the app store"_s);
    QTest::qWait(10);
}

TEST(NoticeDialogs, WhatsNewCallsItsDismissalOnlyFromGotIt)
{
    test::LanguageGuard chinese(Language::Chinese);
    QWidget window;
    window.resize(800, 600);
    window.show();
    Notice notice;
    notice.type = NoticeType::whatsNew;
    notice.title = u"1.5"_s;
    notice.body = u"# New\n<img src=\"file:///etc/passwd\"> **bold**"_s;
    test::RecordingUrlOpener opener;
    int dismissed = 0;
    int closed = 0;
    const auto show = [&] {
        spawn([](QWidget* context, Notice n, int& count, int& ends, UrlOpener& o) -> QCoro::Task<> {
            QCoro::Task<> shown = WhatsNewDialog::showFor(context, n, [&count] { ++count; }, o);
            co_await std::move(shown);
            ++ends;
        }(&window, notice, dismissed, closed, opener),
              u"test"_s);
        return window.findChild<WhatsNewDialog*>();
    };

    WhatsNewDialog* first = show();
    ASSERT_NE(first, nullptr);
    Overlay::containing(first)->dismiss(); // a tap outside
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed == 1; }, 30000));
    EXPECT_EQ(dismissed, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QPointer<WhatsNewDialog> second = show();
    ASSERT_TRUE(second);
    auto* gotIt = second->findChild<QPushButton*>(u"whatsNewGotIt"_s);
    EXPECT_EQ(gotIt->text(), u"知道了"_s);
    gotIt->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed == 2; }, 30000));
    EXPECT_EQ(dismissed, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
}

// The notice's text is a stop of the keys, which scroll it: a reader hears it named by the notice's title.
TEST(NoticeDialogs, WhatsNewsTextIsNamedByItsTitle)
{
    Notice notice;
    notice.type = NoticeType::whatsNew;
    notice.title = u"Version 1.5"_s;
    notice.body = u"Faster & lighter"_s;
    test::RecordingUrlOpener opener;
    WhatsNewDialog dialog(notice, {}, opener);
    auto* body = dialog.findChild<QWidget*>(u"whatsNewBody"_s);
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(body)->text(QAccessible::Name), u"Version 1.5"_s);
}

} // namespace
} // namespace orvane
