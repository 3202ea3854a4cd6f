#include "ui/kit/url_opener.h"

#include "core/app_log_service.h"
#include "core/wake_up.h"
#include "ui/kit/snack_bar.h"

#ifdef Q_OS_WIN
#include "platform/win32/win32_url_launcher.h"
#else
#include "platform/x11/xdg_open_launcher.h"
#endif

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// Stays until the user copies what could not be opened: reading it, and reaching its button from the keyboard,
// takes its time.
void sayNotOpened(QWidget& context, const Bi& failure, const QString& where)
{
    const QString text = t(failure) + (isZh() ? u"："_s : u": "_s) + where;
    SnackBar::show(&context, {text, SnackMessage::Kind::Error, 0, true, t(text::kCopy),
                              [where] { QGuiApplication::clipboard()->setText(where); }});
}

std::unique_ptr<UrlLauncher> platformLauncher()
{
#ifdef Q_OS_WIN
    return std::make_unique<Win32UrlLauncher>();
#else
    return std::make_unique<XdgOpenLauncher>();
#endif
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

DesktopUrlOpener::DesktopUrlOpener() : DesktopUrlOpener(platformLauncher()) {}

DesktopUrlOpener::DesktopUrlOpener(std::unique_ptr<UrlLauncher> launcher) : m_launcher(std::move(launcher)) {}

DesktopUrlOpener::~DesktopUrlOpener() = default;

QCoro::Task<bool> DesktopUrlOpener::openUrl(QUrl url)
{
    if (!isAllowedUrl(url)) {
        AppLogService::logSystem(u"Refused to open an address that is not https"_s);
        co_return false;
    }
    const bool opened = co_await launch(url.toString(QUrl::FullyEncoded));
    if (!opened)
        AppLogService::logSystem(u"The desktop did not open an address"_s);
    co_return opened;
}

QCoro::Task<bool> DesktopUrlOpener::openFolder(QString path)
{
    if (!isAllowedFolder(path)) {
        AppLogService::logSystem(u"Refused to open a path that is not an existing local folder"_s);
        co_return false;
    }
    const bool opened = co_await launch(QUrl::fromLocalFile(QDir::cleanPath(path)).toString(QUrl::FullyEncoded));
    if (!opened)
        AppLogService::logSystem(u"The desktop did not open a folder"_s);
    co_return opened;
}

QCoro::Task<bool> DesktopUrlOpener::launch(QString address)
{
    // The answer may come at once or from the event loop; either way the wait resumes from the event loop.
    auto wake = std::make_unique<WakeUp>();
    auto opened = std::make_shared<bool>(false);
    const std::function<void(bool)> done = [opened, target = QPointer<WakeUp>(wake.get())](bool result) {
        *opened = result;
        if (target)
            target->fireLater();
    };
    m_launcher->launch(address, done);
    co_await qCoro(wake.get(), &WakeUp::fired);
    co_return *opened;
}

QCoro::Task<bool> openUrlOrSay(QWidget* context, UrlOpener& opener, QUrl url, Bi failure)
{
    QPointer<QWidget> guard(context);
    const bool opened = co_await opener.openUrl(url);
    if (!opened && guard && UrlOpener::isAllowedUrl(url))
        sayNotOpened(*guard, failure, url.toString());
    co_return opened;
}

QCoro::Task<bool> openFolderOrSay(QWidget* context, UrlOpener& opener, QString folder)
{
    QPointer<QWidget> guard(context);
    const bool opened = co_await opener.openFolder(folder);
    if (!opened && guard)
        sayNotOpened(*guard, text::kCannotOpenFolder, folder);
    co_return opened;
}

DesktopUrlOpener& DesktopUrlOpener::instance()
{
    static DesktopUrlOpener opener;
    return opener;
}

} // namespace orvane
