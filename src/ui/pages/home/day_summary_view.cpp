#include "ui/pages/home/day_summary_view.h"

#include "ui/kit/divider.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/ring_painter.h"
#include "ui/pages/home/home_icons.h"
#include "ui/pages/home/home_layout.h"
#include "ui/pages/home/home_texts.h"
#include "ui/style/app_style.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvane::home {

// The completion ring of the day: the share of completed todos, the percentage in its middle.
class CompletionRing final : public QWidget {
public:
    explicit CompletionRing(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(56, 56);
        setObjectName(u"completionRing"_s);
        setPercent(0);
    }

    void setPercent(int percent)
    {
        m_percent = percent;
        setAccessibleName(QString::number(percent) + u"%"_s);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const RingPainter ring{.stroke = 4, .inset = 0, .track = withOpacity(themeColor(ColorRole::Neutral500), 0.15), .color = themeColor(ColorRole::Accent)};
        const qreal side = std::min(width(), height());
        const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
        ring.paint(painter, box, m_percent / 100.0);
        QFont font = textStyleFont(painter.font(), TextStyle::Label);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(box, Qt::AlignCenter, QString::number(m_percent) + u"%"_s);
    }

private:
    int m_percent = 0;
};

namespace {

// A figure in the primary text colour of the theme in use.
QLabel* figure(TextStyle style, QWidget* parent)
{
    auto* label = plainLabel(QString(), parent, {.style = style});
    followTheme(*label, [label] {
        const bool dark = AppStyle::isDark(*label);
        setTextColor(*label, withOpacity(themeColor(ColorRole::Ink, dark), dark ? 1.0 : 0.87));
    });
    return label;
}

} // namespace

DaySummaryView::DaySummaryView(QWidget* parent)
    : QWidget(parent)
    , m_ring(new CompletionRing(this))
    , m_focusCaption(plainLabel(QString(), this, {.style = TextStyle::CaptionStrong, .role = ColorRole::Neutral500}))
    , m_hours(figure(TextStyle::Display, this))
    , m_hoursUnit(plainLabel(QString(), this, {.style = TextStyle::Label, .role = ColorRole::Neutral500}))
    , m_minutes(figure(TextStyle::Display, this))
    , m_minutesUnit(plainLabel(QString(), this, {.style = TextStyle::Label, .role = ColorRole::Neutral500}))
    , m_tasks(plainLabel(QString(), this, {.style = TextStyle::Caption, .role = ColorRole::Neutral500}))
    , m_efficiencyCaption(plainLabel(QString(), this, {.style = TextStyle::CaptionStrong, .role = ColorRole::Neutral500}))
    , m_efficiency(figure(TextStyle::Heading, this))
{
    setObjectName(u"homeSummary"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_ring);

    auto* focus = new QVBoxLayout;
    focus->setSpacing(2);
    focus->addWidget(m_focusCaption);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(0);
    m_hours->setObjectName(u"focusHours"_s);
    figures->addWidget(m_hours);
    figures->addWidget(m_hoursUnit, 0, Qt::AlignBottom);
    m_minutes->setObjectName(u"focusMinutes"_s);
    figures->addWidget(m_minutes);
    figures->addWidget(m_minutesUnit, 0, Qt::AlignBottom);
    figures->addStretch(1);
    focus->addLayout(figures);
    m_tasks->setObjectName(u"tasksDone"_s);
    focus->addWidget(m_tasks);
    row->addLayout(focus, 1);

    QWidget* rule = themeDivider(Qt::Vertical, this);
    rule->setFixedHeight(40);
    row->addWidget(rule);

    auto* efficiency = new QVBoxLayout;
    efficiency->setSpacing(2);
    efficiency->addWidget(m_efficiencyCaption);
    auto* value = new QHBoxLayout;
    auto* bolt = new QLabel(this);
    followTheme(*bolt, [bolt] { bolt->setPixmap(homePixmap(HomeIcon::Bolt, themeColor(ColorRole::Accent), 16)); });
    value->addWidget(bolt);
    value->addWidget(m_efficiency);
    value->addStretch(1);
    efficiency->addLayout(value);
    row->addLayout(efficiency);
    relabel();
}

void DaySummaryView::setSummary(const DailySummary& summary)
{
    m_summary = summary;
    m_ring->setPercent(completionPercent(summary));
    m_hours->setText(QString::number(summary.focusSeconds / 3600));
    m_minutes->setText(QString::number(summary.focusSeconds % 3600 / 60));
    m_efficiency->setText(QString::number(summary.efficiency) + u"%"_s);
    relabel();
}

void DaySummaryView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        relabel();
}

void DaySummaryView::relabel()
{
    m_focusCaption->setText(t(text::kTodaysFocus));
    m_hoursUnit->setText(t(text::kHoursUnit) + u" "_s);
    m_minutesUnit->setText(t(text::kHomeMinutesUnit));
    m_tasks->setText(QString::number(m_summary.completedTasks) + u"/"_s + QString::number(m_summary.totalTasks)
                     + t(text::kTasksDone));
    m_efficiencyCaption->setText(t(text::kEfficiency));
}

} // namespace orvane::home
