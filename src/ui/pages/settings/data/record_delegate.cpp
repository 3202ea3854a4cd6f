#include "ui/pages/settings/data/record_delegate.h"

#include "ui/kit/plain_tooltip.h"
#include "ui/pages/settings/data/data_icons.h"
#include "ui/pages/settings/data/data_texts.h"
#include "ui/pages/settings/data/usage_events_model.h"
#include "ui/style/theme_roles.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolTip>

#include <cmath>
#include <numeric>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr int kColumnStretch[] = {2, 2, 3, 3, 2, 1};
constexpr int kColumnSpacing = 6;
constexpr int kButton = 24;
constexpr int kCardFirstLine = 26;
constexpr int kCardSecondLine = 20;
constexpr int kRecordCardSpacing = 4;
constexpr int kDetailsIndent = 20;

QFont sized(QFont font, int pixelSize, bool italic = false, int weight = QFont::Normal)
{
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setItalic(italic);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont monospace(int pixelSize, bool italic = false, int weight = QFont::Normal)
{
    QFont font(u"DejaVu Sans Mono"_s);
    font.setStyleHint(QFont::Monospace);
    return sized(font, pixelSize, italic, weight);
}

QString oneLine(QString text)
{
    text.replace(u'\n', u' ');
    return text;
}

void drawElided(QPainter& painter, const QRect& rect, const QFont& font, const QColor& color, const QString& text)
{
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetrics(font).elidedText(oneLine(text), Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// A chip's width: its text's whole advance (rounded up, so that the text is never elided) and its padding.
int chipWidthFor(const QString& text, const QFont& font)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 14;
}

QRect centredSquare(const QRect& cell, int left, int size)
{
    return QRect(left, cell.center().y() - size / 2 + 1, size, size);
}

} // namespace

QList<QRect> recordColumns(const QRect& row)
{
    const QRect inner = row.adjusted(8, 0, -8, 0);
    const int total = std::accumulate(std::begin(kColumnStretch), std::end(kColumnStretch), 0);
    const int room = std::max(0, inner.width() - kColumnSpacing * int(std::size(kColumnStretch) - 1));
    QList<QRect> cells;
    int x = inner.left();
    int used = 0;
    for (int stretch : kColumnStretch) {
        used += stretch;
        const int right = inner.left() + room * used / total + kColumnSpacing * int(cells.size());
        cells.append(QRect(x, inner.top(), right - x, inner.height()));
        x = right + kColumnSpacing;
    }
    return cells;
}

RecordDelegate::RecordDelegate(QAbstractItemView& view)
    : QStyledItemDelegate(&view)
    , m_view(view)
    , m_edit(data_icons::icon(data_icons::kEdit, themeColor(ColorRole::Accent), 18))
    , m_editOff(data_icons::editOffIcon(themeColor(ColorRole::Neutral400)))
    , m_coffee(data_icons::icon(data_icons::kCoffee, themeColor(ColorRole::Neutral400), 16))
{
}

const UsageEvent& RecordDelegate::eventAt(const QModelIndex& index) const
{
    return static_cast<const UsageEventsModel*>(index.model())->rowAt(index.row());
}

void RecordDelegate::setExpanded(const QModelIndex& index, bool open)
{
    const QString id = eventAt(index).id.value_or(QString());
    if (open == m_expanded.contains(id))
        return;
    if (open)
        m_expanded.insert(id);
    else
        m_expanded.remove(id);
    emit sizeHintChanged(index);
}

QRect RecordDelegate::editButtonRect(const QRect& rect, const UsageEvent& event) const
{
    if (UsageEventsModel::isIdle(event))
        return {};
    if (m_wide) {
        const QRect cell = recordColumns(rect.adjusted(0, 0, 0, -1)).at(UsageEventsModel::Action);
        return centredSquare(cell, cell.left(), kButton);
    }
    const QRect inner = cardRect(rect).adjusted(12, 8, -8, -8);
    return QRect(inner.right() - kButton + 1, inner.top() + 1, kButton, kButton);
}

QRect RecordDelegate::expanderRect(const QRect& rect, const UsageEvent& event) const
{
    if (m_wide || UsageEventsModel::isIdle(event))
        return {};
    const QRect inner = cardRect(rect).adjusted(12, 8, -8, -8);
    return QRect(inner.left(), inner.top() + kCardFirstLine + kRecordCardSpacing, inner.width(), kCardSecondLine);
}

int RecordDelegate::detailsHeight(const UsageEvent& event, int width) const
{
    const QString title = event.title.value_or(QString());
    int height = 0;
    if (!title.isEmpty()) {
        height += QFontMetrics(sized(m_view.font(), 12))
                      .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, title).height() + kRecordCardSpacing;
    }
    height += QFontMetrics(monospace(10))
                  .boundingRect(QRect(0, 0, width, 100000), Qt::TextWrapAnywhere, event.key).height();
    return height;
}

QSize RecordDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int width = m_view.viewport()->width();
    if (m_wide)
        return {width, kRowHeight};
    const UsageEvent& event = eventAt(index);
    int height = 8 + kCardFirstLine + 8 + kCardGap;
    if (!UsageEventsModel::isIdle(event)) {
        height += kRecordCardSpacing + kCardSecondLine;
        if (m_expanded.contains(event.id.value_or(QString())))
            height += kRecordCardSpacing + detailsHeight(event, width - 20 - kDetailsIndent);
    }
    return {width, height};
}

void RecordDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const UsageEvent& event = eventAt(index);
    if (m_wide)
        paintTableRow(*painter, option, event);
    else
        paintCard(*painter, option, event);
    painter->restore();
}

void RecordDelegate::paintChip(QPainter& painter, const QRect& cell, const UsageEvent& event) const
{
    const bool idle = UsageEventsModel::isIdle(event);
    const QFont font = sized(m_view.font(), 10);
    const QFontMetrics metrics(font);
    const QString text = UsageEventsModel::chipText(event);
    const int width = std::min(cell.width(), chipWidthFor(text, font));
    const int height = metrics.height() + 4;
    const QRect chip(cell.left(), cell.center().y() - height / 2 + 1, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(idle ? themeColor(ColorRole::Neutral200) : withOpacity(themeColor(ColorRole::Accent), 0.1));
    painter.drawRoundedRect(chip, 6, 6);
    drawElided(painter, chip.adjusted(7, 0, -7, 0), font, idle ? themeColor(ColorRole::Neutral500) : themeColor(ColorRole::Accent), text);
}

void RecordDelegate::paintTableRow(QPainter& painter, const QStyleOptionViewItem& option, const UsageEvent& event) const
{
    const bool idle = UsageEventsModel::isIdle(event);
    const QRect content = option.rect.adjusted(0, 0, 0, -1);
    const QColor text = option.palette.color(QPalette::WindowText);
    if (option.state & QStyle::State_Selected) {
        QColor highlight = option.palette.color(QPalette::Highlight);
        highlight.setAlphaF(0.12);
        painter.fillRect(content, highlight);
    }
    const QList<QRect> cells = recordColumns(content);
    drawElided(painter, cells[UsageEventsModel::Time], monospace(12, idle), idle ? themeColor(ColorRole::Neutral400) : text,
               UsageEventsModel::timeText(event, u"HH:mm:ss"_s));
    if (idle) {
        const QRect app = cells[UsageEventsModel::App];
        m_coffee.paint(&painter, centredSquare(app, app.left(), 16));
        drawElided(painter, app.adjusted(16 + kColumnSpacing, 0, 0, 0), sized(m_view.font(), 10, true), themeColor(ColorRole::Neutral400),
                   t(text::data::kIdle));
    } else {
        drawElided(painter, cells[UsageEventsModel::App], sized(m_view.font(), 0, false, QFont::Medium), text,
                   event.displayAppName());
    }
    drawElided(painter, cells[UsageEventsModel::Key], monospace(11, idle), idle ? themeColor(ColorRole::Neutral400) : themeColor(ColorRole::Neutral600), event.key);
    drawElided(painter, cells[UsageEventsModel::Title], sized(m_view.font(), 12, idle), idle ? themeColor(ColorRole::Neutral400) : themeColor(ColorRole::Neutral500),
               UsageEventsModel::titleText(event));
    paintChip(painter, cells[UsageEventsModel::Category], event);
    const QRect action = cells[UsageEventsModel::Action];
    if (idle)
        m_editOff.paint(&painter, centredSquare(action, action.left() + 4, 16));
    else
        m_edit.paint(&painter, editButtonRect(option.rect, event).adjusted(3, 3, -3, -3));
    painter.fillRect(option.rect.left() + 16, option.rect.bottom(), option.rect.width() - 16, 1,
                     option.palette.color(QPalette::Mid));
}

void RecordDelegate::paintCard(QPainter& painter, const QStyleOptionViewItem& option, const UsageEvent& event) const
{
    const bool idle = UsageEventsModel::isIdle(event);
    const QColor text = option.palette.color(QPalette::WindowText);
    const QRect card = cardRect(option.rect);
    QStyleOptionFrame frame;
    frame.initFrom(&m_view);
    frame.rect = card;
    frame.frameShape = QFrame::StyledPanel;
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    frame.state &= ~(QStyle::State_Sunken | QStyle::State_Raised | QStyle::State_HasFocus);
    m_view.style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, &m_view);
    if (option.state & QStyle::State_Selected) {
        QColor highlight = option.palette.color(QPalette::Highlight);
        highlight.setAlphaF(0.12);
        painter.fillRect(card.adjusted(1, 1, -1, -1), highlight);
    }

    const QRect inner = card.adjusted(12, 8, -8, -8);
    const QRect first(inner.left(), inner.top(), inner.width(), kCardFirstLine);
    const QFont timeFont = monospace(12, false, QFont::Medium);
    const QString time = UsageEventsModel::timeText(event, u"HH:mm"_s);
    const int timeWidth = QFontMetrics(timeFont).horizontalAdvance(time);
    drawElided(painter, first.adjusted(0, 0, -(first.width() - timeWidth), 0), timeFont, idle ? themeColor(ColorRole::Neutral500) : text, time);

    int right = first.right();
    if (!idle) {
        const QRect edit = editButtonRect(option.rect, event);
        m_edit.paint(&painter, edit.adjusted(3, 3, -3, -3));
        right = edit.left() - kRecordCardSpacing;
    }
    const QFont chipFont = sized(m_view.font(), 10);
    const int chipWidth = chipWidthFor(UsageEventsModel::chipText(event), chipFont);
    paintChip(painter, QRect(right - chipWidth + 1, first.top(), chipWidth, first.height()), event);
    const int appLeft = first.left() + timeWidth + 8 + 2 * kRecordCardSpacing;
    drawElided(painter, QRect(appLeft, first.top(), right - chipWidth - kRecordCardSpacing - appLeft, first.height()),
               sized(m_view.font(), 14, idle), idle ? themeColor(ColorRole::Neutral400) : text,
               idle ? t(text::data::kIdle) : event.displayAppName());
    if (idle)
        return;

    const QRect second = expanderRect(option.rect, event);
    const bool open = m_expanded.contains(event.id.value_or(QString()));
    QStyleOption arrow;
    arrow.initFrom(&m_view);
    arrow.rect = QRect(second.left(), second.center().y() - 6, 12, 12);
    arrow.palette.setColor(QPalette::ButtonText, themeColor(ColorRole::Neutral500));
    m_view.style()->drawPrimitive(open ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight, &arrow,
                                  &painter, &m_view);
    const QString title = event.title.value_or(QString());
    drawElided(painter, second.adjusted(16, 0, 0, 0), sized(m_view.font(), 12), themeColor(ColorRole::Neutral500),
               title.isEmpty() ? event.key : title);
    if (!open)
        return;

    const QRect details(second.left() + kDetailsIndent, second.bottom() + 1 + kRecordCardSpacing,
                        second.width() - kDetailsIndent, inner.bottom() - second.bottom() - kRecordCardSpacing);
    int top = details.top();
    painter.setPen(text);
    if (!title.isEmpty()) {
        painter.setFont(sized(m_view.font(), 12));
        const QRect used = painter.boundingRect(QRect(details.left(), top, details.width(), 100000),
                                                Qt::TextWordWrap, title);
        painter.drawText(used, Qt::TextWordWrap, title);
        top = used.bottom() + 1 + kRecordCardSpacing;
    }
    painter.setFont(monospace(10));
    painter.setPen(themeColor(ColorRole::Neutral600));
    painter.drawText(QRect(details.left(), top, details.width(), details.bottom() - top + 1), Qt::TextWrapAnywhere,
                     event.key);
}

bool RecordDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const UsageEvent& row = eventAt(index);
    const QPoint at = mouse->position().toPoint();
    if (editButtonRect(option.rect, row).contains(at)) {
        emit editRequested(index);
        return true;
    }
    if (expanderRect(option.rect, row).contains(at)) {
        setExpanded(index, !m_expanded.contains(row.id.value_or(QString())));
        return true;
    }
    return false;
}

bool RecordDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const UsageEvent& row = eventAt(index);
    QString tip;
    if (m_wide) {
        const QList<QRect> cells = recordColumns(option.rect.adjusted(0, 0, 0, -1));
        if (cells[UsageEventsModel::Key].contains(event->pos()))
            tip = row.key;
        else if (cells[UsageEventsModel::Action].contains(event->pos()))
            tip = index.siblingAtColumn(UsageEventsModel::Action).data(Qt::ToolTipRole).toString();
    } else if (editButtonRect(option.rect, row).contains(event->pos())) {
        tip = t(text::data::kEditCategory);
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), plainTooltip(tip), view->viewport());
    return true;
}

} // namespace orvane
