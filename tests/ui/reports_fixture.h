#pragma once

#include "cloud/backend/backend_client.h"
#include "cloud/backend_fake_secret_store.h"
#include "cloud/backend_task_runner.h"
#include "support/recording_url_opener.h"
#include "support/standin/standin_server.h"
#include "support/store_test.h"
#include "support/test_app_context.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/reports/reports_content.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace orvane::test {

// A store at 2026-03-10 09:00 local with helpers for AI report rows, an app context over it, and a stand-in
// backend with a signed-in client set into the context.
class ReportsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        app = std::make_unique<TestAppContext>(clock(), worker(), dataPath());
        server = std::make_unique<StandinServer>();
        client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                                 backendClock, worker().dataGeneration());
        server->createUser(u"ann@example.com"_s, u"correct horse"_s);
        runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"correct horse"_s));
        app->context().setBackendClient(client.get());
        server->clearRequests();
    }
    void TearDown() override
    {
        host.reset();
        waitForSpawnedTasks(5000);
        app->context().setBackendClient(nullptr);
        client.reset();
        server.reset();
        app.reset();
        QCoreApplication::processEvents();
        StoreTest::TearDown();
    }

    // One live report; period_start orders the lists (newest first).
    void addReport(const QString& id, const QString& type, const QDate& day, const QString& title = u"Report"_s,
                   const QString& content = {}, const QJsonObject& highlights = {}, bool deleted = false)
    {
        const qint64 start = day.startOfDay().toMSecsSinceEpoch();
        execute(u"INSERT INTO ai_reports (id, report_type, period_start, period_end, date, title, content, highlights, "
                 "created_at, updated_at, is_deleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"_s,
                {id, type, start, start + 1, day.toString(Qt::ISODate), title, content,
                 highlights.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                      : QVariant(QString::fromUtf8(QJsonDocument(highlights).toJson())),
                 deleted ? 1 : 0});
    }

    // The reports view in a shown window, with its lists loaded.
    ReportsContent& openContent(ReportsOptions options = {})
    {
        if (!options.opener)
            options.opener = &opener;
        host = std::make_unique<QWidget>();
        host->resize(900, 700);
        auto* content = new ReportsContent(ReportsContext::from(app->context()), options, host.get());
        content->resize(900, 700);
        host->show();
        waitUntil([content] { return !content->isLoading(); });
        return *content;
    }

    // The message shown now at the bottom of the host window ("" when none).
    QString snackText()
    {
        const SnackMessage* message = SnackBar::of(host.get()).current();
        return message ? message->text : QString();
    }

    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        }
        return true;
    }

    // The JSON bodies sent to generate-reports, in order.
    QList<QJsonObject> generationBodies() const
    {
        QList<QJsonObject> bodies;
        for (const StandinRequest& request : server->requests()) {
            if (request.path == u"/functions/v1/generate-reports"_s)
                bodies.append(QJsonDocument::fromJson(request.body).object());
        }
        return bodies;
    }

    std::unique_ptr<TestAppContext> app;
    std::unique_ptr<StandinServer> server;
    FakeClock backendClock{QDateTime::currentMSecsSinceEpoch()};
    FakeSecretStore secrets;
    std::unique_ptr<BackendClient> client;
    RecordingUrlOpener opener;
    std::unique_ptr<QWidget> host;
};

} // namespace orvane::test
