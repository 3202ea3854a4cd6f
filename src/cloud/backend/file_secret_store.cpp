#include "cloud/backend/file_secret_store.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <filesystem>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

FileSecretStore::FileSecretStore(QString directory) : m_directory(std::move(directory)) {}

QString FileSecretStore::pathFor(const QString& key) const
{
    static const QRegularExpression plainName(u"^[A-Za-z0-9_-]+$"_s);
    if (!plainName.match(key).hasMatch())
        throw std::invalid_argument("secret key must be a plain name");
    return QDir(m_directory).filePath(key + u".secret"_s);
}

QCoro::Task<std::optional<QByteArray>> FileSecretStore::read(QString key)
{
    QFile file(pathFor(key));
    if (!file.open(QIODevice::ReadOnly))
        co_return std::nullopt;
    co_return file.readAll();
}

QCoro::Task<> FileSecretStore::write(QString key, QByteArray secret)
{
    const QString path = pathFor(key);
    if (!QDir().mkpath(m_directory))
        throw std::runtime_error("cannot create the secret folder");
    // The new content goes to a file created with owner-only rights, then replaces the old one in one rename,
    // so the secret is never readable by others, not even for a moment.
    const QString temporary = path + u".tmp"_s;
    QFile::remove(temporary);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        throw std::runtime_error("cannot create the secret file");
    const bool written = file.write(secret) == secret.size() && file.flush();
    file.close();
    std::error_code error;
    if (written) {
        std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                                std::filesystem::path(path.toStdU16String()), error);
    }
    if (!written || error) {
        QFile::remove(temporary);
        throw std::runtime_error("cannot write the secret file");
    }
    co_return;
}

QCoro::Task<> FileSecretStore::remove(QString key)
{
    const QString path = pathFor(key);
    if (QFile::exists(path) && !QFile::remove(path))
        throw std::runtime_error("cannot remove the secret file");
    co_return;
}

} // namespace orvane
