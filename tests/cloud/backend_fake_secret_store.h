#pragma once

#include "cloud/backend/secret_store.h"
#include "support/signal_gate.h"

#include <QCoroSignal>
#include <QHash>

#include <utility>

namespace orvane::test {

// Secrets in memory; survives a BackendClient so that a second client can restore what the first stored.
class FakeSecretStore final : public SecretStore {
public:
    QCoro::Task<std::optional<QByteArray>> read(QString key) override
    {
        if (!m_secrets.contains(key))
            co_return std::nullopt;
        co_return m_secrets.value(key);
    }
    QCoro::Task<> write(QString key, QByteArray secret) override
    {
        if (SignalGate* gate = std::exchange(writeGate, nullptr))
            co_await qCoro(gate, &SignalGate::opened);
        m_secrets.insert(key, secret);
    }
    QCoro::Task<> remove(QString key) override
    {
        m_secrets.remove(key);
        co_return;
    }

    QHash<QString, QByteArray> m_secrets;
    // The next write waits until this gate opens, as a keyring that is slow to answer.
    SignalGate* writeGate = nullptr;
};

} // namespace orvane::test
