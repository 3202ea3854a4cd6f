#pragma once

#include <QTextBrowser>

#include <functional>

namespace orvane {

// Shows Markdown that comes from outside: raw HTML stays text, no resource (image, style sheet) is ever
// loaded, the text cannot be selected, and a link opens only when clicked and only when it is https.
class SafeMarkdownView final : public QTextBrowser {
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl&)>;

    explicit SafeMarkdownView(UrlOpener opener = {}, QWidget* parent = nullptr);

    void setMarkdownText(const QString& markdown);

private:
    void styleBlocks();
    void openLink(const QUrl& url);

    UrlOpener m_opener;
};

} // namespace orvane
