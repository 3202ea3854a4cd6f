#include "ui/pages/reports/report_share_card.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/icon_label.h"
#include "ui/kit/pill.h"
#include "ui/pages/legal/safe_markdown_view.h"
#include "ui/pages/reports/report_highlights.h"
#include "ui/pages/reports/report_icons.h"
#include "ui/pages/reports/reports_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// Icons are drawn for the image's three pixels per point, so the capture stays sharp.
constexpr qreal kCaptureScale = 3.0;

constexpr qreal kShareCardRadius = 16;
const QColor kCardFill = QColor::fromRgb(0xFAFAFA);
const QColor kFooterFill = QColor::fromRgb(0xF3F4F6);
const QColor kMuted = QColor::fromRgb(0x9CA3AF);

// A rectangle whose top (or bottom) corners are rounded.
QPainterPath roundedAt(const QRectF& rect, bool top)
{
    QPainterPath rounded;
    rounded.addRoundedRect(rect, kShareCardRadius, kShareCardRadius);
    QPainterPath square;
    square.addRect(top ? rect.adjusted(0, rect.height() / 2, 0, 0) : rect.adjusted(0, 0, 0, -rect.height() / 2));
    return rounded.united(square);
}

// A block of the card that paints its own background: the header's gradient or the footer's grey.
class CardBlock final : public QWidget {
public:
    enum class Kind { Header, Footer };
    CardBlock(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        if (m_kind == Kind::Header) {
            QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
            gradient.setColorAt(0, QColor::fromRgb(0x6366F1));
            gradient.setColorAt(1, QColor::fromRgb(0x8B5CF6));
            painter.setBrush(gradient);
        } else {
            painter.setBrush(kFooterFill);
        }
        painter.drawPath(roundedAt(QRectF(rect()), m_kind == Kind::Header));
    }

private:
    Kind m_kind;
};

QLabel* cardLabel(const QString& text, int pixels, QFont::Weight weight, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    label->setFont(font);
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(color.name(QColor::HexArgb)));
    return label;
}

QWidget* buildHeader(const AiReport& report, const QString& typeLabel, QWidget* parent)
{
    auto* header = new CardBlock(CardBlock::Kind::Header, parent);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(iconLabel(renderReportIcon(ReportIcon::Clock, Qt::white, 20, kCaptureScale), header));
    row->addSpacing(8);
    row->addWidget(cardLabel(t(text::kShareCardHeader), 14, QFont::Medium, Qt::white, header));
    row->addStretch(1);
    auto* badge = new Pill(typeLabel, Qt::white, header);
    badge->setTextColor(Qt::white); // the picture keeps its own colours in either theme
    QFont badgeFont = badge->font();
    badgeFont.setPixelSize(11);
    badgeFont.setWeight(QFont::Medium);
    badge->setFont(badgeFont);
    row->addWidget(badge);
    column->addLayout(row);
    column->addSpacing(8);
    auto* title = cardLabel(report.title, 18, QFont::Bold, Qt::white, header);
    title->setObjectName(u"shareCardTitle"_s);
    title->setWordWrap(true);
    title->setMinimumHeight(title->fontMetrics().height()); // an empty title keeps its line
    column->addWidget(title);
    column->addSpacing(4);
    QColor faded(Qt::white);
    faded.setAlphaF(0.8);
    column->addWidget(cardLabel(report.date, 12, QFont::Normal, faded, header));
    return header;
}

struct MetricChip {
    const char16_t* key;
    QRgb color;
    bool hours;
};

constexpr MetricChip kShareCardMetrics[] = {
    {u"total_hours", 0xFF6366F1, true},
    {u"top_category", 0xFF10B981, false},
    {u"top_app", 0xFFF59E0B, false},
};

QWidget* buildMetrics(const AiReport& report, QWidget* parent)
{
    QList<Pill*> chips;
    for (const MetricChip& metric : kShareCardMetrics) {
        const std::optional<QString> value = reportHighlight(report, QString::fromUtf16(metric.key));
        if (!value)
            continue;
        auto* chip = new Pill(metric.hours ? *value + u"h"_s : *value, QColor::fromRgba(metric.color));
        chip->setTextColor(QColor::fromRgba(metric.color));
        chip->setObjectName(u"metricChip"_s);
        QFont font = chip->font();
        font.setPixelSize(12);
        font.setWeight(QFont::DemiBold);
        chip->setFont(font);
        chips.append(chip);
    }
    if (chips.isEmpty())
        return nullptr;
    auto* block = new QWidget(parent);
    block->setObjectName(u"keyMetrics"_s);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(20, 20, 20, 0);
    column->setSpacing(8);
    column->addWidget(cardLabel(t(text::kKeyMetrics), 12, QFont::DemiBold, QColor::fromRgb(0x6B7280), block));
    auto* row = new FlowLayout(8, 8);
    for (Pill* chip : chips)
        row->addWidget(chip);
    column->addLayout(row);
    return block;
}

QWidget* buildFooter(QWidget* parent)
{
    auto* footer = new CardBlock(CardBlock::Kind::Footer, parent);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(0);
    row->addWidget(iconLabel(renderReportIcon(ReportIcon::Clock, kMuted, 14, kCaptureScale), footer));
    row->addSpacing(6);
    row->addWidget(cardLabel(t(text::kGeneratedBy), 11, QFont::Normal, kMuted, footer));
    row->addStretch(1);
    return footer;
}

} // namespace

ReportShareCard::ReportShareCard(const AiReport& report, const QString& typeLabel, QWidget* parent)
    : QWidget(parent), m_content(new SafeMarkdownView({[](const QUrl&) {}}, this))
{
    setObjectName(u"reportShareCard"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kWidth);

    MarkdownLook look;
    look.bodyPixels = 13;
    look.lineHeight = 1.6;
    look.h1 = {17, QFont::Bold};
    look.h2 = {15, QFont::Bold};
    look.h3 = {14, QFont::DemiBold};
    look.bodyColor = QColor::fromRgb(0x374151);
    look.headingColor = QColor::fromRgb(0x111827);
    look.margins = {20, 20, 20, 20};
    QPalette light = m_content->palette();
    light.setColor(QPalette::Base, kCardFill);
    light.setColor(QPalette::Text, look.bodyColor);
    m_content->setPalette(light);
    m_content->setLook(look);
    m_content->setFitContent(true);
    m_content->setObjectName(u"shareCardContent"_s);
    m_content->setMarkdownText(shownContent(report.content));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(report, typeLabel, this));
    m_metrics = buildMetrics(report, this);
    if (m_metrics)
        column->addWidget(m_metrics);
    column->addWidget(m_content);
    column->addWidget(buildFooter(this));
}

QString ReportShareCard::shownContent(const QString& content)
{
    if (content.size() <= kContentLimit)
        return content;
    qsizetype cut = kContentLimit;
    if (content.at(cut - 1).isHighSurrogate() && content.at(cut).isLowSurrogate())
        --cut;
    return content.left(cut) + u"..."_s;
}

void ReportShareCard::layOut()
{
    m_content->fitToWidth(kWidth);
    layout()->activate();
    resize(kWidth, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kWidth) : sizeHint().height());
    layout()->activate();
}

void ReportShareCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kCardFill);
    painter.drawRoundedRect(QRectF(rect()), kShareCardRadius, kShareCardRadius);
}

} // namespace orvane
