#include "ui/pages/legal/safe_markdown_view.h"

#include "ui/kit/url_opener.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace orvane {
namespace {

// Left to itself a document reads local files that an image or link names; this one loads nothing at all.
class ResourceFreeDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

SafeMarkdownView::SafeMarkdownView(UrlOpener opener, QWidget* parent)
    : QTextBrowser(parent), m_opener(opener ? std::move(opener) : [](const QUrl& url) {
          DesktopUrlOpener::instance().openUrl(url);
      })
{
    setDocument(new ResourceFreeDocument(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(24, 24, 24, 24);
    document()->setDocumentMargin(0);
    connect(this, &QTextBrowser::anchorClicked, this, &SafeMarkdownView::openLink);
}

void SafeMarkdownView::setMarkdownText(const QString& markdown)
{
    document()->setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    styleBlocks();
}

void SafeMarkdownView::styleBlocks()
{
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        QTextBlockFormat shape = block.blockFormat();
        QTextCharFormat text;
        int pixels = 14;
        if (level == 1) {
            pixels = 22;
            text.setFontWeight(QFont::Bold);
        } else if (level == 2) {
            pixels = 18;
            text.setFontWeight(QFont::DemiBold);
        } else if (level == 0) {
            shape.setLineHeight(180, QTextBlockFormat::ProportionalHeight);
        }
        // The importer gives sizes in points, which win over pixel sizes: convert at the screen's resolution.
        QFont size;
        size.setPointSizeF(pixels * 72.0 / logicalDpiY());
        text.setFont(size, QTextCharFormat::FontPropertiesSpecifiedOnly);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(shape);
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(text);
    }
    cursor.endEditBlock();
}

void SafeMarkdownView::openLink(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && url.isValid())
        m_opener(url);
}

} // namespace orvane
