#include "ui/components/mini_calendar.h"

#include "core/clock.h"
#include "ui/kit/accessible_actions.h"
#include "ui/kit/kit_texts.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr Bi kToday{u"Today", u"今天"};
constexpr Bi kWeekDays[7] = {{u"S", u"日"}, {u"M", u"一"}, {u"T", u"二"}, {u"W", u"三"},
                             {u"T", u"四"}, {u"F", u"五"}, {u"S", u"六"}};
constexpr int kCell = 32;

const char* kindName(MonthGrid::DayKind kind)
{
    switch (kind) {
    case MonthGrid::DayKind::Selected:
        return "selected";
    case MonthGrid::DayKind::Within:
        return "within";
    case MonthGrid::DayKind::Today:
        return "today";
    case MonthGrid::DayKind::Other:
        break;
    }
    return "other";
}

} // namespace

MiniCalendar::MiniCalendar(const Clock& clock, QDateTime selectedDate, DateSelected onDateSelected, QWidget* parent)
    : QFrame(parent), m_clock(clock), m_selectedFirst(selectedDate.date()), m_selectedLast(m_selectedFirst),
      m_onDateSelected(std::move(onDateSelected)), m_currentMonth(m_selectedFirst)
{
    setObjectName(u"miniCalendar"_s);
    setFixedWidth(kWidth);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 4);
    shadow->setColor(withOpacity(themeColor(ColorRole::Shadow), 0.1));
    setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    auto chevron = [this](Qt::ArrowType arrow, const Bi& name) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setAutoRaise(true);
        button->setIconSize(QSize(20, 20));
        button->setToolTip(t(name));
        button->setAccessibleName(t(name));
        return button;
    };
    m_previous = chevron(Qt::LeftArrow, text::kPreviousMonth);
    m_next = chevron(Qt::RightArrow, text::kNextMonth);
    m_title = new QLabel(this);
    m_title->setObjectName(u"miniCalendarTitle"_s);
    setTextStyle(*m_title, TextStyle::Strong);
    m_title->setAlignment(Qt::AlignCenter);
    header->addWidget(m_previous);
    header->addStretch();
    header->addWidget(m_title);
    header->addStretch();
    header->addWidget(m_next);
    column->addLayout(header);
    column->addSpacing(16);

    auto* weekRow = new QHBoxLayout;
    weekRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(t(kWeekDays[i]), this);
        label->setObjectName(u"miniCalendarWeekDay"_s);
        setTextStyle(*label, TextStyle::CaptionStrong);
        label->setFixedWidth(kCell);
        label->setAlignment(Qt::AlignCenter);
        m_weekDays << label;
        weekRow->addWidget(label);
        if (i < 6)
            weekRow->addStretch();
    }
    column->addLayout(weekRow);
    column->addSpacing(8);

    m_days = new QGridLayout;
    m_days->setContentsMargins(0, 0, 0, 0);
    m_days->setHorizontalSpacing(0);
    m_days->setVerticalSpacing(8);
    column->addLayout(m_days);

    connect(m_previous, &QToolButton::clicked, this, [this] { showMonth(m_currentMonth.previous()); });
    connect(m_next, &QToolButton::clicked, this, [this] { showMonth(m_currentMonth.next()); });
    showMonth(m_currentMonth);
}

void MiniCalendar::setSelectedDate(QDateTime selectedDate)
{
    setSelectedDays(selectedDate.date(), selectedDate.date());
}

void MiniCalendar::setSelectedDays(QDate first, QDate last)
{
    m_selectedFirst = first;
    m_selectedLast = last;
    styleDays();
}

void MiniCalendar::limitTo(QDate first, QDate last)
{
    m_first = first;
    m_last = last;
    showMonth(m_currentMonth);
}

bool MiniCalendar::selectable(const QDate& date) const
{
    return (!m_first.isValid() || date >= m_first) && (!m_last.isValid() || date <= m_last);
}

QPushButton* MiniCalendar::dayButton(int day) const
{
    return day >= 1 && day <= m_dayButtons.size() ? m_dayButtons[day - 1] : nullptr;
}

void MiniCalendar::keyPressEvent(QKeyEvent* event)
{
    const bool back = event->key() == Qt::Key_PageUp;
    if (!back && event->key() != Qt::Key_PageDown) {
        QFrame::keyPressEvent(event);
        return;
    }
    if (!(back ? m_previous : m_next)->isEnabled())
        return;
    // A focused day goes with the month: the focus moves to the same day of the new one, or to its last.
    const MonthGrid month = back ? m_currentMonth.previous() : m_currentMonth.next();
    const int focusedDay = int(m_dayButtons.indexOf(focusWidget())) + 1;
    if (focusedDay > 0)
        focusDay(month.firstDay().addDays(std::min(focusedDay, month.days()) - 1));
    else
        showMonth(month);
}

bool MiniCalendar::eventFilter(QObject* watched, QEvent* event)
{
    const qsizetype focused = m_dayButtons.indexOf(qobject_cast<QPushButton*>(watched));
    if (focused < 0 || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    int step = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -7;
        break;
    case Qt::Key_Down:
        step = 7;
        break;
    default:
        return QFrame::eventFilter(watched, event);
    }
    focusDay(m_currentMonth.firstDay().addDays(focused + step));
    return true;
}

void MiniCalendar::focusDay(QDate date)
{
    if (m_first.isValid())
        date = std::max(date, m_first);
    if (m_last.isValid())
        date = std::min(date, m_last);
    if (date.year() != m_currentMonth.firstDay().year() || date.month() != m_currentMonth.firstDay().month())
        showMonth(MonthGrid(date), date);
    else
        m_dayButtons[date.day() - 1]->setFocus(Qt::OtherFocusReason);
}

void MiniCalendar::showMonth(const MonthGrid& month, QDate keysTo)
{
    m_currentMonth = month;
    m_title->setText(activeLocale().toString(month.firstDay(), u"MMMM yyyy"_s));
    m_previous->setEnabled(!m_first.isValid() || month.firstDay() > m_first);
    m_next->setEnabled(!m_last.isValid() || month.firstDay().addDays(month.days() - 1) < m_last);
    // The days that go stay until the new ones are made, so that the keys pass straight from one to the other and
    // a screen reader hears of no control between them.
    QList<QWidget*> going;
    while (QLayoutItem* item = m_days->takeAt(0)) {
        going << item->widget();
        delete item;
    }
    buildDays();
    if (keysTo.isValid())
        m_dayButtons[keysTo.day() - 1]->setFocus(Qt::OtherFocusReason);
    for (QWidget* day : std::as_const(going)) {
        day->hide();
        day->deleteLater(); // the key that brought the new month may still be on its way through one of them
    }
}

void MiniCalendar::buildDays()
{
    m_dayButtons.clear();
    const QLocale dateLocale = activeLocale();
    for (int row = 0; row < m_currentMonth.rows(); ++row) {
        for (int column = 0; column < 7; ++column) {
            const int day = m_currentMonth.dayAt(row, column);
            if (day == 0) {
                auto* empty = new QWidget(this);
                empty->setFixedSize(kCell, kCell);
                m_days->addWidget(empty, row, column, Qt::AlignCenter);
                empty->show();
                continue;
            }
            const QDate date = m_currentMonth.firstDay().addDays(day - 1);
            auto* button = new QPushButton(QString::number(day), this);
            button->setObjectName(u"miniCalendarDay"_s);
            setTextStyle(*button, TextStyle::Label);
            button->setFixedSize(kCell, kCell);
            button->setCursor(Qt::PointingHandCursor);
            button->setAccessibleName(dateLocale.toString(date, QLocale::LongFormat));
            button->setEnabled(selectable(date));
            connect(button, &QPushButton::clicked, this, [this, date] {
                if (m_onDateSelected)
                    m_onDateSelected(date.startOfDay());
            });
            button->installEventFilter(this);
            m_days->addWidget(button, row, column, Qt::AlignCenter);
            button->show(); // now, not a turn later: it may take the keys at once
            m_dayButtons << button;
        }
    }
    styleDays();
}

void MiniCalendar::styleDays()
{
    const QDate today = m_clock.now().date();
    QPushButton* keysGoTo = nullptr; // the selected day, else the first that can be picked
    for (int i = 0; i < m_dayButtons.size(); ++i) {
        const QDate date = m_currentMonth.firstDay().addDays(i);
        QPushButton* button = m_dayButtons[i];
        const MonthGrid::DayKind kindOfDay = MonthGrid::kindOf(date, m_selectedFirst, m_selectedLast, today);
        if (button->isEnabled() && (!keysGoTo || (date == m_selectedFirst && kindOfDay == MonthGrid::DayKind::Selected)))
            keysGoTo = button;
        // Screen readers tell the selected days by their state and today by its description.
        setAccessibleSelected(*button, kindOfDay == MonthGrid::DayKind::Selected || kindOfDay == MonthGrid::DayKind::Within);
        button->setAccessibleDescription(date == today ? t(kToday) : QString());
        const char* kind = kindName(kindOfDay);
        if (button->property("kind").toByteArray() == kind)
            continue;
        button->setProperty("kind", QByteArray(kind));
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
    if (focusProxy() != keysGoTo)
        setFocusProxy(keysGoTo);
}

} // namespace orvane
