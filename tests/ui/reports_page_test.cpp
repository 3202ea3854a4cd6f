#include "reports_fixture.h"

#include "core/change_bus.h"
#include "keyboard_probe.h"
#include "language_guard.h"
#include "support/fake_date_time_picker.h"
#include "ui/pages/insights/insights_page.h"
#include "ui/pages/settings/categories/category_color_state.h"
#include "ui/style/app_theme.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/pages/legal/safe_markdown_view.h"
#include "ui/pages/reports/report_card.h"
#include "ui/pages/reports/report_list_model.h"
#include "ui/pages/reports/reports_page.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::ReportsTest;

QStringList reportIds(const QList<AiReport>& reports)
{
    QStringList result;
    for (const AiReport& report : reports)
        result.append(report.id);
    return result;
}

TEST_F(ReportsTest, TabsListTheNewestLiveReportsOfTheirType)
{
    const QDate day(2026, 3, 10);
    for (int i = 0; i < 40; ++i) // inserted oldest last, so that only the period orders them
        addReport(u"d%1"_s.arg(i), u"daily"_s, day.addDays(-i));
    for (int i = 0; i < 15; ++i)
        addReport(u"w%1"_s.arg(i), u"weekly"_s, day.addDays(-7 * i));
    for (int i = 0; i < 13; ++i)
        addReport(u"m%1"_s.arg(i), u"monthly"_s, day.addMonths(-i));
    addReport(u"gone"_s, u"daily"_s, day.addDays(1), u"Deleted"_s, {}, {}, true);

    ReportsContent& content = openContent();
    const QList<AiReport> daily = content.reports(u"daily"_s);
    ASSERT_EQ(daily.size(), 30);
    EXPECT_EQ(daily.first().id, u"d0"_s);
    EXPECT_EQ(daily.last().id, u"d29"_s);
    EXPECT_EQ(reportIds(content.reports(u"weekly"_s)).mid(0, 2), (QStringList{u"w0"_s, u"w1"_s}));
    EXPECT_EQ(content.reports(u"weekly"_s).size(), 12);
    EXPECT_EQ(content.reports(u"monthly"_s).size(), 12);
    EXPECT_EQ(content.list(u"daily"_s)->rows().size(), 30); // cards are made for those in view
    EXPECT_EQ(content.tabBar()->currentIndex(), 0); // starts on Daily
}

TEST_F(ReportsTest, EveryEmptyTabSaysSoWithTheHintAboutDailyReports)
{
    test::LanguageGuard chinese(Language::Chinese);
    ReportsContent& content = openContent();
    const QList<QWidget*> empties = content.findChildren<QWidget*>(u"emptyReports"_s);
    ASSERT_EQ(empties.size(), 3);
    for (QWidget* empty : empties) {
        QStringList texts;
        for (QLabel* label : empty->findChildren<QLabel*>())
            texts.append(label->text());
        EXPECT_TRUE(texts.contains(u"暂无报告"_s));
        EXPECT_TRUE(texts.contains(u"日报会在每日活动追踪后自动生成"_s));
    }
    EXPECT_EQ(content.tabBar()->tabText(1), u"周报"_s);
}

TEST_F(ReportsTest, AStoreThatCannotBeReadSaysSoAndRetryReadsAgain)
{
    // A synced row without an id cannot become a report.
    execute(u"INSERT INTO ai_reports (id, report_type, period_start, period_end, date, title, content, created_at, "
             "updated_at) VALUES (NULL, 'daily', 0, 1, '2026-03-07', 't', 'c', 0, 0)"_s);
    ReportsContent& content = openContent();
    QLabel* error = content.findChild<QLabel*>(u"reportsLoadError"_s);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().startsWith(u"Reports could not be loaded: "_s));

    execute(u"DELETE FROM ai_reports"_s);
    addReport(u"d1"_s, u"daily"_s, QDate(2026, 3, 7));
    QTest::mouseClick(content.findChild<QPushButton*>(u"reportsRetry"_s), Qt::LeftButton);
    waitForStoreJobs();
    EXPECT_FALSE(error->isVisible());
    EXPECT_EQ(reportIds(content.reports(u"daily"_s)), QStringList{u"d1"_s});
}

TEST_F(ReportsTest, ReportsArrivingBySyncAreListedOtherTablesReadNothing)
{
    ReportsContent& content = openContent();
    QSignalSpy loaded(&content, &ReportsContent::reportsLoaded);
    addReport(u"d1"_s, u"daily"_s, QDate(2026, 3, 9));

    bus().notifyTable(u"goals"_s);
    clock().advance(ChangeBus::kBatchDelayMs);
    waitForStoreJobs();
    EXPECT_EQ(loaded.count(), 0);

    bus().notifyTable(u"ai_reports"_s);
    clock().advance(ChangeBus::kBatchDelayMs);
    waitForStoreJobs();
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(reportIds(content.reports(u"daily"_s)), QStringList{u"d1"_s});
}

TEST_F(ReportsTest, AReloadKeepsTheListsScrollPosition)
{
    for (int day = 1; day <= 25; ++day)
        addReport(u"d%1"_s.arg(day), u"daily"_s, QDate(2026, 2, day));
    ReportsContent& content = openContent();
    QScrollBar* bar = content.list(u"daily"_s)->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(300);

    QSignalSpy loaded(&content, &ReportsContent::reportsLoaded);
    addReport(u"d26"_s, u"daily"_s, QDate(2026, 2, 26));
    bus().notifyTable(u"ai_reports"_s);
    clock().advance(ChangeBus::kBatchDelayMs);
    waitForStoreJobs();
    ASSERT_EQ(loaded.count(), 1);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(content.list(u"daily"_s)->verticalScrollBar()->value(), 300);
}

struct SubtitleCase {
    const char* name;
    QJsonObject highlights;
    const char16_t* expected;
};

class ReportSubtitle : public ::testing::TestWithParam<SubtitleCase> {};

TEST_P(ReportSubtitle, JoinsTheDateAndTheHighlightsThereAre)
{
    AiReport report;
    report.date = u"2026-03-07"_s;
    if (!GetParam().highlights.isEmpty())
        report.highlights = GetParam().highlights;
    EXPECT_EQ(ReportCard::subtitle(report), QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportSubtitle,
    ::testing::Values(
        SubtitleCase{"all", {{u"total_hours"_s, 5.5}, {u"top_category"_s, u"Work"_s}, {u"block_count"_s, 12}},
                     u"2026-03-07  ·  5.5h  ·  Work  ·  12"},
        SubtitleCase{"none", {}, u"2026-03-07"},
        SubtitleCase{"whole_hours_and_text_counts",
                     {{u"total_hours"_s, 3}, {u"block_count"_s, u"7"_s}, {u"top_app"_s, u"Code"_s}},
                     u"2026-03-07  ·  3h  ·  7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportsTest, TodaysReportIsAskedForWithTodaysDateAndTheListsFollow)
{
    addReport(u"w1"_s, u"weekly"_s, QDate(2026, 3, 2));
    server->setDelay(u"/functions/v1/generate-reports"_s, 300);
    ReportsContent& content = openContent();
    QPushButton* button = content.generateButton();
    ASSERT_TRUE(button->isEnabled());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(content.isGenerating(ReportsContent::kTodayMark));
    QTest::mouseClick(button, Qt::LeftButton); // asks for nothing more (one body below)
    EXPECT_EQ(button->accessibleName(), u"Generating..."_s);
    // The cards' own regeneration stays usable meanwhile.
    EXPECT_TRUE(content.cards(u"weekly"_s).first()->regenerateButton()->isEnabled());

    // The report reaches the store by sync while the function runs; a success reads the lists again.
    addReport(u"today"_s, u"daily"_s, QDate(2026, 3, 10), u"Today"_s);
    ASSERT_TRUE(waitUntil([&] { return !content.isGenerating(ReportsContent::kTodayMark); }));
    waitForStoreJobs(); // the lists' new read
    EXPECT_EQ(generationBodies(),
              (QList<QJsonObject>{{{u"type"_s, u"daily"_s}, {u"date"_s, u"2026-03-10"_s}}}));
    EXPECT_EQ(snackText(), u"Report generated successfully"_s);
    EXPECT_EQ(reportIds(content.reports(u"daily"_s)), QStringList{u"today"_s});
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->accessibleName(), u"Generate Today's Report"_s);
}

TEST_F(ReportsTest, AThemeOrLanguageSwitchKeepsTheTabAndAGenerationUnderWay)
{
    addReport(u"w1"_s, u"weekly"_s, QDate(2026, 3, 2), u"Week"_s);
    server->setDelay(u"/functions/v1/generate-reports"_s, 300);
    test::FakeDateTimePicker picker;
    QPointer<ReportsContent> content;
    host = std::make_unique<QWidget>();
    auto* page = new InsightsPage({worker(), clock(), bus(), picker, [&] {
        content = new ReportsContent(ReportsContext::from(app->context()), {.opener = &opener});
        return content.data();
    }, CategoryColorState::sourceOf(app->context())}, host.get());
    page->resize(900, 700);
    host->resize(900, 700);
    host->show();
    page->setCurrentTab(1);
    ASSERT_TRUE(waitUntil([&] { return content && !content->isLoading(); }));
    ReportsContent* shown = content;
    content->tabBar()->setCurrentIndex(1);
    content->cards(u"weekly"_s).first()->setExpanded(true);
    QTest::mouseClick(content->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(content->isGenerating(ReportsContent::kTodayMark));

    AppTheme::apply(*qApp, true);
    test::LanguageGuard chinese(Language::Chinese);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(page, &change);
    QCoreApplication::processEvents();
    ASSERT_EQ(content.data(), shown) << "the view was rebuilt";
    EXPECT_TRUE(content->isGenerating(ReportsContent::kTodayMark));
    EXPECT_EQ(content->generateButton()->accessibleName(), u"正在生成..."_s);
    EXPECT_EQ(content->tabBar()->currentIndex(), 1);
    EXPECT_EQ(content->tabBar()->tabText(0), u"日报"_s);
    EXPECT_TRUE(content->cards(u"weekly"_s).first()->isExpanded());

    addReport(u"today"_s, u"daily"_s, QDate(2026, 3, 10), u"Today"_s);
    ASSERT_TRUE(waitUntil([&] { return !content->isGenerating(ReportsContent::kTodayMark); }));
    waitForStoreJobs();
    EXPECT_EQ(reportIds(content->reports(u"daily"_s)), QStringList{u"today"_s}) << "the result is shown";
    AppTheme::apply(*qApp, false);
}

// Every card has the same buttons, in its header and once opened below its text: a screen reader hears which report
// each acts on, and the opened text, where the keys stop too, is named by its report.
TEST_F(ReportsTest, EachCardsButtonsAndTextNameTheirReport)
{
    addReport(u"w1"_s, u"weekly"_s, QDate(2026, 3, 2));
    addReport(u"w2"_s, u"weekly"_s, QDate(2026, 2, 23));
    ReportsContent& content = openContent();
    content.tabBar()->setCurrentIndex(1);
    const QList<ReportCard*> cards = content.cards(u"weekly"_s);
    ASSERT_EQ(cards.size(), 2);
    for (ReportCard* card : cards) { // both titled "Report"
        const QString report = u"Report "_s + card->report().date;
        card->setExpanded(true);
        QStringList named = test::stopNamesIn(*card);
        std::ranges::sort(named);
        EXPECT_EQ(named, (QStringList{u"Collapse "_s + report, u"Export Image "_s + report, u"Regenerate "_s + report,
                                      report, u"Share "_s + report, u"Share "_s + report}));
    }
}

// Tab goes through the tabs, the cards' buttons and an opened report's text: each stop is named and drawn as
// focused.
TEST_F(ReportsTest, EveryStopOfTheKeysIsNamedAndDrawsItsFocus)
{
    addReport(u"d1"_s, u"daily"_s, QDate(2026, 3, 9), u"Daily"_s, u"# Day\n\nCode & docs."_s);
    addReport(u"d2"_s, u"daily"_s, QDate(2026, 3, 8));
    ReportsContent& content = openContent();
    const QList<ReportCard*> cards = content.cards(u"daily"_s);
    ASSERT_EQ(cards.size(), 2);
    cards.first()->setExpanded(true);
    test::expectEveryTabStopNamed(content, 40);
    EXPECT_TRUE(test::namesOf(test::namedTabStops(content, 40)).contains(u"Daily 2026-03-09"_s));
    test::expectEveryTabStopDrawsItsFocus(content, 40);
}

TEST_F(ReportsTest, RegeneratingSendsTheListsTypeAndADateOnlyForDailyReports)
{
    server->registerFunction(u"generate-reports"_s, [](const QString&, const QJsonValue&) {
        return test::HandlerReply{200, QJsonObject{{u"ok"_s, true}}};
    });
    server->setDelay(u"/functions/v1/generate-reports"_s, 200);
    addReport(u"d1"_s, u"daily"_s, QDate(2026, 3, 7));
    addReport(u"w1"_s, u"weekly"_s, QDate(2026, 3, 2));
    addReport(u"w2"_s, u"weekly"_s, QDate(2026, 2, 23));
    ReportsContent& content = openContent();
    content.tabBar()->setCurrentIndex(1); // cards are made for the list in view

    ReportCard* weekly = content.cards(u"weekly"_s).first();
    ReportCard* other = content.cards(u"weekly"_s).at(1);
    QTest::mouseClick(weekly->regenerateButton(), Qt::LeftButton);
    EXPECT_TRUE(weekly->isRegenerating());
    EXPECT_FALSE(weekly->regenerateButton()->isEnabled());
    EXPECT_EQ(weekly->regenerateButton()->accessibleName(), u"Generating... Report 2026-03-02"_s);
    EXPECT_FALSE(other->isRegenerating());
    EXPECT_TRUE(content.generateButton()->isEnabled());
    content.tabBar()->setCurrentIndex(0);
    QTest::mouseClick(content.cards(u"daily"_s).first()->regenerateButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return !content.isGenerating(u"w1"_s) && !content.isGenerating(u"d1"_s); }));
    waitForStoreJobs();
    EXPECT_EQ(generationBodies(), (QList<QJsonObject>{{{u"type"_s, u"weekly"_s}},
                                                      {{u"type"_s, u"daily"_s}, {u"date"_s, u"2026-03-07"_s}}}));
    for (ReportCard* card : content.cards(u"weekly"_s) + content.cards(u"daily"_s))
        EXPECT_TRUE(card->regenerateButton()->isEnabled()) << card->report().id.toStdString();
}

// Space on a card's Regenerate, answered late: the button keeps the keys while the report is made and after.
TEST_F(ReportsTest, RegenerateKeepsTheKeysThroughTheGeneration)
{
    server->registerFunction(u"generate-reports"_s, [](const QString&, const QJsonValue&) {
        return test::HandlerReply{200, QJsonObject{{u"ok"_s, true}}};
    });
    server->holdAnswers(u"/functions/v1/generate-reports"_s);
    addReport(u"w1"_s, u"weekly"_s, QDate(2026, 3, 2));
    ReportsContent& content = openContent();
    content.tabBar()->setCurrentIndex(1);
    test::expectTheKeysStayThroughTheWork(*content.cards(u"weekly"_s).first()->regenerateButton(), Qt::Key_Space,
                                          {[this] { return int(generationBodies().size()); },
                                           [this] { server->releaseHeldAnswers(); },
                                           [&] { return !content.isGenerating(u"w1"_s); }});
    EXPECT_EQ(snackText(), u"Report generated successfully"_s);
}

// A reload while a report is regenerated: rows are matched by id, so the unchanged cards stay as they are (an
// expanded one stays expanded), and the card whose report changed is made again still showing its spinner.
TEST_F(ReportsTest, AReloadDuringARegenerationKeepsTheSpinnerAndTheUnchangedCards)
{
    server->registerFunction(u"generate-reports"_s, [](const QString&, const QJsonValue&) {
        return test::HandlerReply{200, QJsonObject{{u"ok"_s, true}}};
    });
    server->setDelay(u"/functions/v1/generate-reports"_s, 1500);
    addReport(u"w1"_s, u"weekly"_s, QDate(2026, 3, 2), u"Week"_s, u"Old text"_s);
    addReport(u"w0"_s, u"weekly"_s, QDate(2026, 2, 23), u"Older"_s);
    ReportsContent& content = openContent();
    QAbstractItemModelTester tester(&content.model(u"weekly"_s), QAbstractItemModelTester::FailureReportingMode::Fatal);
    content.tabBar()->setCurrentIndex(1);
    ReportCard* older = content.cards(u"weekly"_s).at(1);
    older->setExpanded(true);
    QTest::mouseClick(content.cards(u"weekly"_s).first()->regenerateButton(), Qt::LeftButton);
    ASSERT_TRUE(content.isGenerating(u"w1"_s));

    execute(u"UPDATE ai_reports SET content = 'New text' WHERE id = 'w1'"_s);
    addReport(u"w2"_s, u"weekly"_s, QDate(2026, 3, 9), u"Newest"_s);
    QSignalSpy loaded(&content, &ReportsContent::reportsLoaded);
    bus().notifyTable(u"ai_reports"_s);
    clock().advance(ChangeBus::kBatchDelayMs);
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    ASSERT_TRUE(content.isGenerating(u"w1"_s)) << "the answer came before the reload";

    const QList<ReportCard*> cards = content.cards(u"weekly"_s);
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(reportIds(content.reports(u"weekly"_s)), (QStringList{u"w2"_s, u"w1"_s, u"w0"_s}));
    EXPECT_EQ(cards.at(2), older);
    EXPECT_TRUE(older->isExpanded());
    EXPECT_EQ(cards.at(1)->report().content, u"New text"_s);
    EXPECT_TRUE(cards.at(1)->isRegenerating());
    EXPECT_FALSE(cards.at(0)->isRegenerating());

    ASSERT_TRUE(waitUntil([&] { return !content.isGenerating(u"w1"_s); }));
    EXPECT_FALSE(content.cards(u"weekly"_s).at(1)->isRegenerating());
    EXPECT_EQ(snackText(), u"Report generated successfully"_s);
}

struct FailureCase {
    const char* name;
    int status;        // what the function answers; 0: it answers too late
    const char* body;
    const char16_t* message;
};

class GenerationFailure : public ReportsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GenerationFailure, EndsTheSpinnerWithAMessage)
{
    const FailureCase& c = GetParam();
    if (c.status == 0) {
        server->setDelay(u"/functions/v1/generate-reports"_s, 3000);
    } else {
        const int status = c.status;
        const QJsonObject body = QJsonDocument::fromJson(c.body).object();
        server->registerFunction(u"generate-reports"_s, [status, body](const QString&, const QJsonValue&) {
            return test::HandlerReply{status, body};
        });
    }
    ReportsContent& content = openContent();

    QTest::mouseClick(content.generateButton(), Qt::LeftButton);
    if (c.status == 0) { // the time limit runs on the client's clock
        backendClock.advanceSeconds(89);
        QCoreApplication::processEvents();
        EXPECT_TRUE(content.isGenerating(ReportsContent::kTodayMark));
        backendClock.advanceSeconds(2);
    }
    ASSERT_TRUE(waitUntil([&] { return !content.isGenerating(ReportsContent::kTodayMark); }));
    waitForStoreJobs();
    EXPECT_EQ(snackText(), QString::fromUtf16(c.message));
    EXPECT_TRUE(content.generateButton()->isEnabled());
    EXPECT_EQ(content.generateButton()->accessibleName(), u"Generate Today's Report"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerationFailure,
    ::testing::Values(
        FailureCase{"server_error", 500, R"({"message":"model unavailable"})",
                    u"Failed to generate report: model unavailable"},
        FailureCase{"success_status_without_a_report", 202, R"({"queued":true})", u"Failed to generate report: HTTP 202"},
        FailureCase{"time_out", 0, "{}", u"Report generation timed out, please try again later"}),
    [](const auto& info) { return std::string(info.param.name); });

// The hosted function makes reports for a signed-in account only. Without one (no client, a client of no backend,
// a signed-out client) the button is not offered and says why, and no generation is asked for; signing in offers it.
enum class NoAccount { NoClient, NoBackend, SignedOut };

class ReportsWithoutAnAccount : public ReportsTest, public ::testing::WithParamInterface<NoAccount> {
protected:
    std::unique_ptr<BackendClient> unconfigured; // outlives the view, which the base's TearDown closes
};

TEST_P(ReportsWithoutAnAccount, SayThatTheyNeedOne)
{
    switch (GetParam()) {
    case NoAccount::NoClient:
        app->context().setBackendClient(nullptr);
        break;
    case NoAccount::NoBackend:
        unconfigured = std::make_unique<BackendClient>(BackendConfig{}, secrets, backendClock,
                                                       worker().dataGeneration());
        app->context().setBackendClient(unconfigured.get());
        break;
    case NoAccount::SignedOut:
        test::runTask(client->auth().signOut());
        break;
    }
    ReportsContent& content = openContent();
    EXPECT_FALSE(content.generateButton()->isEnabled());
    auto* why = content.findChild<QLabel*>(u"aiNeedsAccount"_s);
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->isVisible());
    EXPECT_EQ(why->text(), u"AI features need an account"_s);
    test::runTask(content.generateTodayReport());
    EXPECT_EQ(snackText(), u"AI features need an account"_s);
    EXPECT_FALSE(content.isGenerating(ReportsContent::kTodayMark));
    EXPECT_TRUE(generationBodies().isEmpty());

    if (GetParam() == NoAccount::SignedOut) {
        test::runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"correct horse"_s));
        ASSERT_TRUE(waitUntil([&] { return content.generateButton()->isEnabled(); }));
        EXPECT_FALSE(why->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportsWithoutAnAccount,
                         ::testing::Values(NoAccount::NoClient, NoAccount::NoBackend, NoAccount::SignedOut),
                         [](const auto& info) {
                             switch (info.param) {
                             case NoAccount::NoClient: return std::string("no_client");
                             case NoAccount::NoBackend: return std::string("no_backend");
                             case NoAccount::SignedOut: return std::string("signed_out");
                             }
                             return std::string();
                         });

TEST_F(ReportsTest, AViewClosedDuringAGenerationIgnoresTheAnswer)
{
    server->setDelay(u"/functions/v1/generate-reports"_s, 200);
    ReportsContent& content = openContent();
    QTest::mouseClick(content.generateButton(), Qt::LeftButton);
    delete &content;
    test::waitForSpawnedTasks(3000);
    EXPECT_EQ(snackText(), QString());
    EXPECT_EQ(generationBodies().size(), 1); // the call itself was not cancelled
}

TEST_F(ReportsTest, ExportSavesThePngIntoTheReportsFolderAndOpenFolderShowsIt)
{
    addReport(u"d1"_s, u"daily"_s, QDate(2026, 3, 7), u"A day"_s, u"# Heading\n\nSome text."_s,
              {{u"total_hours"_s, 5.5}});
    ReportsContent& content = openContent();
    ReportCard* card = content.cards(u"daily"_s).first();
    card->setExpanded(true);
    QTest::mouseClick(card->exportButton(), Qt::LeftButton);

    const QString folder = documentsPath() + u"/exports/reports"_s;
    const QStringList files = QDir(folder).entryList({u"report_*.png"_s}, QDir::Files);
    ASSERT_EQ(files, QStringList{u"report_2026-03-10T09-00-00.png"_s});
    const QImage image(folder + u'/' + files.first());
    EXPECT_EQ(image.width(), 1200);
    EXPECT_GT(image.height(), 600);

    const SnackMessage* message = SnackBar::of(host.get()).current();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, u"Image saved"_s);
    EXPECT_EQ(message->actionLabel, u"Open Folder"_s);
    EXPECT_EQ(message->durationMs, 6000);
    message->action();
    EXPECT_EQ(opener.folders, QStringList{folder});

    // Share does the same; within the same second the new image gets its own name.
    QTest::mouseClick(card->shareButton(), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(folder + u"/report_2026-03-10T09-00-00-1.png"_s));
}

TEST_F(ReportsTest, AnUnwritableDocumentsFolderSaysTheImageWasNotSaved)
{
    test::LanguageGuard chinese(Language::Chinese);
    QDir().mkpath(documentsPath());
    QFile blocker(documentsPath() + u"/exports"_s); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    addReport(u"d1"_s, u"daily"_s, QDate(2026, 3, 7));
    ReportsContent& content = openContent();

    EXPECT_FALSE(content.exportImage(content.reports(u"daily"_s).first(), u"daily"_s).has_value());
    EXPECT_EQ(snackText(), u"图片保存失败"_s);
}

TEST_F(ReportsTest, HostileMarkdownStaysInert)
{
    const QString imagePath = dataPath() + u"/secret.png"_s;
    QImage(4, 4, QImage::Format_RGB32).save(imagePath);
    const QUrl imageUrl = QUrl::fromLocalFile(imagePath);
    addReport(u"d1"_s, u"daily"_s, QDate(2026, 3, 7), u"<b>Title</b>"_s,
              u"<b>bold</b> <img src=\""_s + imageUrl.toString() + u"\">\n\n![p]("_s + imageUrl.toString() +
                  u")\n\n[a](https://example.com/a) [b](file:///etc/passwd)"_s);
    ReportsContent& content = openContent();
    ReportCard* card = content.cards(u"daily"_s).first();
    card->setExpanded(true);
    SafeMarkdownView* view = card->contentView();
    ASSERT_NE(view, nullptr);

    EXPECT_TRUE(view->toPlainText().contains(u"<b>bold</b>"_s));
    EXPECT_FALSE(view->document()->resource(QTextDocument::ImageResource, imageUrl).isValid());
    emit view->anchorClicked(QUrl(u"file:///etc/passwd"_s));
    emit view->anchorClicked(QUrl(u"https://example.com/a"_s));
    EXPECT_EQ(opener.urls, QList<QUrl>{QUrl(u"https://example.com/a"_s)});
    EXPECT_EQ(card->findChild<QLabel*>(u"reportTitle"_s)->textFormat(), Qt::PlainText);
}

TEST_F(ReportsTest, TheStandalonePageHasItsTitleAndGoesAwayOnBack)
{
    ReportsPage* page = new ReportsPage(ReportsContext::from(app->context()), ReportsOptions{});
    QPointer<ReportsPage> guard(page);
    const QList<QLabel*> labels = page->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == u"AI Reports"_s; }));
    ASSERT_NE(page->content(), nullptr);
    QTest::mouseClick(page->findChild<QToolButton*>(u"reportsBack"_s), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

} // namespace
} // namespace orvane
