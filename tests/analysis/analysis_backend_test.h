#pragma once

#include "cloud/backend/backend_client.h"
#include "cloud/backend_fake_secret_store.h"
#include "cloud/backend_task_runner.h"
#include "cloud/error_reporting/error_reporter.h"
#include "support/standin/standin_server.h"
#include "support/store_test.h"

#include <QCoreApplication>

#include <memory>

namespace orvane::test {

// Keeps the failures reported to it.
class RecordingReporter final : public ErrorReporter {
public:
    QCoro::Task<> captureException(ReportedError error, QString context) override
    {
        reports.append({std::move(error), std::move(context)});
        co_return;
    }
    QList<std::pair<ReportedError, QString>> reports;
};

// A fresh store, the stand-in backend and a client signed in to it. The backend's clock starts at the wall time
// (the stand-in signs tokens by it); the store keeps the fixed fake time of StoreTest.
class AnalysisBackendTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        server = std::make_unique<StandinServer>();
        client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                                 backendClock, worker().dataGeneration());
        runTask(client->initialize());
    }
    void TearDown() override
    {
        client.reset();
        server.reset();
        QCoreApplication::processEvents();
        StoreTest::TearDown();
    }
    QString signIn(const QString& email = QStringLiteral("ann@example.com"))
    {
        const QString id = server->createUser(email, QStringLiteral("correct horse"));
        runTask(client->auth().signInWithPassword(email, QStringLiteral("correct horse")));
        return id;
    }
    int requestsTo(const QString& path) const
    {
        int n = 0;
        for (const auto& request : server->requests())
            n += request.path == path ? 1 : 0;
        return n;
    }
    FakeClock backendClock{QDateTime::currentMSecsSinceEpoch()};
    FakeSecretStore secrets;
    std::unique_ptr<StandinServer> server;
    std::unique_ptr<BackendClient> client;
};

} // namespace orvane::test
