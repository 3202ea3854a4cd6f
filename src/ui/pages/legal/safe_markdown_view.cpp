#include "ui/pages/legal/safe_markdown_view.h"

#include "core/spawn.h"
#include "ui/kit/url_opener.h"

#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>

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
    : QTextBrowser(parent), m_opener(opener ? std::move(opener) : [this](const QUrl& url) {
          spawn(openUrlOrSay(this, DesktopUrlOpener::instance(), url), QStringLiteral("markdown.link"));
      })
{
    setDocument(new ResourceFreeDocument(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(m_look.margins);
    document()->setDocumentMargin(0);
    connect(this, &QTextBrowser::anchorClicked, this, &SafeMarkdownView::openLink);
}

void SafeMarkdownView::setMarkdownText(const QString& markdown)
{
    document()->setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    styleBlocks();
    fitHeight();
}

void SafeMarkdownView::setLook(const MarkdownLook& look)
{
    m_look = look;
    setViewportMargins(look.margins);
    fitHeight();
}

void SafeMarkdownView::setSelectable(bool selectable)
{
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                       : Qt::LinksAccessibleByMouse);
}

void SafeMarkdownView::setFitContent(bool fit)
{
    m_fitContent = fit;
    setHorizontalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, fit ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    fitHeight();
}

void SafeMarkdownView::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        fitHeight();
}

void SafeMarkdownView::fitHeight()
{
    fitToWidth(width());
}

void SafeMarkdownView::fitToWidth(int width)
{
    if (!m_fitContent)
        return;
    // The height follows the width; changing only the height cannot start another round.
    const int textWidth = width - m_look.margins.left() - m_look.margins.right() - 2 * frameWidth();
    document()->setTextWidth(std::max(textWidth, 1));
    const int height = qCeil(document()->size().height()) + m_look.margins.top() + m_look.margins.bottom() +
                       2 * frameWidth();
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void SafeMarkdownView::styleBlocks()
{
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        QTextBlockFormat shape = block.blockFormat();
        QTextCharFormat text;
        int pixels = m_look.bodyPixels;
        QColor color = m_look.bodyColor;
        if (level >= 1 && level <= 3) {
            const MarkdownLook::Heading& heading = level == 1 ? m_look.h1 : level == 2 ? m_look.h2 : m_look.h3;
            pixels = heading.pixels;
            if (heading.weight != QFont::Normal)
                text.setFontWeight(heading.weight);
            color = m_look.headingColor;
        } else if (level == 0) {
            shape.setLineHeight(m_look.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
        }
        if (color.isValid())
            text.setForeground(color);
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
