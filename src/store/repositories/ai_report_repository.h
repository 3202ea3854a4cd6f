#pragma once

#include "core/records/ai_report.h"
#include "store/repositories/store_repository.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// AI reports: a day's daily report for the home page, the lists of the reports page, and their clean-up.
class AiReportRepository final : public StoreRepository {
public:
    using StoreRepository::StoreRepository;

    // The live daily report of a date (text "yyyy-MM-dd").
    std::optional<AiReport> getDailyReport(const QString& date);
    // The live reports of a type ("daily", "weekly", "monthly"), newest period first.
    QList<AiReport> getReportsByType(const QString& reportType, int limit);
    // Keeps the latest live report of each type and date; returns how many others were soft-deleted.
    int deduplicateReports();
};

} // namespace orvane
