#pragma once

#include <QString>
#include <QUrl>

namespace orvane {

// Opens addresses and folders with the desktop's own handlers, and nothing else: only https: addresses with
// a host, and only existing local folders. Anything refused is logged and reported as false. Pages take it
// by reference so that tests can pass a recording fake.
//
//     if (!m_opener.openUrl(QUrl(update.url)))
//         SnackBar::error(this, t(text::kCannotOpen), update.url);
//     m_opener.openFolder(exportFolder);
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool openFolder(const QString& path) = 0;

    static bool isAllowedUrl(const QUrl& url);       // https: with a host
    static bool isAllowedFolder(const QString& path); // an absolute path of an existing folder
};

// The real one: QDesktopServices, never a shell.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override;
    bool openFolder(const QString& path) override;

    static DesktopUrlOpener& instance(); // stateless; for pages built without one
};

} // namespace orvane
