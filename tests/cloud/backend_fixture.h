#pragma once

#include "backend_fake_secret_store.h"
#include "backend_task_runner.h"
#include "cloud/backend/backend_client.h"
#include "support/fake_clock.h"
#include "support/standin/standin_server.h"
#include "support/test_environment.h"

#include <QDateTime>

#include <memory>

namespace orvane::test {

using namespace Qt::StringLiterals;

// A stand-in backend, a client pointed at it, a fake clock that starts at the wall time (the stand-in signs
// tokens by the wall clock) and an in-memory secret store.
class BackendTest : public TempHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<BackendClient> makeClient();
    // Creates a confirmed user and signs the client in; returns the user id.
    QString signIn(const QString& email = u"ann@example.com"_s);
    // Waits until the condition holds, running the event loop (at most a few seconds).
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

    static constexpr const char* kDefaultPassword = "correct horse";

    std::unique_ptr<StandinServer> server;
    FakeClock clock{QDateTime::currentMSecsSinceEpoch()};
    FakeSecretStore secrets;
    DataGeneration localData; // the local data's generation the client's calls belong to
    std::unique_ptr<BackendClient> client;
};

} // namespace orvane::test
