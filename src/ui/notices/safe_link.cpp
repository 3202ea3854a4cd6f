#include "ui/notices/safe_link.h"

#include <QDesktopServices>

namespace orvane {

using namespace Qt::StringLiterals;

bool openHttpsLink(const QString& address, const UrlOpener& opener)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https"_s || url.host().isEmpty())
        return false;
    if (opener)
        opener(url);
    else
        QDesktopServices::openUrl(url);
    return true;
}

} // namespace orvane
