#pragma once

#include "cloud/backend/secret_store.h"

#include <QHash>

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
        m_secrets.insert(key, secret);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        m_secrets.remove(key);
        co_return;
    }

    QHash<QString, QByteArray> m_secrets;
};

} // namespace orvane::test
