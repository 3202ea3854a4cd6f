#pragma once

#include <QCoroTask>
#include <QDate>
#include <QTime>

#include <optional>

class QWidget;

namespace orvane {

// A span of whole days, both ends included.
struct DateRange {
    QDate start;
    QDate end;
    bool operator==(const DateRange&) const = default;
};

// Asks the user for a date, a range of dates or a time of day; nothing when they cancel. Pages take it by
// reference (standardDateTimePicker() in the app) so that tests pass a fake that answers at once.
//
//     const std::optional<QDate> day = co_await m_picker.pickDate(this, m_day, QDate(2020, 1, 1), today);
//     if (!self || !day) co_return;
class DateTimePicker {
public:
    virtual ~DateTimePicker() = default;
    virtual QCoro::Task<std::optional<QDate>> pickDate(QWidget* context, QDate initial, QDate first, QDate last) = 0;
    virtual QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget* context, DateRange initial, QDate first,
                                                                QDate last) = 0;
    virtual QCoro::Task<std::optional<QTime>> pickTime(QWidget* context, QTime initial) = 0;
};

} // namespace orvane
