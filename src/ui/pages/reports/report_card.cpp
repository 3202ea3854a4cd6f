#include "ui/pages/reports/report_card.h"

#include "ui/kit/busy_spinner.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/row_control_name.h"
#include "ui/kit/working_control.h"
#include "ui/pages/reports/report_highlights.h"
#include "ui/pages/reports/report_icons.h"
#include "ui/pages/reports/report_style.h"
#include "ui/pages/reports/reports_texts.h"
#include "ui/style/app_style.h"
#include "ui/style/theme_colors.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr int kBadgeSize = 40;

ReportIcon typeIcon(const QString& type)
{
    if (type == u"weekly"_s)
        return ReportIcon::DateRange;
    if (type == u"monthly"_s)
        return ReportIcon::CalendarMonth;
    return ReportIcon::Today;
}

} // namespace

ReportCard::ReportCard(const AiReport& report, const QString& reportType, SafeMarkdownView::UrlOpener linkOpener,
                       QWidget* parent)
    : QFrame(parent), m_report(report), m_type(reportType), m_linkOpener(std::move(linkOpener))
{
    setObjectName(u"reportCard"_s);
    setAttribute(Qt::WA_StyledBackground);

    m_header = new QWidget(this);
    m_header->setObjectName(u"reportCardHeader"_s);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->installEventFilter(this);

    m_badge = new QLabel(m_header);
    m_badge->setObjectName(u"reportBadge"_s);
    m_badge->setFixedSize(kBadgeSize, kBadgeSize);
    m_badge->setAlignment(Qt::AlignCenter);

    auto* title = new ElidedLabel(report.title, m_header);
    title->setObjectName(u"reportTitle"_s);
    setTextStyle(*title, TextStyle::Strong);
    title->setWholeTextTooltip(true);
    m_subtitle = new ElidedLabel(subtitle(report), m_header);
    m_subtitle->setObjectName(u"reportSubtitle"_s);
    setTextStyle(*m_subtitle, TextStyle::Caption);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(m_subtitle);

    m_share = new IconButton(IconName::Share, 20, t(text::kShare), m_header);
    m_share->setObjectName(u"shareReport"_s);
    connect(m_share, &QToolButton::clicked, this, &ReportCard::shareRequested);
    m_regenerate = new IconButton(IconName::Refresh, 20, t(text::kRegenerate), m_header);
    m_regenerate->setObjectName(u"regenerateReport"_s);
    connect(m_regenerate, &QToolButton::clicked, this, &ReportCard::regenerateRequested);
    m_spinner = new BusySpinner(18, m_regenerate);
    m_spinner->setStrokeWidth(2);
    m_spinner->move((m_regenerate->width() - 18) / 2, (m_regenerate->height() - 18) / 2);
    m_spinner->hide();
    m_expand = new IconButton(IconName::ExpandMore, 20, t(text::kExpand), m_header);
    m_expand->setObjectName(u"expandReport"_s);
    connect(m_expand, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });

    for (IconButton* button : {m_share, m_regenerate, m_expand})
        button->setRowItem(readerName());

    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    row->addWidget(m_badge);
    row->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(m_share);
    buttons->addWidget(m_regenerate);
    buttons->addWidget(m_expand);
    row->addLayout(buttons);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    restyle();
}

QString ReportCard::subtitle(const AiReport& report)
{
    QStringList parts{report.date};
    if (const auto hours = reportHighlight(report, u"total_hours"_s))
        parts.append(*hours + u"h"_s);
    for (const QString& key : {u"top_category"_s, u"block_count"_s}) {
        if (const auto value = reportHighlight(report, key))
            parts.append(*value);
    }
    return parts.join(u"  ·  "_s);
}

QString ReportCard::subtitleText() const
{
    return m_subtitle->text();
}

void ReportCard::setRegenerating(bool regenerating)
{
    m_regenerating = regenerating;
    setWorking(*m_regenerate, regenerating);
    m_regenerate->setToolTipText(t(regenerating ? text::kGenerating : text::kRegenerate));
    m_regenerate->setIconColor(regenerating ? QColor(Qt::transparent) : QColor());
    m_spinner->setVisible(regenerating);
}

void ReportCard::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    if (expanded && !m_body)
        buildBody();
    if (m_body)
        m_body->setVisible(expanded);
    m_expand->setIconName(expanded ? IconName::ExpandLess : IconName::ExpandMore);
    m_expand->setToolTipText(t(expanded ? text::kCollapse : text::kExpand));
    emit expandedChanged(expanded);
}

void ReportCard::buildBody()
{
    m_body = new QWidget(this);
    m_body->setObjectName(u"reportCardBody"_s);
    m_content = new SafeMarkdownView(m_linkOpener, m_body);
    m_content->setObjectName(u"reportContent"_s);
    m_content->setAccessibleName(readerName());
    MarkdownLook look;
    look.bodyPixels = 14;
    look.lineHeight = 1.6;
    look.h1 = {20, QFont::Bold};
    look.h2 = {18, QFont::Bold};
    look.h3 = {16, QFont::DemiBold};
    look.margins = {16, 0, 16, 0};
    m_content->setLook(look);
    m_content->setSelectable(true);
    m_content->setFitContent(true);
    m_content->setMarkdownText(m_report.content);

    auto* image = new QPushButton(m_body);
    image->setObjectName(u"exportReportImage"_s);
    applyOutlinedStyle(*image);
    connect(image, &QPushButton::clicked, this, &ReportCard::exportRequested);
    m_export = image;
    m_shareImage = new QPushButton(m_body);
    m_shareImage->setObjectName(u"shareReportImage"_s);
    m_shareImage->setProperty("buttonStyle", u"filled"_s);
    connect(m_shareImage, &QPushButton::clicked, this, &ReportCard::shareRequested);
    relabelBody();

    m_export->setMinimumHeight(36); // tall enough for the rounded ends
    m_shareImage->setMinimumHeight(36);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 16);
    buttons->setSpacing(12);
    buttons->addStretch(1);
    buttons->addWidget(m_export);
    buttons->addWidget(m_shareImage);

    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_content);
    column->addLayout(buttons);
    layout()->addWidget(m_body);
    restyle();
}

bool ReportCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton && m_header->rect().contains(release->position().toPoint())) {
            setExpanded(!m_expanded);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void ReportCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // Setting the style sheet changes the palette too: only a change from outside (a theme switch) restyles.
    if (event->type() == QEvent::PaletteChange && !m_restyling)
        restyle();
    else if (event->type() == QEvent::LanguageChange)
        relabel();
}

void ReportCard::relabel()
{
    m_share->setToolTipText(t(text::kShare));
    m_regenerate->setToolTipText(t(m_regenerating ? text::kGenerating : text::kRegenerate));
    m_expand->setToolTipText(t(m_expanded ? text::kCollapse : text::kExpand));
    if (m_body)
        relabelBody();
}

QString ReportCard::readerName() const
{
    return m_report.title + u' ' + m_report.date; // reports of one kind may share their title
}

void ReportCard::relabelBody()
{
    // Every card has these buttons: a screen reader hears which report each acts on.
    for (auto [button, label] : {std::pair{m_export, text::kExportImage}, {m_shareImage, text::kShare}}) {
        button->setText(t(label));
        button->setAccessibleName(nameForRow(t(label), readerName()));
    }
}

void ReportCard::restyle()
{
    const QScopedValueRollback restyling(m_restyling, true);
    const ThemeColors& colors = ThemeColors::of(AppStyle::isDark(*this));
    // The badge's fill is the application style sheet's; its icon is drawn here.
    m_badge->setPixmap(renderReportIcon(typeIcon(m_type), themeColor(ColorRole::OnAccentContainer, colors.isDark), 22,
                                        devicePixelRatioF()));
    m_subtitle->setColor(colors.onSurfaceVariant);

    if (m_shareImage) {
        QPixmap share = renderIcon(IconName::Share, colors.onPrimary, 18, devicePixelRatioF());
        m_shareImage->setIcon(QIcon(share));
        m_export->setIcon(QIcon(renderReportIcon(ReportIcon::Image, colors.primary, 18, devicePixelRatioF())));
    }
}

} // namespace orvane
