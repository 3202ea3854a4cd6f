#include "ui/pages/settings/data/usage_events_model.h"

#include "ui/pages/settings/data/data_texts.h"

namespace orvane {

QString UsageEventsModel::timeText(const UsageEvent& event, const QString& format)
{
    return event.startTime.toString(format) + u'-' + event.endTime.toString(format);
}

QString UsageEventsModel::titleText(const UsageEvent& event)
{
    if (isIdle(event))
        return t(text::data::kAwayFromKeyboard);
    const QString title = event.title.value_or(QString());
    return title.isEmpty() ? u"-"_s : title;
}

QString UsageEventsModel::chipText(const UsageEvent& event)
{
    return isIdle(event) ? u"idle"_s : event.type;
}

QVariant UsageEventsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const UsageEvent& event = rowAt(index.row());
    const bool idle = isIdle(event);
    const auto actionText = [idle] { return t(idle ? text::data::kIdleNotEditable : text::data::kEditCategory); };
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (index.column()) {
        case Time: return timeText(event, u"HH:mm:ss"_s);
        case App: return idle ? t(text::data::kIdle) : event.displayAppName();
        case Key: return event.key;
        case Title: return titleText(event);
        case Category: return chipText(event);
        case Action: return actionText();
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole && index.column() == Key)
        return event.key;
    if (role == Qt::ToolTipRole && index.column() == Action)
        return actionText();
    return {};
}

QVariant UsageEventsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static constexpr Bi kTitles[] = {text::data::kColumnTime,  text::data::kColumnApp,
                                     text::data::kColumnKey,   text::data::kColumnTitle,
                                     text::data::kColumnCategory, text::data::kColumnAction};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return t(kTitles[section]).toUpper();
}

} // namespace orvane
