#include "ui/notices/safe_link.h"

#include "ui/kit/url_opener.h"

#include <QUrl>

namespace orvane {

bool openHttpsLink(const QString& address, UrlOpener& opener)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!UrlOpener::isAllowedUrl(url))
        return false;
    return opener.openUrl(url);
}

} // namespace orvane
