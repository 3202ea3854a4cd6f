#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace orvane {

// A small store of secrets (the session tokens) kept out of plain settings and logs.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // Nothing when no secret is stored under the key.
    virtual QCoro::Task<std::optional<QByteArray>> read(QString key) = 0;
    // Throws std::runtime_error when the secret could not be kept.
    virtual QCoro::Task<> write(QString key, QByteArray secret) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace orvane
