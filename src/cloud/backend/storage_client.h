#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace orvane {

class AccessTokenSource;
class HttpTransport;

// Files in the backend's storage buckets. Object paths are "/"-separated names; an empty, "." or ".."
// segment throws std::invalid_argument, so that a path built from user input cannot leave its folder.
class StorageClient final {
public:
    StorageClient(HttpTransport& http, AccessTokenSource& tokens);

    // Stores the bytes; with replace an existing object is overwritten (else the backend refuses it).
    // Returns the stored key "<bucket>/<path>". Throws BackendError on failure.
    QCoro::Task<QString> upload(QString bucket, QString path, QByteArray bytes, QString contentType,
                                bool replace);

    // The address under which a public bucket serves the object.
    QString publicUrl(const QString& bucket, const QString& path) const;

private:
    HttpTransport& m_http;
    AccessTokenSource& m_tokens;
};

} // namespace orvane
