#pragma once

#include "core/data_generation.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace orvane {

class AccessTokenSource;
class BearerGate;
class HttpTransport;

// Files in the backend's storage buckets. Object paths are "/"-separated names; an empty, "." or ".."
// segment throws std::invalid_argument, so that a path built from user input cannot leave its folder.
class StorageClient final {
public:
    StorageClient(HttpTransport& http, BearerGate& gate, AccessTokenSource& tokens);

    // Stores the bytes; with replace an existing object is overwritten (else the backend refuses it).
    // Returns the stored key "<bucket>/<path>". Throws BackendError on failure; refused as BearerGate says.
    QCoro::Task<QString> upload(QString bucket, QString path, QByteArray bytes, QString contentType,
                                bool replace, std::optional<DataGeneration::Stamp> work = {});

    // The address under which a public bucket serves the object.
    QString publicUrl(const QString& bucket, const QString& path) const;

private:
    HttpTransport& m_http;
    BearerGate& m_gate;
    AccessTokenSource& m_tokens;
};

} // namespace orvane
