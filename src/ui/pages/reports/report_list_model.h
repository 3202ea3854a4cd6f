#pragma once

#include "core/records/ai_report.h"
#include "ui/kit/keyed_rows_model.h"

namespace orvane {

// One tab's list of AI reports, newest first; a reload diffs by report id.
class ReportListModel final : public KeyedRowsModel<AiReport> {
public:
    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    QString idOf(const AiReport& report) const override { return report.id; }
};

} // namespace orvane
