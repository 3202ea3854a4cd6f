#pragma once

#include "support/standin/standin_caller.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace orvane::test {

// One stored file of the storage service.
struct StoredObject {
    QByteArray data;
    QByteArray contentType;
};

// The storage service's objects, keyed by bucket and path. A user writes only below a first path segment equal
// to their user id. Objects of a public bucket ("avatars") are readable by anyone through the public path; those
// of any other bucket only by their owner (or the administrator) with a token.
class ObjectStorage final {
public:
    // Throws StandinHttpError: 400 for a bad path, 401/403 when the caller may not write there, 409 when the
    // object exists and upsert is off.
    void upload(const StandinCaller& caller, const QString& bucket, const QString& path, const StoredObject& object,
                bool upsert);
    void put(const QString& bucket, const QString& path, const StoredObject& object); // as the administrator
    std::optional<StoredObject> object(const QString& bucket, const QString& path) const;
    // The object when the caller may read it: without a caller (the public path) only in a public bucket.
    std::optional<StoredObject> readableObject(const std::optional<StandinCaller>& caller, const QString& bucket,
                                               const QString& path) const;
    void setBucketPublic(const QString& bucket, bool isPublic);
    void clear() { m_objects.clear(); }

private:
    QHash<QString, StoredObject> m_objects; // "bucket/path"
    QSet<QString> m_publicBuckets{QStringLiteral("avatars")};
};

} // namespace orvane::test
