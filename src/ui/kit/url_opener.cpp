#include "ui/kit/url_opener.h"

#include "core/app_log_service.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace orvane {

bool UrlOpener::isAllowedUrl(const QUrl& url)
{
    return url.isValid() && url.scheme() == u"https"_s && !url.host().isEmpty();
}

bool UrlOpener::isAllowedFolder(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

bool DesktopUrlOpener::openUrl(const QUrl& url)
{
    if (!isAllowedUrl(url)) {
        AppLogService::logSystem(u"Refused to open an address that is not https"_s);
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool DesktopUrlOpener::openFolder(const QString& path)
{
    if (!isAllowedFolder(path)) {
        AppLogService::logSystem(u"Refused to open a path that is not an existing local folder"_s);
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::cleanPath(path)));
}

DesktopUrlOpener& DesktopUrlOpener::instance()
{
    static DesktopUrlOpener opener;
    return opener;
}

} // namespace orvane
