#include "cloud/backend/keychain_secret_store.h"

#include "core/app_log_service.h"

#include <QCoroSignal>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

template<typename Job>
using JobPtr = std::unique_ptr<Job, JobDeleter>;

template<typename Job>
JobPtr<Job> makeJob(const QString& service, const QString& key)
{
    JobPtr<Job> job(new Job(service));
    job->setAutoDelete(false);
    job->setKey(key);
    return job;
}

// Runs a job and waits for it. The start is queued, so finished() cannot come before the wait begins.
QCoro::Task<QKeychain::Error> run(QKeychain::Job* job)
{
    QTimer::singleShot(0, job, [job] { job->start(); });
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error();
}

void logUnavailable(bool& alreadyLogged, const QString& action, const QKeychain::Job& job)
{
    if (std::exchange(alreadyLogged, true))
        return;
    AppLogService::add(u"Keyring unavailable, using the private file"_s, u"auth"_s,
                       {{u"action"_s, action}, {u"error"_s, job.errorString()}});
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, FileSecretStore& fallback)
    : m_service(std::move(service)), m_fallback(fallback)
{
}

QCoro::Task<std::optional<QByteArray>> KeychainSecretStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    const QKeychain::Error error = co_await run(job.get());
    if (error == QKeychain::NoError)
        co_return job->binaryData();
    if (error != QKeychain::EntryNotFound)
        logUnavailable(m_loggedUnavailable, u"read"_s, *job);
    co_return co_await m_fallback.read(key);
}

QCoro::Task<> KeychainSecretStore::write(QString key, QByteArray secret)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setBinaryData(secret);
    if (co_await run(job.get()) == QKeychain::NoError) {
        co_await m_fallback.remove(key);
        co_return;
    }
    logUnavailable(m_loggedUnavailable, u"write"_s, *job);
    co_await m_fallback.write(key, secret);
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    const QKeychain::Error error = co_await run(job.get());
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        logUnavailable(m_loggedUnavailable, u"remove"_s, *job);
    co_await m_fallback.remove(key);
}

} // namespace orvane
