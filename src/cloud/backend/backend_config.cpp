#include "cloud/backend/backend_config.h"

#include "build_settings.h"

#include <QtGlobal>

namespace orvane {

bool BackendConfig::isConfigured() const
{
    const QString scheme = baseUrl.scheme();
    return baseUrl.isValid() && !baseUrl.host().isEmpty() && (scheme == u"http" || scheme == u"https")
        && !key.isEmpty();
}

BackendConfig BackendConfig::make(const QString& url, const QString& key)
{
    QString address = url.trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    BackendConfig config;
    if (!address.isEmpty())
        config.baseUrl = QUrl(address, QUrl::StrictMode);
    config.key = key.trimmed();
    return config;
}

BackendConfig BackendConfig::fromBuildAndEnvironment()
{
    QString url = QString::fromUtf8(build::kBackendUrl);
    QString key = QString::fromUtf8(build::kBackendKey);
    if (qEnvironmentVariableIsSet("ORVANE_BACKEND_URL"))
        url = qEnvironmentVariable("ORVANE_BACKEND_URL");
    if (qEnvironmentVariableIsSet("ORVANE_BACKEND_KEY"))
        key = qEnvironmentVariable("ORVANE_BACKEND_KEY");
    return make(url, key);
}

} // namespace orvane
