#include "backend_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace orvane::test {

void BackendTest::SetUp()
{
    TempHomeTest::SetUp();
    server = std::make_unique<StandinServer>();
    client = makeClient();
    runTask(client->initialize());
}

void BackendTest::TearDown()
{
    waitForSpawnedTasks();
    client.reset();
    server.reset();
    QCoreApplication::processEvents();
    TempHomeTest::TearDown();
}

std::unique_ptr<BackendClient> BackendTest::makeClient()
{
    return std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                           clock, localData);
}

QString BackendTest::signIn(const QString& email)
{
    const QString id = server->createUser(email, QString::fromLatin1(kDefaultPassword));
    runTask(client->auth().signInWithPassword(email, QString::fromLatin1(kDefaultPassword)));
    return id;
}

bool BackendTest::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

} // namespace orvane::test
