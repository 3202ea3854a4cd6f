#include "ui/pages/insights/period_insights_view.h"

#include "ui/components/interactive_sunburst.h"
#include "ui/kit/divider.h"
#include "ui/kit/deferred_relook.h"
#include "ui/pages/insights/insights_row_list.h"
#include "ui/pages/insights/insights_state.h"
#include "ui/pages/insights/insights_task_tree.h"
#include "ui/pages/insights/insights_texts.h"
#include "ui/style/app_style.h"
#include "ui/style/layout_scale.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {
namespace {

using namespace insightstext;
using insightsui::BentoCard;
using insightsui::DeviceKind;
using insightsui::InsightsRowList;
using insightsui::ListRow;

QColor greyOf(const QWidget& w)
{
    return AppStyle::colors(w).onSurfaceVariant;
}

// A device cell of the grid or a pill of the narrow row.
class DeviceButton final : public QPushButton {
public:
    DeviceButton(bool pill, QWidget* parent) : QPushButton(parent), m_pill(pill)
    {
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        setFlat(true);
        setMinimumHeight(pill ? 32 : 28);
        setSizePolicy(pill ? QSizePolicy::Fixed : QSizePolicy::Expanding, pill ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    }

    void setDevice(const DeviceItem& device, bool selected)
    {
        setText(PeriodInsightsView::deviceName(device));
        setAccessibleName(text());
        setChecked(selected);
        m_selected = selected;
        m_kind = PeriodInsightsView::deviceKind(device);
        updateGeometry();
        update();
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
        QFont f = textStyleFont(font(), TextStyle::Caption);
        f.setBold(m_selected);
        p.setFont(f);
        p.setPen(content);
        const QRectF textBox(box.left() + 32, box.top(), box.width() - 40, box.height());
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(text(), Qt::ElideRight, int(textBox.width())));
    }

private:
    bool m_pill;
    bool m_selected = false;
    DeviceKind m_kind = DeviceKind::All;
};

} // namespace

// The devices as a grid of cells (two to a row) or a row of pills; new devices reuse the buttons there are.
class DeviceButtons final : public QWidget {
    Q_OBJECT
public:
    DeviceButtons(bool pills, QWidget* parent = nullptr) : QWidget(parent), m_pills(pills)
    {
        if (pills) {
            auto* row = new QHBoxLayout(this);
            row->setContentsMargins(12, 8, 12, 8);
            row->setSpacing(8);
            row->addStretch();
        } else {
            auto* grid = new QGridLayout(this);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setSpacing(6);
            grid->setColumnStretch(0, 1);
            grid->setColumnStretch(1, 1);
        }
    }

    void setDevices(const QList<DeviceItem>& devices, const QString& selected)
    {
        while (m_buttons.size() > devices.size()) {
            QPushButton* gone = m_buttons.takeLast();
            gone->hide();
            gone->deleteLater(); // it may be the sender of the tap that led here
        }
        while (m_buttons.size() < devices.size()) {
            const auto index = m_buttons.size();
            auto* button = new DeviceButton(m_pills, this);
            connect(button, &QPushButton::clicked, this, [this, index] { emit chosen(m_keys.value(index)); });
            if (m_pills)
                static_cast<QHBoxLayout*>(layout())->insertWidget(int(index), button);
            else
                static_cast<QGridLayout*>(layout())->addWidget(button, int(index / 2), int(index % 2));
            m_buttons.append(button); // a last single cell keeps half the width
        }
        m_keys.clear();
        for (qsizetype i = 0; i < devices.size(); ++i) {
            m_keys.append(devices[i].key);
            m_buttons[i]->setDevice(devices[i], devices[i].key == selected);
        }
    }

signals:
    void chosen(const QString& key);

private:
    bool m_pills;
    QList<DeviceButton*> m_buttons;
    QStringList m_keys;
};

// A large duration in the middle of its card, with a line under it (after a coffee cup when asked).
class LargeValue final : public QWidget {
public:
    LargeValue(bool coffee, QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch();
        m_value = new QLabel(this);
        m_value->setObjectName(u"largeValue"_s);
        m_value->setAlignment(Qt::AlignCenter);
        setTextStyle(*m_value, TextStyle::Figure);
        column->addWidget(m_value);
        m_under = new QWidget(this);
        auto* row = new QHBoxLayout(m_under);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        if (coffee) {
            auto* icon = new QLabel(m_under);
            followTheme(*icon, [icon] { icon->setPixmap(insightsui::glyph(insightsui::Glyph::Coffee, greyOf(*icon), 13)); });
            row->addWidget(icon);
        }
        m_line = new QLabel(m_under);
        m_line->setObjectName(u"valueLine"_s);
        m_line->setTextFormat(Qt::PlainText);
        setTone(*m_line, ColorRole::TextMuted);
        setTextStyle(*m_line, TextStyle::Small);
        row->addWidget(m_line);
        row->addStretch();
        column->addWidget(m_under);
        column->addStretch();
    }

    void set(qint64 seconds, const QString& line)
    {
        m_value->setText(insightsui::formatHourMinute(seconds));
        m_line->setText(line);
        m_under->setVisible(!line.isEmpty());
    }

private:
    QLabel* m_value;
    QWidget* m_under;
    QLabel* m_line;
};


// ---- the view --------------------------------------------------------------------------------------------------

PeriodInsightsView::PeriodInsightsView(InsightsState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_stack(new QStackedLayout(this)),
      m_relook(new DeferredRelook(*this, [this] {
          // The cards relabel and repaint themselves; the rows' texts and colours come from the data.
          if (m_stack->count() > 0)
              fillLists();
      }))
{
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
    showLayout();
}

void PeriodInsightsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (LayoutScale::of(*this).isWide() != m_wide)
        showLayout();
    else if (!m_wide && m_compactTrend)
        m_compactTrend->setFixedHeight(std::max(120, (width() - 60) / 2));
}

void PeriodInsightsView::selectDevice(const QString& key)
{
    QMetaObject::invokeMethod(this, [this, key] { m_state.selectDevice(key); }, Qt::QueuedConnection);
}

void PeriodInsightsView::showLayout()
{
    m_relook->cancel(); // the fill below takes the language and theme in force
    m_wide = LayoutScale::of(*this).isWide();
    if (m_wide) {
        if (!m_wideBody)
            buildWide();
        fillWide();
        m_stack->setCurrentWidget(m_wideBody);
    } else {
        if (!m_narrowBody)
            buildNarrow();
        fillNarrow();
        m_stack->setCurrentWidget(m_narrowBody);
    }
}

void PeriodInsightsView::buildWide()
{
    m_wideBody = new QWidget(this);
    auto* column = new QVBoxLayout(m_wideBody);
    m_deviceGrid = new DeviceButtons(false);
    connect(m_deviceGrid, &DeviceButtons::chosen, this, &PeriodInsightsView::selectDevice);
    m_total = new LargeValue(true);
    m_focus = new LargeValue(false);
    m_trend = new TrendChart;
    m_distribution = new InteractiveSunburst(m_state.clock(), {}, t(kNoData), [](int n) { return categoriesSubtitle(n); });
    m_categories = new InsightsRowList(kNoData);
    m_tasks = new InsightsRowList(kNoActiveTasks);
    m_apps = new InsightsRowList(kNoApps);
    const auto row = [column](std::initializer_list<std::pair<QWidget*, int>> cards, int stretch) {
        auto* line = new QHBoxLayout;
        for (const auto& [card, cardStretch] : cards)
            line->addWidget(card, cardStretch);
        column->addLayout(line, stretch);
    };
    row({{new BentoCard(kDevices, m_deviceGrid), 1}, {new BentoCard(kTotalUsage, m_total), 1},
         {new BentoCard(kTaskFocus, m_focus), 1}},
        22);
    row({{new BentoCard(kActivityTrend, m_trend), 2}, {new BentoCard(kDistribution, m_distribution), 1}}, 33);
    row({{new BentoCard(kCategories, m_categories), 1}, {new BentoCard(kTasks, m_tasks), 1},
         {new BentoCard(kTopApps, m_apps), 1}},
        45);
    insightsui::spaceBentoGrid(*m_wideBody, *column);
    m_stack->addWidget(m_wideBody);
}

void PeriodInsightsView::buildNarrow()
{
    m_narrowBody = new QWidget(this);
    auto* column = new QVBoxLayout(m_narrowBody);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = new QScrollArea(m_narrowBody);
    scroll->setFocusPolicy(Qt::NoFocus); // the pills, which come with the data, take the keys; no unnamed stop before
    scroll->setFixedHeight(48);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // scrolled by dragging or the wheel
    scroll->setWidgetResizable(true);
    m_devicePills = new DeviceButtons(true);
    connect(m_devicePills, &DeviceButtons::chosen, this, &PeriodInsightsView::selectDevice);
    scroll->setWidget(m_devicePills);
    column->addWidget(scroll);
    column->addWidget(themeDivider(m_narrowBody));
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(12, 12, 12, 12);
    inner->setSpacing(12);
    m_summary = new insightsui::SummaryStrip(m_narrowBody);
    inner->addWidget(m_summary);
    m_compactTrend = new TrendChart;
    m_compactTrend->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_compactTrendCard = new BentoCard(kActivityTrend, m_compactTrend, true, m_narrowBody);
    inner->addWidget(m_compactTrendCard);
    // The tree scrolls by itself and makes only the lines in view: it takes the rest of the height.
    m_tree = new InsightsTaskTree;
    m_treeCard = new BentoCard(kTasks, m_tree, false, m_narrowBody);
    inner->addWidget(m_treeCard, 1);
    inner->addStretch(0);
    column->addLayout(inner, 1);
    m_stack->addWidget(m_narrowBody);
}

void PeriodInsightsView::fillWide()
{
    m_trend->setBars(m_stats.trend, m_stats.trendKind);
    m_distribution->setCategories(m_stats.categories);
    fillLists();
}

void PeriodInsightsView::fillNarrow()
{
    m_summary->setFigures(m_stats.totalUsageSeconds, m_stats.taskSeconds, m_stats.activeTasks.size());
    m_compactTrend->setBars(m_stats.trend, m_stats.trendKind);
    m_compactTrend->setFixedHeight(std::max(120, (width() - 60) / 2));
    m_compactTrendCard->setVisible(!m_stats.trend.isEmpty());
    m_tree->setTasks(m_stats.taskBreakdown);
    m_treeCard->setVisible(!m_stats.taskBreakdown.isEmpty());
    m_devicePills->setDevices(m_stats.devices, m_stats.selectedDevice);
}

// The texts and colours that follow the language and the theme: devices, figures and rows.
void PeriodInsightsView::fillLists()
{
    if (!m_wide) {
        m_devicePills->setDevices(m_stats.devices, m_stats.selectedDevice);
        m_tree->relist();
        return;
    }
    m_deviceGrid->setDevices(m_stats.devices, m_stats.selectedDevice);
    m_total->set(m_stats.totalUsageSeconds,
                 m_stats.idleSeconds >= 1 ? t(kIdlePrefix) + insightsui::formatHourMinute(m_stats.idleSeconds)
                                          : QString());
    m_focus->set(m_stats.taskSeconds, t(kManualLogged));
    const QColor accent = themeColor(ColorRole::Accent);
    const QColor tint = withOpacity(accent, 0.06);

    QList<InsightsRowList::Entry> categories;
    QList<std::optional<QString>> categoryIds;
    const auto addCategory = [&](const std::optional<QString>& id, const QString& title) {
        const bool selected = m_stats.selectedCategoryId == id;
        categories.append({id.value_or(u"*"_s),
                           {.dot = selected ? accent : QColor(Qt::transparent),
                            .text = title,
                            .selected = selected,
                            .tint = tint,
                            .accentTitle = true}});
        categoryIds.append(id);
    };
    addCategory(std::nullopt, t(kAllCategories));
    for (const Tasks& category : m_stats.categoryTasks)
        addCategory(category.id, category.title);
    m_categories->setEntries(std::move(categories), [this, categoryIds](int index) {
        QMetaObject::invokeMethod(this, [this, categoryIds, index] { m_state.selectCategory(categoryIds.value(index)); },
                                  Qt::QueuedConnection);
    });

    QList<InsightsRowList::Entry> tasks;
    tasks.reserve(m_stats.activeTasks.size());
    QStringList taskIds;
    taskIds.reserve(m_stats.activeTasks.size());
    const QColor unselectedDot = withOpacity(greyOf(*this), 0.4);
    for (qsizetype i = 0; i < m_stats.activeTasks.size(); ++i) {
        const Tasks& task = m_stats.activeTasks[i];
        const bool selected = m_stats.selectedTaskId && task.id == m_stats.selectedTaskId;
        taskIds.append(task.id.value_or(QString()));
        tasks.append({task.id.value_or(u"#"_s + QString::number(i)),
                      {.dot = selected ? accent : unselectedDot,
                       .text = task.title,
                       .trailing = insightsui::formatTaskDuration(task.actualDurationSeconds.value_or(0)),
                       .selected = selected,
                       .tint = tint,
                       .accentTitle = true}});
    }
    m_tasks->setEntries(std::move(tasks), [this, taskIds](int index) {
        const QString id = taskIds.value(index);
        QMetaObject::invokeMethod(this, [this, id] { m_state.selectTask(id); }, Qt::QueuedConnection);
    });

    QList<InsightsRowList::Entry> apps;
    apps.reserve(m_stats.apps.size());
    for (qsizetype i = 0; i < m_stats.apps.size(); ++i) {
        const AppUsage& app = m_stats.apps[i];
        apps.append({QString::number(i),
                     {.dot = accent,
                      .text = u'#' + QString::number(i + 1) + u"  "_s + localizeInsightsLabel(app.appName),
                      .trailing = insightsui::formatClock(app.seconds),
                      .monospaceTrailing = true}});
    }
    m_apps->setEntries(std::move(apps));
}

} // namespace orvane

#include "period_insights_view.moc"
