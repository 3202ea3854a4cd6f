#pragma once

#include "core/records/usage_event.h"
#include "ui/kit/keyed_rows_model.h"

namespace orvane {

// The events of the record editor's day, one row per event under the six columns of its table: time, app,
// key, title, usage type and the edit action. A reload diffs by event id.
class UsageEventsModel final : public KeyedRowsModel<UsageEvent> {
public:
    enum Column { Time, App, Key, Title, Category, Action, ColumnCount };

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static bool isIdle(const UsageEvent& event) { return event.category == u"idle"_s; }
    static QString timeText(const UsageEvent& event, const QString& format);
    static QString titleText(const UsageEvent& event); // what the title column shows
    static QString chipText(const UsageEvent& event);

protected:
    QString idOf(const UsageEvent& event) const override { return event.id.value_or(QString()); }
    int columns() const override { return ColumnCount; }
};

} // namespace orvane
