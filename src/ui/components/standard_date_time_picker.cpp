#include "ui/components/standard_date_time_picker.h"

#include "core/clock.h"
#include "ui/components/mini_calendar.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/overlay.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr int kPickerWidth = 320;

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
    layout->addWidget(field, 1, Qt::AlignHCenter);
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

const Clock& wallClock()
{
    static const SystemClock clock;
    return clock;
}

// Home's month calendar, limited to the days that can be picked; a picked day goes to `picked` with the calendar.
MiniCalendar* calendar(QDate initial, QDate first, QDate last, std::function<void(MiniCalendar&, QDate)> picked)
{
    auto made = std::make_shared<MiniCalendar*>(nullptr); // only its own days call back: it lives then
    auto* calendar = new MiniCalendar(wallClock(), initial.startOfDay(),
                                      [made, picked = std::move(picked)](const QDateTime& day) { picked(**made, day.date()); });
    *made = calendar;
    calendar->setObjectName(u"pickerCalendar"_s);
    calendar->limitTo(first, last);
    return calendar;
}

// Picks alternate between the start and the end of the range; a day before the start starts it anew.
class RangeSelection final {
public:
    explicit RangeSelection(DateRange initial) : m_range(initial) {}

    DateRange pick(QDate day)
    {
        if (m_pickingEnd && day >= m_range.start) {
            m_range.end = day;
            m_pickingEnd = false;
        } else {
            m_range = {day, day};
            m_pickingEnd = true;
        }
        return m_range;
    }
    DateRange range() const { return m_range; }

private:
    DateRange m_range;
    bool m_pickingEnd = false;
};

// Each dialog is made before it is awaited: g++ 12 destroys the temporaries of an awaited expression twice.
class OverlayDateTimePicker final : public DateTimePicker {
public:
    QCoro::Task<std::optional<QDate>> pickDate(QWidget* context, QDate initial, QDate first, QDate last) override
    {
        // A picked day answers at once, as OK does for the day shown selected.
        MiniCalendar* field = calendar(initial, first, last, [](MiniCalendar& picker, QDate day) {
            Overlay::containing(&picker)->finish(day);
        });
        QWidget* frame = pickerFrame(t(text::kPickDate), field, [initial] { return QVariant(initial); });
        const Overlay::Options options{.maxWidth = kPickerWidth};
        const QVariant answer = co_await Overlay::show(context, frame, options);
        co_return answer.isValid() ? std::optional(answer.toDate()) : std::nullopt;
    }

    QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget* context, DateRange initial, QDate first,
                                                        QDate last) override
    {
        auto selection = std::make_shared<RangeSelection>(initial);
        MiniCalendar* field = calendar(initial.start, first, last, [selection](MiniCalendar& picker, QDate day) {
            const DateRange range = selection->pick(day);
            picker.setSelectedDays(range.start, range.end);
        });
        field->setSelectedDays(initial.start, initial.end);
        QWidget* frame = pickerFrame(
            t(text::kPickDateRange), field,
            [selection] { return QVariant(QVariantList{selection->range().start, selection->range().end}); },
            t(text::kConfirm));
        const Overlay::Options options{.maxWidth = kPickerWidth};
        const QVariant answer = co_await Overlay::show(context, frame, options);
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
        QWidget* frame = pickerFrame(t(text::kPickTime), field, [field] { return QVariant(field->time()); });
        const Overlay::Options options{.maxWidth = kPickerWidth};
        const QVariant answer = co_await Overlay::show(context, frame, options);
        co_return answer.isValid() ? std::optional(answer.toTime()) : std::nullopt;
    }
};

} // namespace

DateTimePicker& standardDateTimePicker()
{
    static OverlayDateTimePicker picker;
    return picker;
}

} // namespace orvane
