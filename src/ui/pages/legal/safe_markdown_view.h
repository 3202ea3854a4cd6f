#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QTextBrowser>

#include <functional>

namespace orvane {

// Text sizes (pixels), weights, colours and margins of rendered Markdown. Invalid colours follow the palette; a
// Normal heading weight keeps the weight the Markdown gives.
struct MarkdownLook {
    struct Heading {
        int pixels;
        QFont::Weight weight;
    };
    int bodyPixels = 14;
    qreal lineHeight = 1.8; // of body paragraphs, as a multiple of the line
    Heading h1{22, QFont::Bold};
    Heading h2{18, QFont::DemiBold};
    Heading h3{14, QFont::Normal};
    QColor bodyColor{};
    QColor headingColor{};
    QMargins margins{24, 24, 24, 24};
};

// Shows Markdown that comes from outside: raw HTML stays text, no resource (image, style sheet) is ever
// loaded, and a link opens only when clicked and only when it is https. The text cannot be selected unless
// asked for; with fitContent the view is as tall as its text for its width and never scrolls (for a view
// inside a scrolling list or an image).
class SafeMarkdownView final : public QTextBrowser {
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl&)>;

    explicit SafeMarkdownView(UrlOpener opener = {}, QWidget* parent = nullptr);

    void setMarkdownText(const QString& markdown);
    void setLook(const MarkdownLook& look); // before setMarkdownText
    void setSelectable(bool selectable);
    void setFitContent(bool fit);
    void fitToWidth(int width); // with fitContent: the height the text needs at that width (before a resize)

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void styleBlocks();
    void openLink(const QUrl& url);
    void fitHeight();

    UrlOpener m_opener;
    MarkdownLook m_look;
    bool m_fitContent = false;
};

} // namespace orvane
