#pragma once

#include "cloud/backend/file_secret_store.h"
#include "cloud/backend/secret_store.h"

namespace orvane {

// Secrets in the platform's keyring (Secret Service, Windows credential store) through QtKeychain. Where no
// keyring answers, the secret goes to the owner-only file store instead; a secret that reaches the keyring
// removes any file copy left from such a time.
class KeychainSecretStore final : public SecretStore {
public:
    KeychainSecretStore(QString service, FileSecretStore& fallback);

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<> write(QString key, QByteArray secret) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
    FileSecretStore& m_fallback;
    bool m_loggedUnavailable = false; // one log line per run, not one per token refresh
};

} // namespace orvane
