#include "ui/pages/insights/insights_task_tree.h"

#include "ui/kit/plain_tooltip.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/pages/insights/insights_texts.h"
#include "ui/pages/insights/insights_widgets.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QPainter>
#include <QVBoxLayout>

namespace orvane {
namespace {

using namespace insightstext;
using Kind = TaskTreeRow::Kind;

struct Metrics {
    int indent;
    TextStyle style;
    int pixels() const { return textStyleMetrics(style).pixelSize; }
};

Metrics metricsOf(Kind kind)
{
    switch (kind) {
    case Kind::Task:
        return {4, TextStyle::Lead};
    case Kind::Category:
        return {28, TextStyle::Label};
    case Kind::App:
        return {52, TextStyle::Caption};
    case Kind::NoCategories:
        return {28, TextStyle::Small};
    }
    return {4, TextStyle::Lead};
}

int lineHeight(const TaskTreeRow::Line& line)
{
    return metricsOf(line.kind).pixels() + 16 + (line.dividerAbove ? 1 : 0);
}

} // namespace

TaskTreeRow::TaskTreeRow(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TaskTreeRow::setLine(const Line& line, int index)
{
    m_index = index;
    if (line == m_line && !accessibleName().isEmpty())
        return;
    m_line = line;
    setText(line.title);
    setAccessibleName(line.title);
    setToolTip(plainTooltip(line.title));
    const bool opens = line.open.has_value();
    setEnabled(opens || line.kind == Kind::Task);
    setCursor(opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void TaskTreeRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colors = AppStyle::colors(*this);
    const QColor grey = colors.onSurfaceVariant;
    QRect box = rect();
    if (m_line.dividerAbove) {
        p.fillRect(QRect(0, 0, width(), 1), colors.divider);
        box.setTop(1);
    }
    const Metrics m = metricsOf(m_line.kind);
    int x = m.indent;
    const int middle = box.center().y();
    switch (m_line.kind) {
    case Kind::Task:
        p.drawPixmap(x, middle - 9, insightsui::glyph(insightsui::Glyph::Task, themeColor(ColorRole::Accent), 18));
        x += 24;
        break;
    case Kind::Category:
        p.setPen(Qt::NoPen);
        p.setBrush(m_line.dot);
        p.drawEllipse(QPointF(x + 4, middle + 0.5), 4, 4);
        x += 14;
        break;
    case Kind::App:
        p.drawPixmap(x, middle - 7, insightsui::glyph(insightsui::Glyph::App, grey, 14));
        x += 20;
        break;
    case Kind::NoCategories:
        break;
    }
    int right = width() - 4;
    if (m_line.open) {
        right -= 18;
        p.drawPixmap(right, middle - 9,
                     renderIconPixmap(*m_line.open ? IconName::ExpandLess : IconName::ExpandMore, grey, 18));
        right -= 4;
    }
    QFont f = textStyleFont(font(), m.style);
    f.setItalic(m_line.kind == Kind::NoCategories);
    p.setFont(f);
    const QFontMetrics metrics(f);
    if (!m_line.trailing.isEmpty()) {
        const int w = metrics.horizontalAdvance(m_line.trailing);
        p.setPen(colors.onSurface);
        p.drawText(QRect(right - w, box.top(), w, box.height()), Qt::AlignVCenter | Qt::AlignRight, m_line.trailing);
        right -= w + 8;
    }
    p.setPen(m_line.kind == Kind::NoCategories ? grey : colors.onSurface);
    p.drawText(QRect(x, box.top(), std::max(0, right - x), box.height()), Qt::AlignVCenter | Qt::AlignLeft,
               metrics.elidedText(m_line.title, Qt::ElideRight, std::max(0, right - x)));
}

InsightsTaskTree::InsightsTaskTree(QWidget* parent)
    : QWidget(parent), m_list(new VirtualRowList(
                           [this](int index, QWidget* parent) {
                               auto* row = new TaskTreeRow(parent);
                               row->setLine(m_entries[index].line, index);
                               connect(row, &QAbstractButton::clicked, this, [this, row] { tap(row->index()); });
                               return row;
                           },
                           this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    m_list->setPlacedHook([this](QWidget* widget, int index) { place(widget, index); });
    m_list->viewport()->setAutoFillBackground(false); // the card shows through
}

QString InsightsTaskTree::taskKey(qsizetype task) const
{
    const TaskBreakdownItem& item = m_tasks[task];
    return item.taskId.isEmpty() ? u"#"_s + QString::number(task) : item.taskId;
}

void InsightsTaskTree::setTasks(QList<TaskBreakdownItem> tasks)
{
    m_tasks = std::move(tasks);
    relist();
}

bool InsightsTaskTree::isOpen(qsizetype task) const
{
    return m_open.contains(taskKey(task));
}

void InsightsTaskTree::toggleTask(qsizetype task)
{
    const QString key = taskKey(task);
    if (!m_open.remove(key))
        m_open.insert(key);
    relist();
}

void InsightsTaskTree::toggleCategory(qsizetype task, const QString& categoryId)
{
    const QString key = taskKey(task) + u'/' + categoryId;
    if (!m_open.remove(key))
        m_open.insert(key);
    relist();
}

void InsightsTaskTree::relist()
{
    m_entries.clear();
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        const TaskBreakdownItem& item = m_tasks[i];
        const QString key = taskKey(i);
        const bool open = m_open.contains(key);
        m_entries.append({key,
                          {.kind = Kind::Task,
                           .title = item.title,
                           .trailing = insightsui::formatTaskDuration(item.totalSeconds),
                           .open = open,
                           .dividerAbove = i > 0},
                          i});
        if (!open)
            continue;
        if (item.categories.isEmpty())
            m_entries.append({key + u"/-"_s, {.kind = Kind::NoCategories, .title = t(kNoAppCategories)}, i});
        for (const CategoryBreakdown& category : item.categories) {
            const QString categoryKey = key + u'/' + category.id;
            const bool categoryOpen = m_open.contains(categoryKey);
            m_entries.append({categoryKey,
                              {.kind = Kind::Category,
                               .title = localizeInsightsLabel(category.label),
                               .trailing = insightsui::formatTaskDuration(category.totalSeconds),
                               .dot = category.color,
                               .open = category.items.isEmpty() ? std::nullopt : std::optional(categoryOpen)},
                              i,
                              category.id});
            if (!categoryOpen)
                continue;
            for (const ItemBreakdown& app : category.items)
                m_entries.append({categoryKey + u'/' + app.name,
                                  {.kind = Kind::App,
                                   .title = localizeInsightsLabel(app.name),
                                   .trailing = insightsui::formatTaskDuration(app.totalSeconds)},
                                  i});
        }
    }
    QList<VirtualRowList::Row> rows;
    rows.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        rows.append({.key = entry.key, .height = lineHeight(entry.line), .gap = 0});
    m_list->setRows(std::move(rows));
}

void InsightsTaskTree::place(QWidget* widget, int index)
{
    static_cast<TaskTreeRow*>(widget)->setLine(m_entries[index].line, index);
}

void InsightsTaskTree::tap(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const Entry& entry = m_entries[index];
    if (entry.line.kind == Kind::Task)
        toggleTask(entry.task);
    else if (entry.line.kind == Kind::Category && entry.line.open)
        toggleCategory(entry.task, entry.categoryId);
}

} // namespace orvane
