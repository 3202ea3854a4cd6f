#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <stdexcept>

namespace orvane {

// An update address that does not begin with "https://": refused before any network access, with the message
// "Update URL must use HTTPS: " and the address.
class InsecureUpdateUrl final : public std::invalid_argument {
public:
    explicit InsecureUpdateUrl(const QString& url);
    const QString& url() const { return m_url; }

private:
    QString m_url;
};

// Where and how an update is fetched and checked. Empty fields take the build's public key and the private
// "updates" folder under the data folder.
struct UpdateDownloadOptions {
    QByteArray publicKey;          // raw Ed25519 public key (32 bytes)
    QString folder;
    bool allowLoopbackHttp = false; // plain http to 127.0.0.1 only: the test backend has no TLS
};

// Downloads a newer version over HTTPS into a private folder (mode 0700), refuses a non-2xx answer or a short
// body, and keeps the file only when its detached Ed25519 signature (the same address with ".sig") verifies
// against the public key of the build. Without a key built in, updates are only offered as a link.
class AppUpdateService final {
public:
    AppUpdateService() = delete;

    using Progress = std::function<void(double fraction)>;
    using Opener = std::function<bool(const QString& file)>;

    static QByteArray buildPublicKey(); // empty when the build has none (or it is malformed)
    static bool canVerifyUpdates() { return !buildPublicKey().isEmpty(); }
    static QString defaultFolder();

    // Throws InsecureUpdateUrl for an address that is not https, and std::invalid_argument for one without a host.
    static void checkUrl(const QString& url);

    // The verified file's path. Progress is reported only when the server gives the size. Throws as checkUrl
    // before any network access, and std::runtime_error for a failed, incomplete or unverified download.
    static QCoro::Task<QString> download(QString url, Progress onProgress, UpdateDownloadOptions options = {});

    // Checks the file against its kept signature once more and hands it to the desktop's handler. Throws when
    // the check or the opening fails. The caller ends the program through its exit sequence afterwards.
    static void install(const QString& file, const Opener& open, UpdateDownloadOptions options = {});

    static bool verifySignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);
};

} // namespace orvane
