#include "ui/kit/url_opener.h"

#include "core/app_log_service.h"
#include "ui/kit/snack_bar.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

void sayNotOpened(QWidget& context, const Bi& failure, const QString& where)
{
    const QString text = t(failure) + (isZh() ? u"："_s : u": "_s) + where;
    SnackBar::show(&context, {text, SnackMessage::Kind::Error, 10000, false, t(text::kCopy),
                              [where] { QGuiApplication::clipboard()->setText(where); }});
}

} // namespace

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
    if (QDesktopServices::openUrl(url))
        return true;
    AppLogService::logSystem(u"The desktop did not open an address"_s);
    return false;
}

bool DesktopUrlOpener::openFolder(const QString& path)
{
    if (!isAllowedFolder(path)) {
        AppLogService::logSystem(u"Refused to open a path that is not an existing local folder"_s);
        return false;
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::cleanPath(path))))
        return true;
    AppLogService::logSystem(u"The desktop did not open a folder"_s);
    return false;
}

bool openUrlOrSay(QWidget& context, UrlOpener& opener, const QUrl& url, const Bi& failure)
{
    if (opener.openUrl(url))
        return true;
    if (UrlOpener::isAllowedUrl(url))
        sayNotOpened(context, failure, url.toString());
    return false;
}

bool openFolderOrSay(QWidget& context, UrlOpener& opener, const QString& folder)
{
    if (opener.openFolder(folder))
        return true;
    sayNotOpened(context, text::kCannotOpenFolder, folder);
    return false;
}

DesktopUrlOpener& DesktopUrlOpener::instance()
{
    static DesktopUrlOpener opener;
    return opener;
}

} // namespace orvane
