#pragma once

#include "ui/kit/keyed_rows_model.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace orvane {

// A virtualised column of row widgets that follows a keyed model, for long lists of live rows: rows are built
// as they come near the visible part of the scroll area, and after that only the rows the model reports as
// inserted or changed are built again, so scroll position, focus and anything typed in other rows stay. A
// changed row that is being typed in is rebuilt only once the focus has left the field.
//
//     auto* list = new LazyRowList(m_model, scrollArea, 8, holder);
//     list->setBuilder([this](int row, QWidget* parent) { return rowFor(m_shown.at(row), parent); });
class LazyRowList final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(int row, QWidget* parent)>;
    LazyRowList(KeyedRowsModelBase& model, QScrollArea* area, int spacing, QWidget* parent = nullptr);

    void setBuilder(Builder build) { m_build = std::move(build); }
    // Builds rows until the offset can be scrolled to.
    void ensureReachable(int offset);
    int built() const { return static_cast<int>(m_widgets.size()); }
    QWidget* rowWidget(const QString& key) const; // none while not built

private:
    void buildMore();
    QWidget* make(int row);
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void moveRow(int from, int to);
    void changeRows(int first, int last);
    void reset();
    void refreshStale();

    KeyedRowsModelBase& m_model;
    QScrollArea* m_area;
    QVBoxLayout* m_layout;
    Builder m_build;
    QList<QPointer<QWidget>> m_widgets; // the built rows, which are always the first ones
    QSet<QString> m_stale;              // keys of changed rows kept while they hold the focus
};

} // namespace orvane
