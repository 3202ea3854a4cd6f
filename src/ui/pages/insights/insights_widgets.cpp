#include "ui/pages/insights/insights_widgets.h"

#include "core/spawn.h"
#include "ui/kit/date_time_picker.h"
#include "ui/kit/divider.h"
#include "ui/kit/segmented_button.h"
#include "ui/pages/insights/insights_row_list.h"
#include "ui/pages/insights/insights_texts.h"
#include "ui/style/app_style.h"
#include "ui/style/layout_scale.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/kit/centred_message.h"
#include "ui/kit/choosable.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/kit/window_width_sizes.h"
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::insightsui {
namespace {

using namespace insightstext;

QColor grey(const QWidget& context)
{
    return AppStyle::colors(context).onSurfaceVariant;
}

} // namespace

QString formatDuration(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    const qint64 hours = seconds / 3600;
    if (hours < 1)
        return QString::number(minutes) + u'm';
    const qint64 rest = minutes % 60;
    if (rest == 0)
        return QString::number(hours) + u'h';
    return QString::number(hours) + u"h "_s + QString::number(rest) + u'm';
}

QString formatClock(qint64 seconds)
{
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds % 3600) / 60;
    const QString s = QString::number(seconds % 60).rightJustified(2, u'0');
    if (h >= 1)
        return QString::number(h) + u':' + QString::number(m).rightJustified(2, u'0') + u':' + s;
    return QString::number(m) + u':' + s;
}

QString formatHourMinute(qint64 seconds)
{
    return QString::number(seconds / 3600) + u"h "_s + QString::number((seconds % 3600) / 60) + u'm';
}

QString formatSummaryDuration(qint64 seconds)
{
    return QString::number(seconds / 3600) + t(kHourUnit) + u' ' + QString::number((seconds % 3600) / 60)
        + t(kMinuteUnit);
}

QString formatTaskDuration(qint64 seconds)
{
    return seconds < 3600 ? QString::number(seconds / 60) + u'm' : formatHourMinute(seconds);
}

QString dateLabel(InsightsScope scope, const QDateTime& selected, const DateTimeRange& range, const QDateTime& now)
{
    switch (scope) {
    case InsightsScope::Day:
        return selected.date() == now.date() ? t(kToday) : selected.toString(u"MM-dd"_s);
    case InsightsScope::Week:
        return range.start.toString(u"MM/dd"_s) + u" - "_s + range.lastDate().toString(u"MM/dd"_s);
    case InsightsScope::Month:
        return selected.toString(u"yyyy-MM"_s);
    case InsightsScope::Year:
        return QString::number(selected.date().year());
    }
    return {};
}

// ---- icons ---------------------------------------------------------------------------------------------------

namespace {

// Draws a line icon on a 24-unit grid into a sharp pixmap of the size.
QPixmap lineIcon(const QColor& color, int size, const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    return pixmap;
}

} // namespace

QPixmap deviceIcon(DeviceKind kind, const QColor& color, int size)
{
    return lineIcon(color, size, [kind](QPainter& p) {
    switch (kind) {
    case DeviceKind::All:
        p.drawRoundedRect(QRectF(2, 4, 14, 10), 1.5, 1.5);
        p.drawLine(QPointF(6, 18), QPointF(12, 18));
        p.drawRoundedRect(QRectF(16, 8, 6, 12), 1.5, 1.5);
        break;
    case DeviceKind::IPhone:
    case DeviceKind::Android:
        p.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        p.drawLine(QPointF(11, 18.5), QPointF(13, 18.5));
        if (kind == DeviceKind::Android)
            p.drawLine(QPointF(9, 5), QPointF(15, 5));
        break;
    case DeviceKind::Tablet:
        p.drawRoundedRect(QRectF(4, 2, 16, 20), 2, 2);
        p.drawLine(QPointF(11, 18.5), QPointF(13, 18.5));
        break;
    case DeviceKind::Laptop:
        p.drawRoundedRect(QRectF(4, 5, 16, 11), 1.5, 1.5);
        p.drawLine(QPointF(1.5, 19), QPointF(22.5, 19));
        break;
    case DeviceKind::Desktop:
        p.drawRoundedRect(QRectF(2, 3, 20, 13), 1.5, 1.5);
        p.drawLine(QPointF(12, 16), QPointF(12, 20));
        p.drawLine(QPointF(8, 20.5), QPointF(16, 20.5));
        break;
    case DeviceKind::Computer:
        p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
        p.drawLine(QPointF(6, 20), QPointF(18, 20));
        break;
    }
    });
}

QPixmap glyph(Glyph which, const QColor& color, int size)
{
    return lineIcon(color, size, [which](QPainter& p) {
    switch (which) {
    case Glyph::ChevronLeft:
        p.drawPolyline(QPolygonF({QPointF(15, 6), QPointF(9, 12), QPointF(15, 18)}));
        break;
    case Glyph::ChevronRight:
        p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(15, 12), QPointF(9, 18)}));
        break;
    case Glyph::Clock:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)}));
        break;
    case Glyph::Focus:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 4, 4);
        break;
    case Glyph::TaskDone:
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
        p.drawPolyline(QPolygonF({QPointF(8, 12), QPointF(11, 15), QPointF(16, 9)}));
        break;
    case Glyph::Eye:
    case Glyph::EyeOff: {
        QPainterPath eye;
        eye.moveTo(2, 12);
        eye.quadTo(12, 2, 22, 12);
        eye.quadTo(12, 22, 2, 12);
        p.drawPath(eye);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        if (which == Glyph::EyeOff)
            p.drawLine(QPointF(4, 20), QPointF(20, 4));
        break;
    }
    case Glyph::Sleep:
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 250 * 16);
        p.drawPolyline(QPolygonF({QPointF(14, 5), QPointF(19, 5), QPointF(14, 10), QPointF(19, 10)}));
        break;
    case Glyph::Coffee:
        p.drawRoundedRect(QRectF(4, 8, 12, 11), 2, 2);
        p.drawArc(QRectF(13, 10, 6, 6), -90 * 16, 180 * 16);
        p.drawLine(QPointF(8, 3), QPointF(8, 6));
        p.drawLine(QPointF(12, 3), QPointF(12, 6));
        break;
    case Glyph::App:
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
        p.drawLine(QPointF(4, 9), QPointF(20, 9));
        break;
    case Glyph::Task:
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
        p.drawLine(QPointF(9, 9), QPointF(15, 9));
        p.drawLine(QPointF(9, 13), QPointF(15, 13));
        break;
    }
    });
}

// ---- cards and chips -------------------------------------------------------------------------------------------

BentoCard::BentoCard(Bi title, QWidget* child, bool compact, QWidget* parent)
    : QFrame(parent), m_titleText(title), m_title(new QLabel(t(title).toUpper(), this)), m_child(child)
{
    auto* layout = new QVBoxLayout(this);
    followWindowWidth(*this, [layout](const LayoutScale& scale) {
        const int margin = qRound(scale.scale(20, 12, 24));
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->setSpacing(qRound(scale.scale(16)));
    });
    m_title->setTextFormat(Qt::PlainText);
    QFont font = textStyleFont(m_title->font(), TextStyle::Small);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_title->setFont(font);
    setTone(*m_title, ColorRole::TextMuted);
    m_title->setMinimumWidth(10);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_title);
    child->setParent(this);
    layout->addWidget(child, compact ? 0 : 1);
    if (!compact)
        child->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setSizePolicy(QSizePolicy::Expanding, compact ? QSizePolicy::Maximum : QSizePolicy::Expanding);
    nameList();
}

void BentoCard::nameList()
{
    if (auto* list = qobject_cast<InsightsRowList*>(m_child))
        list->setListName(t(m_titleText));
}

void spaceBentoGrid(QWidget& body, QVBoxLayout& rows)
{
    followWindowWidth(body, [&rows](const LayoutScale& scale) {
        const int gap = qRound(scale.scale(12, 8, 16));
        rows.setContentsMargins(gap, gap, gap, gap);
        rows.setSpacing(gap);
        for (int i = 0; i < rows.count(); ++i) {
            if (QLayout* row = rows.itemAt(i)->layout())
                row->setSpacing(gap);
        }
    });
}

QString BentoCard::title() const
{
    return m_title->text();
}

void BentoCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    AppStyle::cardDecoration(*this).paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void BentoCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_title->setText(t(m_titleText).toUpper());
        nameList();
    }
}

SummaryStrip::SummaryStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"summaryStrip"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    const auto rule = [this] {
        auto* line = new QFrame(this);
        line->setFixedSize(1, 24);
        line->setObjectName(u"stripRule"_s);
        return line;
    };
    m_chips = {chip(Glyph::Clock, kTotal), chip(Glyph::Focus, kFocus), chip(Glyph::TaskDone, kTasks)};
    row->addStretch();
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        if (i > 0) {
            row->addWidget(rule());
            row->addStretch();
        }
        row->addWidget(m_chips[i].box);
        row->addStretch();
    }
    relabel();
}

SummaryStrip::Chip SummaryStrip::chip(Glyph icon, Bi label)
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* iconLabel = new QLabel(box);
    followTheme(*iconLabel, [iconLabel, icon] { iconLabel->setPixmap(glyph(icon, themeColor(ColorRole::Accent), 16)); });
    auto* valueLabel = new QLabel(box);
    valueLabel->setTextFormat(Qt::PlainText);
    setTextStyle(*valueLabel, TextStyle::Strong);
    row->addStretch();
    row->addWidget(iconLabel);
    row->addWidget(valueLabel);
    row->addStretch();
    column->addLayout(row);
    auto* caption = new QLabel(box);
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignCenter);
    setTextStyle(*caption, TextStyle::Micro);
    setTone(*caption, ColorRole::TextMuted);
    column->addWidget(caption);
    return {box, valueLabel, caption, label};
}

void SummaryStrip::setFigures(qint64 totalSeconds, qint64 focusSeconds, qsizetype taskCount)
{
    m_total = totalSeconds;
    m_focus = focusSeconds;
    m_tasks = taskCount;
    relabel();
}

void SummaryStrip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        relabel();
}

void SummaryStrip::relabel()
{
    const QString values[] = {formatSummaryDuration(m_total), formatSummaryDuration(m_focus), QString::number(m_tasks)};
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const Chip& c = m_chips[i];
        c.value->setText(values[i]);
        c.caption->setText(t(c.label));
        c.box->setAccessibleName(c.caption->text() + u": "_s + values[i]);
    }
}

// ---- list rows -------------------------------------------------------------------------------------------------

ListRow::ListRow(const Look& look, std::function<void()> onTap, QWidget* parent) : QWidget(parent)
{
    setLook(look);
    setOnTap(std::move(onTap));
}

void ListRow::setLook(const Look& look)
{
    if (look == m_look && !accessibleName().isEmpty())
        return;
    m_look = look;
    setAccessibleName(look.text);
    if (m_onTap)
        setAccessibleSelected(*this, look.selected);
    setMinimumHeight(look.textLines > 1 ? 44 : kListRowHeight);
    update();
}

void ListRow::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    offerChoice(*this, QAccessible::ListItem, m_onTap ? std::function<void()>([this] { tap(); }) : std::function<void()>());
    if (m_onTap)
        setAccessibleSelected(*this, m_look.selected);
}

QColor ListRow::tint() const
{
    if (!m_look.selected)
        return Qt::transparent;
    return m_look.tint.value_or(withOpacity(m_look.dot, 0.1));
}

void ListRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_look.dividerAbove) {
        painter.fillRect(QRect(0, 0, width(), 1), AppStyle::colors(*this).divider);
        painter.translate(0, 1);
    }
    const int height = this->height() - (m_look.dividerAbove ? 1 : 0);
    if (m_look.selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint());
        painter.drawRoundedRect(QRectF(0, 1, width(), height - 2), 6, 6);
    }
    const QColor text = AppStyle::colors(*this).onSurface;
    const QColor muted = grey(*this);
    QColor dot = m_look.dot;
    if (m_look.dimmed)
        dot = withOpacity(dot, 0.2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QPointF(12, height / 2.0), 4, 4);

    QFont trailingFont = font();
    if (m_look.monospaceTrailing)
        trailingFont.setFamily(u"monospace"_s);
    trailingFont = textStyleFont(trailingFont, TextStyle::Caption);
    const int trailingWidth = QFontMetrics(trailingFont).horizontalAdvance(m_look.trailing);
    painter.setFont(trailingFont);
    painter.setPen(m_look.dimmed || m_look.monospaceTrailing ? muted : text);
    const QRect trailingBox(width() - trailingWidth - 8, 0, trailingWidth, height);
    painter.drawText(trailingBox, Qt::AlignVCenter | Qt::AlignRight, m_look.trailing);

    QFont titleFont = textStyleFont(font(), TextStyle::Label);
    titleFont.setBold(m_look.selected);
    painter.setFont(titleFont);
    painter.setPen(m_look.dimmed ? muted : (m_look.selected && m_look.accentTitle ? themeColor(ColorRole::Accent) : text));
    const QRect titleBox(24, 0, trailingBox.left() - 24 - 8, height);
    const QFontMetrics metrics(titleFont);
    if (m_look.textLines > 1 && metrics.horizontalAdvance(m_look.text) > titleBox.width()) {
        // Two lines, the second cut with an ellipsis.
        int cut = m_look.text.size();
        while (cut > 1 && metrics.horizontalAdvance(m_look.text.left(cut)) > titleBox.width())
            --cut;
        const qsizetype space = m_look.text.lastIndexOf(u' ', cut);
        if (space > 0)
            cut = space + 1; // break between words where there is a space
        const QString first = m_look.text.left(cut);
        const QString second = metrics.elidedText(m_look.text.mid(cut), Qt::ElideRight, titleBox.width());
        painter.drawText(titleBox.adjusted(0, 4, 0, -height / 2), Qt::AlignLeft | Qt::AlignBottom, first);
        painter.drawText(titleBox.adjusted(0, height / 2, 0, -4), Qt::AlignLeft | Qt::AlignTop, second);
    } else {
        painter.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(m_look.text, Qt::ElideRight, titleBox.width()));
    }
}

void ListRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ListRow::tap()
{
    const auto run = m_onTap; // the tap may rebuild the list and delete this row
    if (run)
        run();
}

// ---- header controls -------------------------------------------------------------------------------------------

DateNavigator::DateNavigator(DateTimePicker& picker, QWidget* parent)
    : QFrame(parent), m_previous(new QToolButton(this)), m_label(new QToolButton(this)), m_next(new QToolButton(this))
{
    setObjectName(u"dateNavigator"_s);
    setFixedHeight(28);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(0);
    m_label->setCursor(Qt::PointingHandCursor);
    setTextStyle(*m_label, TextStyle::CaptionStrong);
    setTone(*m_label, ColorRole::Accent);
    for (QToolButton* button : {m_previous, m_next})
        button->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_previous);
    row->addWidget(m_label);
    row->addWidget(m_next);
    connect(m_previous, &QToolButton::clicked, this, &DateNavigator::previous);
    connect(m_next, &QToolButton::clicked, this, &DateNavigator::next);
    connect(m_label, &QToolButton::clicked, this, [this, &picker] {
        spawn([](QPointer<DateNavigator> self, DateTimePicker& picker, QDate initial, QDate last) -> QCoro::Task<> {
            // Opened from the date itself, which takes the keys back when the picker closes.
            const std::optional<QDate> day = co_await picker.pickDate(self->m_label, initial, QDate(2020, 1, 1), last);
            if (self && day)
                emit self->datePicked(*day);
        }(QPointer(this), picker, m_selected, m_today), "insightsPickDate");
    });
}

void DateNavigator::setPeriod(InsightsScope scope, const QDateTime& selected, const DateTimeRange& range,
                              const QDateTime& now)
{
    m_selected = selected.date();
    m_today = now.date();
    const bool onToday = m_selected == m_today;
    m_previous->setIcon(QIcon(glyph(Glyph::ChevronLeft, themeColor(ColorRole::Accent), 18)));
    m_previous->setAccessibleName(t(kPreviousPeriod));
    m_previous->setToolTip(t(kPreviousPeriod));
    m_next->setIcon(QIcon(glyph(Glyph::ChevronRight, onToday ? grey(*this) : themeColor(ColorRole::Accent), 18)));
    m_next->setAccessibleName(t(kNextPeriod));
    m_next->setToolTip(t(kNextPeriod));
    m_next->setEnabled(!onToday);
    m_label->setText(dateLabel(scope, selected, range, now));
    m_label->setAccessibleName(t(kPickDay) + u": "_s + m_label->text());
}

SegmentedButton* scopeSelector(InsightsScope scope, std::function<void(InsightsScope)> onChanged, QWidget* parent)
{
    auto* selector = new SegmentedButton({t(kDay), t(kWeek), t(kMonth), t(kYear)}, parent);
    selector->setCurrentIndex(static_cast<int>(scope));
    QObject::connect(selector, &SegmentedButton::currentChanged, selector,
                     [onChanged = std::move(onChanged)](int index) { onChanged(static_cast<InsightsScope>(index)); });
    return selector;
}

} // namespace orvane::insightsui
