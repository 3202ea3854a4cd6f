#pragma once

#include "cloud/backend/secret_store.h"

namespace orvane {

// Secrets as files readable and writable only by the user (mode 0600) in one folder; the fallback where no
// keyring answers. Each write replaces the file whole.
class FileSecretStore final : public SecretStore {
public:
    explicit FileSecretStore(QString directory);

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<> write(QString key, QByteArray secret) override;
    QCoro::Task<> remove(QString key) override;

    QString pathFor(const QString& key) const; // keys are plain names: letters, digits, "_" and "-"

private:
    QString m_directory;
};

} // namespace orvane
