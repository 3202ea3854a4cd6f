#pragma once

#include "ui/kit/date_time_picker.h"

#include <deque>

namespace orvane::test {

// Answers each pick at once with the next queued answer (nothing, i.e. cancelled, when none is queued) and
// counts the picks asked for.
class FakeDateTimePicker final : public DateTimePicker {
public:
    std::deque<std::optional<QDate>> dates;
    std::deque<std::optional<DateRange>> ranges;
    std::deque<std::optional<QTime>> times;
    int asked = 0;

    QCoro::Task<std::optional<QDate>> pickDate(QWidget*, QDate, QDate, QDate) override { co_return next(dates); }
    QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget*, DateRange, QDate, QDate) override
    {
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
