#include "cloud/update/app_update_service.h"

#include "build_settings.h"
#include "core/file_write.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr int kPublicKeySize = 32;
constexpr int kSignatureSize = 64;
constexpr int kTransferTimeoutMs = 60'000;
constexpr qint64 kMaxSignatureBytes = 4096;
const QString kSignatureSuffix = u".sig"_s;

std::runtime_error failure(const QString& message)
{
    return std::runtime_error(message.toStdString());
}

void checkAddress(const QUrl& url, const QString& text, const UpdateDownloadOptions& options)
{
    const bool loopbackHttp = options.allowLoopbackHttp && url.scheme() == u"http"_s
        && (url.host() == u"127.0.0.1"_s || url.host() == u"localhost"_s);
    if (!text.startsWith(u"https://"_s) && !loopbackHttp)
        throw InsecureUpdateUrl(text);
    if (!url.isValid() || url.host().isEmpty())
        throw std::invalid_argument((u"Not a valid update URL: "_s + text).toStdString());
}

// The file's name from the address, reduced to safe characters so that it stays inside the folder.
QString fileNameFor(const QUrl& url)
{
    static const QRegularExpression unsafe(u"[^A-Za-z0-9._-]"_s);
    QString name = url.fileName().replace(unsafe, u"_"_s);
    if (name.isEmpty() || name.startsWith(u'.'))
        name = u"orvane-update"_s + name;
    return name;
}

void preparePrivateFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw failure(u"Cannot create the download folder"_s);
    if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw failure(u"Cannot protect the download folder"_s);
}

int statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Streams the answer into the file (when given) or into memory; checks status, errors and length.
QCoro::Task<QByteArray> fetch(QUrl url, QFile* file, AppUpdateService::Progress onProgress, qint64 maxInMemory)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QByteArray memory;
    qint64 received = 0;
    QString writeError;
    const auto take = [&] {
        const int status = statusOf(*reply);
        if (status != 0 && (status < 200 || status > 299))
            return; // the body of an error answer is not the update
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty() || !writeError.isEmpty())
            return;
        received += chunk.size();
        if (file) {
            if (!writeWhole(*file, chunk, &writeError)) {
                reply->abort();
                return;
            }
        } else {
            memory += chunk;
            if (memory.size() > maxInMemory) {
                writeError = u"The answer is too large"_s;
                reply->abort();
                return;
            }
        }
        const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (onProgress && total > 0)
            onProgress(std::min(1.0, double(received) / double(total)));
    };
    QObject::connect(reply.get(), &QIODevice::readyRead, reply.get(), take);
    co_await qCoro(reply.get()).waitForFinished();
    take();

    const int status = statusOf(*reply);
    if (!writeError.isEmpty())
        throw failure(u"Download failed: "_s + writeError);
    if (status != 0 && (status < 200 || status > 299))
        throw failure(u"Download failed: HTTP status "_s + QString::number(status));
    if (reply->error() != QNetworkReply::NoError)
        throw failure(u"Download failed: "_s + reply->errorString());
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && received != length.toLongLong())
        throw failure(u"Download incomplete: received %1 of %2 bytes"_s.arg(received).arg(length.toLongLong()));
    co_return memory;
}

QByteArray decodeSignature(const QByteArray& content)
{
    if (content.size() == kSignatureSize)
        return content;
    const QByteArray decoded = QByteArray::fromBase64(content.trimmed());
    return decoded.size() == kSignatureSize ? decoded : QByteArray();
}

QByteArray keyOf(const UpdateDownloadOptions& options)
{
    return options.publicKey.isEmpty() ? AppUpdateService::buildPublicKey() : options.publicKey;
}

QString folderOf(const UpdateDownloadOptions& options)
{
    return options.folder.isEmpty() ? AppUpdateService::defaultFolder() : options.folder;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw failure(u"Cannot read the update: "_s + file.errorString());
    return file.readAll();
}

} // namespace

InsecureUpdateUrl::InsecureUpdateUrl(const QString& url)
    : std::invalid_argument((u"Update URL must use HTTPS: "_s + url).toStdString()), m_url(url)
{
}

void AppUpdateService::checkUrl(const QString& url)
{
    checkAddress(QUrl(url), url, {});
}

QByteArray AppUpdateService::buildPublicKey()
{
    const QByteArray key = QByteArray::fromBase64(QByteArray(build::kUpdatePublicKey).trimmed());
    return key.size() == kPublicKeySize ? key : QByteArray();
}

QString AppUpdateService::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/updates"_s;
}

bool AppUpdateService::verifySignature(const QByteArray& data, const QByteArray& signature,
                                       const QByteArray& publicKey)
{
    if (publicKey.size() != kPublicKeySize || signature.size() != kSignatureSize)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()), kPublicKeySize),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            signature.size(), reinterpret_cast<const unsigned char*>(data.constData()),
                            data.size())
        == 1;
}

QCoro::Task<QString> AppUpdateService::download(QString url, Progress onProgress, UpdateDownloadOptions options)
{
    const QUrl address(url);
    checkAddress(address, url, options);
    const QByteArray publicKey = keyOf(options);
    if (publicKey.isEmpty())
        throw failure(u"This build cannot verify updates"_s);
    const QString folder = folderOf(options);
    preparePrivateFolder(folder);

    const QString target = folder + u'/' + fileNameFor(address);
    const QString partial = target + u".part"_s;
    QFile::remove(partial);
    {
        QFile file(partial);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw failure(u"Cannot write the update: "_s + file.errorString());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        try {
            co_await fetch(address, &file, onProgress, 0);
        } catch (...) {
            file.close();
            QFile::remove(partial);
            throw;
        }
    }

    QByteArray signature;
    try {
        QUrl signatureAddress = address;
        signatureAddress.setPath(address.path() + kSignatureSuffix);
        const AppUpdateService::Progress noProgress;
        const QByteArray content = co_await fetch(signatureAddress, nullptr, noProgress, kMaxSignatureBytes);
        signature = decodeSignature(content);
    } catch (const std::exception& e) {
        QFile::remove(partial);
        throw failure(u"The update's signature could not be fetched: "_s + QString::fromUtf8(e.what()));
    }
    if (!verifySignature(readAll(partial), signature, publicKey)) {
        QFile::remove(partial);
        throw failure(u"The update's signature is not valid; the download was discarded"_s);
    }

    QFile::remove(target);
    QFile::remove(target + kSignatureSuffix);
    if (!QFile::rename(partial, target))
        throw failure(u"Cannot keep the update"_s);
    QFile signatureFile(target + kSignatureSuffix);
    if (signatureFile.open(QIODevice::WriteOnly))
        signatureFile.write(signature);
    co_return target;
}

void AppUpdateService::install(const QString& file, const Opener& open, UpdateDownloadOptions options)
{
    const QByteArray publicKey = keyOf(options);
    QByteArray signature;
    {
        QFile signatureFile(file + kSignatureSuffix);
        if (signatureFile.open(QIODevice::ReadOnly))
            signature = signatureFile.read(kSignatureSize + 1);
    }
    if (!verifySignature(readAll(file), signature, publicKey))
        throw failure(u"The update's signature is not valid; it was not opened"_s);
    if (!open || !open(file))
        throw failure(u"The update could not be opened"_s);
}

} // namespace orvane
