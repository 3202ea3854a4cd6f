#pragma once

#include "ui/kit/kit_texts.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>

class QWidget;

namespace orvane {

// Opens addresses and folders with the desktop's own handlers, and nothing else: only https: addresses with
// a host, and only existing local folders. Anything refused is logged and reported as false, and so is what the
// desktop's handler could not open, which may be known only a moment later. Pages take it by reference so that
// tests can pass a recording fake.
//
//     const bool opened = co_await m_opener.openUrl(QUrl(update.url));
//     co_await m_opener.openFolder(exportFolder);
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual QCoro::Task<bool> openUrl(QUrl url) = 0;
    virtual QCoro::Task<bool> openFolder(QString path) = 0;

    static bool isAllowedUrl(const QUrl& url);       // https: with a host
    static bool isAllowedFolder(const QString& path); // an absolute path of an existing folder
};

// Opens an address or a folder that the user asked for; where the desktop cannot (no browser, say), a message on the
// context's window says so (`failure`) and shows the address or folder, with a button that copies it; it stays
// until the user copies it. An address the opener refuses (not https) only
// goes to the log. True when it opened; nothing is said once the context has gone.
//
//     if (co_await openUrlOrSay(this, m_opener, url, text::kCannotOpenPage) && self)
//         close();
QCoro::Task<bool> openUrlOrSay(QWidget* context, UrlOpener& opener, QUrl url, Bi failure = text::kCannotOpenPage);
QCoro::Task<bool> openFolderOrSay(QWidget* context, UrlOpener& opener, QString folder);

class UrlLauncher;

// The real one: the platform's launcher (xdg-open, the Windows shell), never a shell command line.
class DesktopUrlOpener final : public UrlOpener {
public:
    DesktopUrlOpener(); // the platform's own launcher
    explicit DesktopUrlOpener(std::unique_ptr<UrlLauncher> launcher);
    ~DesktopUrlOpener() override;

    QCoro::Task<bool> openUrl(QUrl url) override;
    QCoro::Task<bool> openFolder(QString path) override;

    static DesktopUrlOpener& instance(); // for pages built without one

private:
    QCoro::Task<bool> launch(QString address);

    std::unique_ptr<UrlLauncher> m_launcher;
};

} // namespace orvane
