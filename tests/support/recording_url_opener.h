#pragma once

#include "ui/kit/url_opener.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace orvane::test {

// Remembers what it was asked to open, opening nothing; it answers as the desktop one would, or, with
// `desktopOpens` false, as a desktop without a browser or file manager.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override
    {
        urls.append(url);
        return isAllowedUrl(url) && desktopOpens;
    }
    bool openFolder(const QString& path) override
    {
        folders.append(path);
        return isAllowedFolder(path) && desktopOpens;
    }

    QList<QUrl> urls;
    QStringList folders;
    bool desktopOpens = true;
};

} // namespace orvane::test
