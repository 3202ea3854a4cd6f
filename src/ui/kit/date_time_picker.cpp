#include "ui/kit/date_time_picker.h"

#include "ui/kit/kit_texts.h"
#include "ui/kit/overlay.h"
#include "ui/style/typography.h"
#include "ui/text/language.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// The frame of every picker: a title, the field, Cancel and OK. OK finishes the overlay with what `value`
// reads at that moment.
QWidget* pickerFrame(const QString& title, QWidget* field, std::function<QVariant()> value,
                     const QString& confirmText = t(text::kOk))
{
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 16, 20, 12);
    auto* heading = new QLabel(title, frame);
    heading->setObjectName(u"pickerTitle"_s);
    Overlay::nameByTitle(*heading);
    setTextStyle(*heading, TextStyle::Heading);
    layout->addWidget(heading);
    field->setParent(frame);
    frame->setFocusProxy(field); // the keys go to the field as the picker opens
    layout->addWidget(field, 1);
    auto* buttons = new QDialogButtonBox(frame);
    QPushButton* cancel = buttons->addButton(t(text::kCancel), QDialogButtonBox::RejectRole);
    QPushButton* ok = buttons->addButton(confirmText, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"pickerOk"_s);
    cancel->setObjectName(u"pickerCancel"_s);
    layout->addWidget(buttons);
    QObject::connect(cancel, &QPushButton::clicked, frame, [frame] { Overlay::containing(frame)->finish(); });
    QObject::connect(ok, &QPushButton::clicked, frame,
                     [frame, value = std::move(value)] { Overlay::containing(frame)->finish(value()); });
    return frame;
}

QCalendarWidget* calendar(QDate initial, QDate first, QDate last)
{
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(u"pickerCalendar"_s);
    calendar->setLocale(activeLocale()); // month and day names in the interface's language
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (first.isValid())
        calendar->setMinimumDate(first);
    if (last.isValid())
        calendar->setMaximumDate(last);
    calendar->setSelectedDate(initial);
    // Qt leaves its month arrows without a name: a screen reader would meet two blank buttons.
    const std::pair<const char*, Bi> arrows[] = {{"qt_calendar_prevmonth", text::kPreviousMonth},
                                                 {"qt_calendar_nextmonth", text::kNextMonth}};
    for (const auto& [name, label] : arrows) {
        if (auto* arrow = calendar->findChild<QToolButton*>(QString::fromLatin1(name))) {
            arrow->setAccessibleName(t(label));
            arrow->setToolTip(t(label));
        }
    }
    return calendar;
}

// Clicks alternate between the start and the end of the range; the days between are tinted.
class RangeCalendar final : public QObject {
public:
    RangeCalendar(QCalendarWidget* calendar, DateRange initial) : QObject(calendar), m_calendar(calendar), m_range(initial)
    {
        connect(calendar, &QCalendarWidget::clicked, this, [this](QDate day) {
            if (m_pickingEnd && day >= m_range.start) {
                m_range.end = day;
                m_pickingEnd = false;
            } else {
                m_range = {day, day};
                m_pickingEnd = true;
            }
            paint();
        });
        paint();
    }
    DateRange range() const { return m_range; }

private:
    void paint()
    {
        m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
        QTextCharFormat tint;
        QColor accent = m_calendar->palette().color(QPalette::Highlight);
        accent.setAlpha(0x40);
        tint.setBackground(accent);
        for (QDate day = m_range.start; day.isValid() && day <= m_range.end; day = day.addDays(1))
            m_calendar->setDateTextFormat(day, tint);
    }

    QCalendarWidget* m_calendar;
    DateRange m_range;
    bool m_pickingEnd = false;
};

class OverlayDateTimePicker final : public DateTimePicker {
public:
    QCoro::Task<std::optional<QDate>> pickDate(QWidget* context, QDate initial, QDate first, QDate last) override
    {
        QCalendarWidget* field = calendar(initial, first, last);
        const QVariant answer = co_await Overlay::show(
            context, pickerFrame(t(text::kPickDate), field, [field] { return QVariant(field->selectedDate()); }));
        co_return answer.isValid() ? std::optional(answer.toDate()) : std::nullopt;
    }

    QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget* context, DateRange initial, QDate first,
                                                        QDate last) override
    {
        QCalendarWidget* field = calendar(initial.start, first, last);
        auto* range = new RangeCalendar(field, initial);
        const QVariant answer = co_await Overlay::show(
            context, pickerFrame(
                         t(text::kPickDateRange), field,
                         [range] { return QVariant(QVariantList{range->range().start, range->range().end}); },
                         t(text::kConfirm)));
        if (!answer.isValid())
            co_return std::nullopt;
        const QVariantList ends = answer.toList();
        co_return DateRange{ends.value(0).toDate(), ends.value(1).toDate()};
    }

    QCoro::Task<std::optional<QTime>> pickTime(QWidget* context, QTime initial) override
    {
        auto* field = new QTimeEdit(initial);
        field->setObjectName(u"pickerTime"_s);
        field->setDisplayFormat(u"HH:mm"_s);
        field->setAccessibleName(t(text::kPickTime));
        const QVariant answer = co_await Overlay::show(
            context, pickerFrame(t(text::kPickTime), field, [field] { return QVariant(field->time()); }),
            {.maxWidth = 320});
        co_return answer.isValid() ? std::optional(answer.toTime()) : std::nullopt;
    }
};

} // namespace

DateTimePicker& DateTimePicker::standard()
{
    static OverlayDateTimePicker picker;
    return picker;
}

} // namespace orvane
