#pragma once

#include "ui/state/async_provider.h"

#include <QColor>
#include <QHash>

#include <functional>

namespace orvane {

class AppContext;

// The category colours as a page's state awaits them while it assembles its data.
using CategoryColorSource = std::function<QCoro::Task<QHash<QString, QColor>>()>;

// The display colour of every live usage category by its id, for the views that colour time by category.
// Reloads when a sync names "usage_types" and when a local write of the categories invalidates it. Ids
// without a live category (such as "default") have no entry; each reader picks its own colour for them. The
// home page and the insights read their colours here and nowhere else.
class CategoryColorState final : public AsyncProvider<QHash<QString, QColor>> {
    Q_OBJECT
public:
    // The one state of the app context, made and loaded on first use.
    static CategoryColorState& of(AppContext& context);

    // The map once no load is under way (the last one held after a failed load; empty without any, and when the
    // state ends first).
    QCoro::Task<QHash<QString, QColor>> colors();
    // What the pages are given: the app's state's colors().
    static CategoryColorSource sourceOf(AppContext& context);

protected:
    QCoro::Task<QHash<QString, QColor>> build() override;

private:
    explicit CategoryColorState(AppContext& context);
    AppContext& m_context;
};

} // namespace orvane
