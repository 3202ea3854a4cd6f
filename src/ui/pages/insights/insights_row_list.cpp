#include "ui/pages/insights/insights_row_list.h"

#include "ui/kit/centred_message.h"
#include "ui/kit/choosable.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/style/app_style.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>

namespace orvane::insightsui {
namespace {

constexpr int kDetailIndent = 28;

QFont detailFont(const QWidget& context)
{
    return textStyleFont(context.font(), TextStyle::Small);
}

// The idle row: an icon, the title and the duration; tapped (or chosen from the keyboard), its explanation opens
// under it. Never selected.
class DetailRow final : public QWidget {
public:
    explicit DetailRow(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        offerChoice(*this, QAccessible::ListItem, m_onTap);
    }

    void show(const InsightsRowList::Entry& entry, bool open)
    {
        if (m_entry.look == entry.look && m_entry.detail == entry.detail && m_open == open)
            return;
        m_entry = entry;
        m_open = open;
        setAccessibleName(entry.look.text);
        setAccessibleDescription(open ? entry.detail : QString());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor muted = AppStyle::colors(*this).onSurfaceVariant;
        const int top = m_entry.look.dividerAbove ? 1 : 0;
        if (top)
            p.fillRect(QRect(0, 0, width(), 1), AppStyle::colors(*this).divider);
        const QRect line(4, top, width() - 12, kListRowHeight);
        p.drawPixmap(line.left(), line.center().y() - 8, glyph(Glyph::Sleep, muted, 16));
        const QFont f = textStyleFont(font(), TextStyle::Label);
        p.setFont(f);
        p.setPen(AppStyle::colors(*this).onSurface);
        const int trailing = QFontMetrics(f).horizontalAdvance(m_entry.look.trailing);
        p.drawText(line.adjusted(24, 0, -trailing - 8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(m_entry.look.text, Qt::ElideRight, line.width() - 32 - trailing));
        p.drawText(line, Qt::AlignVCenter | Qt::AlignRight, m_entry.look.trailing);
        if (m_open) {
            p.setFont(detailFont(*this));
            p.setPen(muted);
            p.drawText(QRect(kDetailIndent, line.bottom() + 1, width() - kDetailIndent - 8, height()),
                       Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_entry.detail);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    InsightsRowList::Entry m_entry;
    bool m_open = false;
};

} // namespace

InsightsRowList::InsightsRowList(Bi emptyText, QWidget* parent)
    : QWidget(parent), m_emptyText(emptyText), m_stack(new QStackedLayout(this)),
      m_list(new VirtualRowList([this](int index, QWidget* parent) { return make(index, parent); }, this)),
      m_empty(centredMessage(t(emptyText), ColorRole::TextMuted, this))
{
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_list->viewport()->setAutoFillBackground(false); // the card shows through
    m_list->setPlacedHook([this](QWidget* widget, int index) { place(widget, index); });
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_list);
}

void InsightsRowList::setListName(const QString& name)
{
    m_list->setAccessibleName(name);
}

void InsightsRowList::setEntries(QList<Entry> entries, Tap tap)
{
    m_entries = std::move(entries);
    m_tap = std::move(tap);
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_entries[i].look.dividerAbove = i > 0;
    m_stack->setCurrentWidget(m_entries.isEmpty() ? static_cast<QWidget*>(m_empty) : m_list);
    listRows();
}

void InsightsRowList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_empty->setText(t(m_emptyText));
}

void InsightsRowList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_openDetails.isEmpty())
        listRows(); // an open explanation wraps anew
}

void InsightsRowList::listRows()
{
    QList<VirtualRowList::Row> rows;
    rows.reserve(m_entries.size());
    for (int i = 0; i < m_entries.size(); ++i)
        rows.append({.key = m_entries[i].key, .height = rowHeight(i), .gap = 0});
    m_list->setRows(std::move(rows)); // places the made rows, which take their new looks
}

int InsightsRowList::rowHeight(int index) const
{
    const Entry& entry = m_entries[index];
    const int divider = index > 0 ? 1 : 0;
    if (!entry.detail.isEmpty()) {
        if (!m_openDetails.contains(entry.key))
            return kListRowHeight + divider;
        const int width = std::max(40, m_list->viewport()->width() - kDetailIndent - 8);
        const QRect text = QFontMetrics(detailFont(*this)).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap,
                                                                         entry.detail);
        return kListRowHeight + divider + text.height() + 6;
    }
    return (entry.look.textLines > 1 ? 44 : kListRowHeight) + divider;
}

QWidget* InsightsRowList::make(int index, QWidget* parent)
{
    const QString key = m_entries[index].key;
    if (!m_entries[index].detail.isEmpty())
        return new DetailRow([this, key] { toggleDetail(key); }, parent);
    return new ListRow({}, {}, parent);
}

void InsightsRowList::place(QWidget* widget, int index)
{
    const Entry& entry = m_entries[index];
    if (auto* row = dynamic_cast<DetailRow*>(widget)) {
        row->show(entry, m_openDetails.contains(entry.key));
        return;
    }
    auto* row = static_cast<ListRow*>(widget);
    row->setLook(entry.look);
    // A tap may bring new entries, and with them a new m_tap, while it runs: it runs a copy.
    row->setOnTap(m_tap ? std::function<void()>([this, index] {
        const Tap tap = m_tap;
        tap(index);
    })
                        : std::function<void()>());
}

void InsightsRowList::toggleDetail(const QString& key)
{
    if (!m_openDetails.remove(key))
        m_openDetails.insert(key);
    listRows();
}

} // namespace orvane::insightsui
