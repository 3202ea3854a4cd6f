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
    QCoro::Task<bool> openUrl(QUrl url) override
    {
        urls.append(url);
        co_return isAllowedUrl(url) && desktopOpens;
    }
    QCoro::Task<bool> openFolder(QString path) override
    {
        folders.append(path);
        co_return isAllowedFolder(path) && desktopOpens;
    }

    QList<QUrl> urls;
    QStringList folders;
    bool desktopOpens = true;
};

} // namespace orvane::test
