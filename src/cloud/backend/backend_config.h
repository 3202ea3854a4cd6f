#pragma once

#include <QString>
#include <QUrl>

namespace orvane {

// Where the hosted backend lives and the publishable key sent with every request. The build settings give
// both; ORVANE_BACKEND_URL and ORVANE_BACKEND_KEY override them for development and manual runs.
struct BackendConfig {
    QUrl baseUrl;   // without a trailing slash
    QString key;    // publishable key

    // A usable http(s) address and a key; otherwise every remote feature stays off.
    bool isConfigured() const;

    static BackendConfig make(const QString& url, const QString& key);
    static BackendConfig fromBuildAndEnvironment();
};

} // namespace orvane
