#pragma once

#include "ui/state/async_provider.h"

#include <QColor>
#include <QHash>

namespace orvane {

class AppContext;

// The display colour of every live usage category by its id, for the views that colour time by category.
// Reloads when a sync names "usage_types" and when a local write of the categories invalidates it. Ids
// without a live category (such as "default") have no entry; each reader picks its own colour for them.
class CategoryColorState final : public AsyncProvider<QHash<QString, QColor>> {
    Q_OBJECT
public:
    // The one state of the app context, made and loaded on first use.
    static CategoryColorState& of(AppContext& context);

    // "#RRGGBB" opaque or "#AARRGGBB" (the "#" optional); anything else grey #9E9E9E at 50 % opacity.
    static QColor parseColor(const std::optional<QString>& text);

protected:
    QCoro::Task<QHash<QString, QColor>> build() override;

private:
    explicit CategoryColorState(AppContext& context);
    AppContext& m_context;
};

} // namespace orvane
