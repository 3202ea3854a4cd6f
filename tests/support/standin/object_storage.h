#pragma once

#include "support/standin/standin_caller.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace orvane::test {

// One stored file of the storage service.
struct StoredObject {
    QByteArray data;
    QByteArray contentType;
};

// The storage service's objects, keyed by bucket and path. A user writes only below a first path segment equal
// to their user id; anyone may read (every bucket is public).
class ObjectStorage final {
public:
    // Throws StandinHttpError: 400 for a bad path, 401/403 when the caller may not write there, 409 when the
    // object exists and upsert is off.
    void upload(const StandinCaller& caller, const QString& bucket, const QString& path, const StoredObject& object,
                bool upsert);
    void put(const QString& bucket, const QString& path, const StoredObject& object); // as the administrator
    std::optional<StoredObject> object(const QString& bucket, const QString& path) const;
    void clear() { m_objects.clear(); }

private:
    QHash<QString, StoredObject> m_objects; // "bucket/path"
};

} // namespace orvane::test
