#pragma once

#include "cloud/backend/backend_client.h"
#include "cloud/backend_fake_secret_store.h"
#include "cloud/backend_task_runner.h"
#include "support/fake_clock.h"
#include "support/standin/standin_server.h"
#include "support/test_environment.h"
#include "ui/state/provider_base.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <memory>

namespace orvane::test {

using namespace Qt::StringLiterals;

// A stand-in backend and a client pointed at it, for the sign-in, first-run and legal pages.
class EntryTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        server = std::make_unique<StandinServer>();
        client = makeClient();
    }
    void TearDown() override
    {
        test::waitForSpawnedTasks();
        client.reset();
        server.reset();
        QCoreApplication::processEvents();
        TempHomeTest::TearDown();
    }

    std::unique_ptr<BackendClient> makeClient()
    {
        return std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                               clock, localData);
    }

    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    QList<QJsonObject> profileRows() const { return server->rows(u"profiles"_s); }

    std::unique_ptr<StandinServer> server;
    FakeClock clock{QDateTime::currentMSecsSinceEpoch()};
    FakeSecretStore secrets;
    DataGeneration localData;
    std::unique_ptr<BackendClient> client;
};

// Counts the reloads that a page asks of a provider.
class CountingProvider final : public ProviderBase {
public:
    void invalidate() override { ++invalidations; }
    int invalidations = 0;
};

} // namespace orvane::test
