#pragma once

#include <QByteArray>

#include <memory>

namespace orvane::test {

// A fresh Ed25519 key pair for signing update files in tests.
class UpdateSigner final {
public:
    UpdateSigner();
    ~UpdateSigner();

    QByteArray publicKey() const; // raw 32 bytes
    QByteArray sign(const QByteArray& data) const; // raw 64 bytes

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};

} // namespace orvane::test
