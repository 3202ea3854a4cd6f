#pragma once

#include "ui/kit/date_time_picker.h"

#include <QList>
#include <QPair>

#include <deque>

namespace orvane::test {

// Answers each pick at once with the next queued answer (nothing, i.e. cancelled, when none is queued),
// counts the picks asked for and keeps what each date or range pick was opened with.
class FakeDateTimePicker final : public DateTimePicker {
public:
    std::deque<std::optional<QDate>> dates;
    std::deque<std::optional<DateRange>> ranges;
    std::deque<std::optional<QTime>> times;
    int asked = 0;
    QList<QDate> initialDates;
    QList<DateRange> initialRanges;
    QList<QPair<QDate, QDate>> bounds; // first and last selectable day of each date or range pick

    QCoro::Task<std::optional<QDate>> pickDate(QWidget*, QDate initial, QDate first, QDate last) override
    {
        initialDates.append(initial);
        bounds.append({first, last});
        co_return next(dates);
    }
    QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget*, DateRange initial, QDate first, QDate last) override
    {
        initialRanges.append(initial);
        bounds.append({first, last});
        co_return next(ranges);
    }
    QCoro::Task<std::optional<QTime>> pickTime(QWidget*, QTime) override { co_return next(times); }

private:
    template<typename T>
    std::optional<T> next(std::deque<std::optional<T>>& queue)
    {
        ++asked;
        if (queue.empty())
            return std::nullopt;
        std::optional<T> answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

} // namespace orvane::test
