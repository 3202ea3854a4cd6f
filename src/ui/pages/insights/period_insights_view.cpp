#include "ui/pages/insights/period_insights_view.h"

#include "ui/components/interactive_sunburst.h"
#include "ui/kit/divider.h"
#include "ui/kit/elided_label.h"
#include "ui/pages/insights/insights_state.h"
#include "ui/pages/insights/insights_texts.h"
#include "ui/style/layout_scale.h"
#include "ui/style/theme_roles.h"
#include "ui/kit/clear_layout.h"
#include "ui/kit/color_dot.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {
namespace {

using namespace insightstext;
using insightsui::BentoCard;
using insightsui::DeviceKind;
using insightsui::ListRow;

QColor greyOf(const QWidget& w)
{
    return AppStyle::colors(w).onSurfaceVariant;
}

// A device cell of the grid or a pill of the narrow row.
class DeviceButton final : public QPushButton {
public:
    DeviceButton(const DeviceItem& device, bool selected, bool pill, QWidget* parent = nullptr)
        : QPushButton(PeriodInsightsView::deviceName(device), parent), m_selected(selected), m_pill(pill),
          m_kind(PeriodInsightsView::deviceKind(device))
    {
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        setChecked(selected);
        setFlat(true);
        setMinimumHeight(pill ? 32 : 28);
        setSizePolicy(pill ? QSizePolicy::Fixed : QSizePolicy::Expanding, pill ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    }

    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(text()) + 52, m_pill ? 32 : 40};
    }
    QSize minimumSizeHint() const override { return {m_pill ? sizeHint().width() : 40, m_pill ? 32 : 28}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor grey = greyOf(*this);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        const qreal radius = m_pill ? box.height() / 2 : 8;
        QColor content = grey;
        if (m_pill) {
            p.setPen(m_selected ? Qt::NoPen : QPen(withOpacity(grey, 0.5), 1));
            p.setBrush(m_selected ? themeColor(ColorRole::Accent) : Qt::transparent);
            content = m_selected ? themeColor(ColorRole::OnAccent) : grey;
        } else {
            p.setPen(QPen(m_selected ? themeColor(ColorRole::Accent) : withOpacity(grey, 0.3), m_selected ? 1.5 : 1));
            p.setBrush(m_selected ? withOpacity(themeColor(ColorRole::Accent), 0.08) : Qt::transparent);
            content = m_selected ? themeColor(ColorRole::Accent) : grey;
        }
        p.drawRoundedRect(box, radius, radius);
        const int icon = 16;
        p.drawPixmap(QPointF(box.left() + 10, box.center().y() - icon / 2.0), insightsui::deviceIcon(m_kind, content, icon));
        QFont f = font();
        f.setPixelSize(12);
        f.setBold(m_selected);
        p.setFont(f);
        p.setPen(content);
        const QRectF textBox(box.left() + 32, box.top(), box.width() - 40, box.height());
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(text(), Qt::ElideRight, int(textBox.width())));
    }

private:
    bool m_selected;
    bool m_pill;
    DeviceKind m_kind;
};

} // namespace

// ---- trend chart -----------------------------------------------------------------------------------------------

TrendChart::TrendChart(QList<DailyBarData> bars, TrendKind kind, QWidget* parent)
    : QWidget(parent), m_bars(std::move(bars)), m_kind(kind)
{
    setMinimumHeight(80);
    setAccessibleName(t(kActivityTrend));
}

bool TrendChart::isEmptyTrend() const
{
    return std::all_of(m_bars.begin(), m_bars.end(), [](const DailyBarData& b) { return b.seconds == 0; });
}

QString TrendChart::barLabel(TrendKind kind, qsizetype count, qsizetype index, const QDateTime& date)
{
    const QLocale locale = isZh() ? QLocale(QLocale::Chinese, QLocale::China) : QLocale(QLocale::English);
    switch (kind) {
    case TrendKind::Hours:
        return index % 6 == 0 ? QString::number(date.time().hour()) + u'h' : QString();
    case TrendKind::Days:
        if (count <= 7)
            return locale.toString(date, u"ddd"_s);
        return index % 5 == 0 ? QString::number(date.date().day()) : QString();
    case TrendKind::Months:
        return index % 2 == 0 ? locale.toString(date, u"MMM"_s) : QString();
    }
    return {};
}

QRectF TrendChart::barRect(qsizetype index) const
{
    const qsizetype n = m_bars.size();
    const double axis = 32;
    const double chartHeight = height() - 16;
    const double slot = (width() - axis - (n - 1) * 2.0) / n;
    const double barWidth = std::clamp(slot, 2.0, 40.0);
    qint64 max = 1;
    for (const DailyBarData& bar : m_bars)
        max = std::max(max, bar.seconds);
    const double share = std::clamp(double(m_bars[index].seconds) / double(max), 0.01, 1.0);
    const double h = (chartHeight - 12) * 0.85 * share;
    const double x = axis + index * (slot + 2) + (slot - barWidth) / 2;
    return {x, chartHeight - h, barWidth, h};
}

void TrendChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey = greyOf(*this);
    if (m_bars.isEmpty() || isEmptyTrend()) {
        p.setPen(grey);
        p.drawText(rect(), Qt::AlignCenter, t(kNoActivityTrend));
        return;
    }
    qint64 max = 1;
    for (const DailyBarData& bar : m_bars)
        max = std::max(max, bar.seconds);
    const double chartHeight = height() - 16;
    QFont mono(u"monospace"_s);
    mono.setPixelSize(9);
    p.setFont(mono);
    p.setPen(grey);
    const double shares[] = {1.0, 0.75, 0.5, 0.25, 0.0};
    for (int i = 0; i < 5; ++i) {
        const double y = (chartHeight - 12) * 0.15 + (chartHeight - (chartHeight - 12) * 0.15) * i / 4.0;
        // Whole hours; below an hour of peak every label would read 0h, so minutes there.
        const qint64 value = qint64(max * shares[i]);
        const QString label = max >= 3600 ? QString::number(value / 3600) + u'h' : QString::number(value / 60) + u'm';
        p.drawText(QRectF(0, y - 6, 28, 12), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    QFont small = font();
    small.setPixelSize(9);
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        const QRectF bar = barRect(i);
        const double radius = bar.width() > 8 ? 4 : 1;
        QPainterPath path;
        path.addRoundedRect(bar.adjusted(0, 0, 0, radius), radius, radius);
        p.save();
        p.setClipRect(QRectF(bar.left(), bar.top(), bar.width(), bar.height()));
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(themeColor(ColorRole::Accent), 0.8));
        p.drawPath(path);
        p.restore();
        const QString label = barLabel(m_kind, m_bars.size(), i, m_bars[i].date);
        if (!label.isEmpty()) {
            p.setFont(small);
            p.setPen(grey);
            p.drawText(QRectF(bar.center().x() - 20, chartHeight + 2, 40, 12), Qt::AlignCenter, label);
        }
    }
}

bool TrendChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (qsizetype i = 0; i < m_bars.size() && !isEmptyTrend(); ++i) {
            const QRectF bar = barRect(i);
            if (help->pos().x() >= bar.left() && help->pos().x() <= bar.right()) {
                QToolTip::showText(help->globalPos(), m_bars[i].date.toString(u"MM-dd HH:mm"_s) + u" - "_s
                                                          + insightsui::formatHourMinute(m_bars[i].seconds), this);
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// ---- task tree -------------------------------------------------------------------------------------------------

TaskTreeItem::TaskTreeItem(TaskBreakdownItem item, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    rebuild();
}

void TaskTreeItem::toggle()
{
    m_expanded = !m_expanded;
    rebuild();
}

void TaskTreeItem::toggleCategory(const QString& id)
{
    m_expandedCategories[id] = !m_expandedCategories.value(id);
    rebuild();
}

void TaskTreeItem::rebuild()
{
    clearLayout(m_layout);
    const QColor grey = greyOf(*this);
    const auto row = [this](QWidget* icon, const QString& title, const QString& trailing, int indent, int size,
                            std::optional<bool> chevronOpen, std::function<void()> onTap) {
        auto* button = new QToolButton(this);
        button->setAccessibleName(title);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setEnabled(bool(onTap));
        auto* line = new QHBoxLayout(button);
        line->setContentsMargins(indent, 6, 4, 6);
        if (icon)
            line->addWidget(icon);
        auto* label = new ElidedLabel(title, button);
        label->setWholeTextTooltip(true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = label->font();
        f.setPixelSize(size);
        label->setFont(f);
        line->addWidget(label, 1);
        auto* figure = new QLabel(trailing, button);
        line->addWidget(figure);
        if (chevronOpen) {
            auto* chevron = new QLabel(button);
            chevron->setPixmap(renderIconPixmap(*chevronOpen ? IconName::ExpandLess : IconName::ExpandMore,
                                                        greyOf(*this), 18));
            line->addWidget(chevron);
        }
        button->setMinimumHeight(size + 16);
        for (QLabel* l : button->findChildren<QLabel*>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (onTap)
            connect(button, &QToolButton::clicked, this, [onTap] { onTap(); });
        m_layout->addWidget(button);
    };
    auto* taskIcon = new QLabel(this);
    taskIcon->setPixmap(insightsui::glyph(insightsui::Glyph::Task, themeColor(ColorRole::Accent), 18));
    row(taskIcon, m_item.title, insightsui::formatTaskDuration(m_item.totalSeconds), 4, 15, m_expanded,
        [this] { QMetaObject::invokeMethod(this, &TaskTreeItem::toggle, Qt::QueuedConnection); });
    if (m_expanded && m_item.categories.isEmpty()) {
        auto* none = new QLabel(t(kNoAppCategories), this);
        none->setStyleSheet(u"color: %1; font-style: italic; font-size: 11px; padding-left: 28px;"_s.arg(cssRgba(grey)));
        m_layout->addWidget(none);
    }
    if (m_expanded) {
        for (const CategoryBreakdown& category : m_item.categories) {
            auto* dot = new ColorDot(category.color, 8, this);
            const bool open = m_expandedCategories.value(category.id);
            const bool hasApps = !category.items.isEmpty();
            row(dot, localizeInsightsLabel(category.label), insightsui::formatTaskDuration(category.totalSeconds), 28, 13,
                hasApps ? std::optional(open) : std::nullopt,
                hasApps ? std::function<void()>([this, id = category.id] {
                    QMetaObject::invokeMethod(this, [this, id] { toggleCategory(id); }, Qt::QueuedConnection);
                })
                        : std::function<void()>());
            if (!open)
                continue;
            for (const ItemBreakdown& app : category.items) {
                auto* appIcon = new QLabel(this);
                appIcon->setPixmap(insightsui::glyph(insightsui::Glyph::App, grey, 14));
                row(appIcon, localizeInsightsLabel(app.name), insightsui::formatTaskDuration(app.totalSeconds), 52, 12,
                    std::nullopt, {});
            }
        }
    }
    m_layout->addWidget(themeDivider(this));
}

// ---- the view --------------------------------------------------------------------------------------------------

PeriodInsightsView::PeriodInsightsView(InsightsState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

DeviceKind PeriodInsightsView::deviceKind(const DeviceItem& device)
{
    if (device.isAll())
        return DeviceKind::All;
    const QString text = device.type.value_or(device.label).toLower();
    if (text.contains(u"iphone"_s) || text.contains(u"ios"_s))
        return DeviceKind::IPhone;
    if (text.contains(u"ipad"_s))
        return DeviceKind::Tablet;
    if (text.contains(u"android"_s))
        return DeviceKind::Android;
    if (text.contains(u"mac"_s))
        return DeviceKind::Laptop;
    if (text.contains(u"windows"_s))
        return DeviceKind::Desktop;
    return DeviceKind::Computer;
}

QString PeriodInsightsView::deviceName(const DeviceItem& device)
{
    return device.isAll() ? t(kAllDevices) : device.label;
}

void PeriodInsightsView::setStats(const PeriodStatsData& stats)
{
    m_stats = stats;
    rebuild();
}

void PeriodInsightsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (LayoutScale::of(*this).isWide() != m_wide)
        rebuild();
}

void PeriodInsightsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        rebuild();
}

QWidget* PeriodInsightsView::deviceGrid()
{
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (qsizetype i = 0; i < m_stats.devices.size(); ++i) {
        const DeviceItem& device = m_stats.devices[i];
        auto* button = new DeviceButton(device, device.key == m_stats.selectedDevice, false, grid);
        connect(button, &QPushButton::clicked, this, [this, key = device.key] {
            QMetaObject::invokeMethod(this, [this, key] { m_state.selectDevice(key); }, Qt::QueuedConnection);
        });
        layout->addWidget(button, int(i / 2), int(i % 2)); // a last single cell keeps half the width
    }
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return grid;
}

QWidget* PeriodInsightsView::deviceSelector()
{
    auto* scroll = new QScrollArea;
    scroll->setFixedHeight(48);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // scrolled by dragging or the wheel
    scroll->setWidgetResizable(true);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    for (const DeviceItem& device : m_stats.devices) {
        auto* pill = new DeviceButton(device, device.key == m_stats.selectedDevice, true, row);
        connect(pill, &QPushButton::clicked, this, [this, key = device.key] {
            QMetaObject::invokeMethod(this, [this, key] { m_state.selectDevice(key); }, Qt::QueuedConnection);
        });
        layout->addWidget(pill);
    }
    layout->addStretch();
    scroll->setWidget(row);
    return scroll;
}

QWidget* PeriodInsightsView::largeValue(qint64 seconds, const QString& line, bool coffee)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch();
    auto* value = new QLabel(insightsui::formatHourMinute(seconds), box);
    value->setObjectName(u"largeValue"_s);
    value->setAlignment(Qt::AlignCenter);
    QFont big = value->font();
    big.setPixelSize(32);
    big.setBold(true);
    value->setFont(big);
    column->addWidget(value);
    if (!line.isEmpty()) {
        auto* under = new QWidget(box);
        auto* row = new QHBoxLayout(under);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        if (coffee) {
            auto* icon = new QLabel(under);
            icon->setPixmap(insightsui::glyph(insightsui::Glyph::Coffee, greyOf(*box), 13));
            row->addWidget(icon);
        }
        auto* text = new QLabel(line, under);
        text->setObjectName(u"valueLine"_s);
        text->setTextFormat(Qt::PlainText);
        setTextStyle(*text, TextStyle::Small);
        setTone(*text, ColorRole::TextMuted);
        row->addWidget(text);
        row->addStretch();
        column->addWidget(under);
    }
    column->addStretch();
    return box;
}

QWidget* PeriodInsightsView::categoryList()
{
    QList<QWidget*> rows;
    const auto add = [&](const std::optional<QString>& id, const QString& title) {
        const bool selected = m_stats.selectedCategoryId == id;
        rows.append(new ListRow({.dot = selected ? themeColor(ColorRole::Accent) : QColor(Qt::transparent),
                                 .text = title,
                                 .selected = selected,
                                 .tint = withOpacity(themeColor(ColorRole::Accent), 0.06),
                                 .accentTitle = true},
                                [this, id] {
                                    QMetaObject::invokeMethod(this, [this, id] { m_state.selectCategory(id); },
                                                              Qt::QueuedConnection);
                                }));
    };
    add(std::nullopt, t(kAllCategories));
    for (const Tasks& category : m_stats.categoryTasks)
        add(category.id, category.title);
    return new BentoCard(t(kCategories), insightsui::rowList(rows, {}));
}

QWidget* PeriodInsightsView::todoList()
{
    const auto make = [this, tasks = m_stats.activeTasks, chosen = m_stats.selectedTaskId](qsizetype index) {
        const Tasks& task = tasks[index];
        const bool selected = chosen && task.id == chosen;
        return new ListRow({.dot = selected ? themeColor(ColorRole::Accent) : withOpacity(greyOf(*this), 0.4),
                            .text = task.title,
                            .trailing = insightsui::formatTaskDuration(task.actualDurationSeconds.value_or(0)),
                            .selected = selected,
                            .tint = withOpacity(themeColor(ColorRole::Accent), 0.06),
                            .accentTitle = true},
                           [this, id = task.id.value_or(QString())] {
                               QMetaObject::invokeMethod(this, [this, id] { m_state.selectTask(id); },
                                                         Qt::QueuedConnection);
                           });
    };
    return new BentoCard(t(kTasks), insightsui::lazyRowList(m_stats.activeTasks.size(), make, t(kNoActiveTasks)));
}

QWidget* PeriodInsightsView::topApps()
{
    const auto make = [apps = m_stats.apps](qsizetype index) {
        const AppUsageItem& app = apps[index];
        return new ListRow({.dot = themeColor(ColorRole::Accent),
                            .text = u'#' + QString::number(index + 1) + u"  "_s + localizeInsightsLabel(app.appName),
                            .trailing = insightsui::formatClock(app.totalSeconds),
                            .monospaceTrailing = true});
    };
    return new BentoCard(t(kTopApps), insightsui::lazyRowList(m_stats.apps.size(), make, t(kNoApps)));
}

QWidget* PeriodInsightsView::trendCard(bool compact)
{
    auto* chart = new TrendChart(m_stats.trend, m_stats.trendKind);
    if (compact) {
        chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chart->setFixedHeight(std::max(120, (width() - 60) / 2));
    }
    return new BentoCard(t(kActivityTrend), chart, compact);
}

void PeriodInsightsView::rebuild()
{
    auto* column = insightsui::replaceBody(m_layout, m_body, this);
    const LayoutScale scale = LayoutScale::of(*this);
    m_wide = scale.isWide();
    const int s = qRound(scale.scale(12, 8, 16));
    if (m_wide) {
        column->setContentsMargins(s, s, s, s);
        column->setSpacing(s);
        auto* first = new QHBoxLayout;
        first->setSpacing(s);
        first->addWidget(new BentoCard(t(kDevices), deviceGrid()), 1);
        const QString idle = m_stats.idleSeconds >= 1 ? u"Idle: "_s + insightsui::formatHourMinute(m_stats.idleSeconds)
                                                      : QString();
        first->addWidget(new BentoCard(t(kTotalUsage), largeValue(m_stats.totalUsageSeconds, idle, true)), 1);
        first->addWidget(new BentoCard(t(kTaskFocus), largeValue(m_stats.taskSeconds, t(kManualLogged), false)), 1);
        column->addLayout(first, 22);
        auto* second = new QHBoxLayout;
        second->setSpacing(s);
        second->addWidget(trendCard(false), 2);
        second->addWidget(new BentoCard(t(kDistribution),
                                        new InteractiveSunburst(m_state.clock(), m_stats.categories, t(kNoData),
                                                                [](int n) { return categoriesSubtitle(n); })),
                          1);
        column->addLayout(second, 33);
        auto* third = new QHBoxLayout;
        third->setSpacing(s);
        third->addWidget(categoryList(), 1);
        third->addWidget(todoList(), 1);
        third->addWidget(topApps(), 1);
        column->addLayout(third, 45);
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(deviceSelector());
        column->addWidget(themeDivider(m_body));
        auto* scroll = new QScrollArea(m_body);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        auto* inner = new QVBoxLayout(content);
        inner->setContentsMargins(12, 12, 12, 12);
        inner->setSpacing(12);
        inner->addWidget(insightsui::summaryStrip(m_stats.totalUsageSeconds, m_stats.taskSeconds,
                                                  m_stats.activeTasks.size(), content));
        if (!m_stats.trend.isEmpty())
            inner->addWidget(trendCard(true));
        if (!m_stats.taskBreakdown.isEmpty()) {
            auto* tree = new QWidget;
            auto* items = new QVBoxLayout(tree);
            items->setContentsMargins(0, 0, 0, 0);
            items->setSpacing(0);
            for (const TaskBreakdownItem& item : m_stats.taskBreakdown)
                items->addWidget(new TaskTreeItem(item, tree));
            inner->addWidget(new BentoCard(t(kTasks), tree, true));
        }
        inner->addStretch();
        scroll->setWidget(content);
        column->addWidget(scroll, 1);
    }
}

} // namespace orvane
