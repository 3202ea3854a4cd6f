#include "support/standin/object_storage.h"

#include "support/standin/standin_http_error.h"

#include <QJsonObject>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

StandinHttpError storageError(int status, const QString& error, const QString& message)
{
    return {status, QJsonObject{{u"statusCode"_s, QString::number(status)}, {u"error"_s, error},
                                {u"message"_s, message}}};
}

// A decoded object path: non-empty segments, none "." or "..".
bool isValidPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    for (const QString& segment : path.split(u'/')) {
        if (segment.isEmpty() || segment == u"."_s || segment == u".."_s)
            return false;
    }
    return true;
}

} // namespace

void ObjectStorage::upload(const StandinCaller& caller, const QString& bucket, const QString& path,
                           const StoredObject& object, bool upsert)
{
    if (!isValidPath(bucket) || bucket.contains(u'/') || !isValidPath(path))
        throw storageError(400, u"InvalidKey"_s, u"Invalid key: %1/%2"_s.arg(bucket, path));
    if (!caller.admin && (caller.userId.isEmpty() || path.section(u'/', 0, 0) != caller.userId))
        throw storageError(caller.isAnonymous() ? 401 : 403, u"Unauthorized"_s,
                           u"new row violates row-level security policy"_s);
    const QString key = bucket + u'/' + path;
    if (!upsert && m_objects.contains(key))
        throw storageError(409, u"Duplicate"_s, u"The resource already exists"_s);
    m_objects.insert(key, object);
}

void ObjectStorage::put(const QString& bucket, const QString& path, const StoredObject& object)
{
    m_objects.insert(bucket + u'/' + path, object);
}

std::optional<StoredObject> ObjectStorage::readableObject(const std::optional<StandinCaller>& caller,
                                                         const QString& bucket, const QString& path) const
{
    const bool readable = caller ? caller->admin || m_publicBuckets.contains(bucket)
                                       || (!caller->userId.isEmpty() && path.section(u'/', 0, 0) == caller->userId)
                                 : m_publicBuckets.contains(bucket);
    return readable ? object(bucket, path) : std::nullopt;
}

void ObjectStorage::setBucketPublic(const QString& bucket, bool isPublic)
{
    if (isPublic)
        m_publicBuckets.insert(bucket);
    else
        m_publicBuckets.remove(bucket);
}

std::optional<StoredObject> ObjectStorage::object(const QString& bucket, const QString& path) const
{
    const auto it = m_objects.find(bucket + u'/' + path);
    if (it == m_objects.end())
        return std::nullopt;
    return *it;
}

} // namespace orvane::test
