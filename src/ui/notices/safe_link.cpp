#include "ui/notices/safe_link.h"

#include "ui/kit/url_opener.h"

#include <QUrl>

namespace orvane {

bool openHttpsLink(QWidget& context, const QString& address, UrlOpener& opener, const Bi& failure)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!UrlOpener::isAllowedUrl(url))
        return false;
    return openUrlOrSay(context, opener, url, failure);
}

} // namespace orvane
