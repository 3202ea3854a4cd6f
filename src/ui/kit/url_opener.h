#pragma once

#include "ui/kit/kit_texts.h"

#include <QString>
#include <QUrl>

class QWidget;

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

// Opens an address or a folder that the user asked for; where the desktop cannot (no browser, say), a message on the
// context's window says so (`failure`) and shows the address or folder, with a button that copies it. An address
// the opener refuses (not https) only goes to the log. True when it opened.
//
//     if (openUrlOrSay(*this, m_opener, url, text::kCannotOpenPage))
//         close();
bool openUrlOrSay(QWidget& context, UrlOpener& opener, const QUrl& url, const Bi& failure = text::kCannotOpenPage);
bool openFolderOrSay(QWidget& context, UrlOpener& opener, const QString& folder);

// The real one: QDesktopServices, never a shell.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override;
    bool openFolder(const QString& path) override;

    static DesktopUrlOpener& instance(); // stateless; for pages built without one
};

} // namespace orvane
