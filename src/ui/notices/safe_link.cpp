#include "ui/notices/safe_link.h"

#include "ui/kit/url_opener.h"

#include <QUrl>

namespace orvane {

QCoro::Task<bool> openHttpsLink(QWidget* context, QString address, UrlOpener& opener, Bi failure)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!UrlOpener::isAllowedUrl(url))
        co_return false;
    co_return co_await openUrlOrSay(context, opener, url, failure);
}

} // namespace orvane
