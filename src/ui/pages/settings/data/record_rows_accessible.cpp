#include "ui/pages/settings/data/record_rows_accessible.h"

#include "ui/kit/in_view_accessible.h"
#include "ui/pages/settings/data/record_delegate.h"
#include "ui/pages/settings/data/usage_events_model.h"

#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QListView>
#include <QPointer>

#include <array>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr const char* kDescribesRecordRows = "describesRecordRows";

// One event of the list, followed by its id wherever a reload moves it.
class RecordRowRef {
public:
    RecordRowRef(QListView* view, QString eventId) : m_view(view), m_eventId(std::move(eventId)) {}

    QListView* view() const { return m_view; }
    UsageEventsModel* model() const { return m_view ? dynamic_cast<UsageEventsModel*>(m_view->model()) : nullptr; }
    RecordDelegate* delegate() const { return m_view ? qobject_cast<RecordDelegate*>(m_view->itemDelegate()) : nullptr; }

    int row() const
    {
        const UsageEventsModel* events = model();
        if (!events)
            return -1;
        if (m_lastRow >= 0 && m_lastRow < events->rowCount() && events->rowAt(m_lastRow).id == m_eventId)
            return m_lastRow;
        m_lastRow = events->rowOf(m_eventId);
        return m_lastRow;
    }
    QModelIndex index(int column = 0) const
    {
        const int at = row();
        return at < 0 ? QModelIndex() : model()->index(at, column);
    }
    const UsageEvent& event() const { return model()->rowAt(row()); } // only while valid
    QString cellText(int column) const { return index(column).data(Qt::AccessibleTextRole).toString(); }
    bool isValid() const { return row() >= 0 && delegate(); }

    QRect globalRect(const QRect& inViewport) const
    {
        return QRect(m_view->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }
    QRect rowRect() const { return m_view->visualRect(index()); }

private:
    QPointer<QListView> m_view;
    QString m_eventId;
    mutable int m_lastRow = -1;
};

// A column of a row: its text, or (the last column) the edit button.
class RecordCellAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RecordCellAccessible(RecordRowRef ref, int column, QAccessible::Id rowId)
        : m_ref(std::move(ref)), m_column(column), m_rowId(rowId)
    {
    }

    bool isValid() const override { return m_ref.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_ref.view() ? m_ref.view()->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::accessibleInterface(m_rowId); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return isButton() ? QAccessible::Button : QAccessible::StaticText; }

    QString text(QAccessible::Text kind) const override
    {
        return isValid() && kind == QAccessible::Name ? m_ref.cellText(m_column) : QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect row = m_ref.rowRect();
        QRect cell = row;
        if (isButton())
            cell = m_ref.delegate()->editButtonRect(row, m_ref.event());
        else if (m_ref.delegate()->isWide())
            cell = recordColumns(row.adjusted(0, 0, 0, -1)).at(m_column);
        return m_ref.globalRect(cell.isEmpty() ? row : cell);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.disabled = !canEdit() && isButton();
        state.offscreen = !m_ref.view()->viewport()->rect().intersects(m_ref.rowRect()) || isScrolledOutOfView(*m_ref.view());
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface && isButton() ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return canEdit() ? QStringList{pressAction()} : QStringList(); }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && canEdit())
            emit m_ref.delegate()->editRequested(m_ref.index()); // what a click on the pencil does
    }

private:
    bool isButton() const { return m_column == UsageEventsModel::Action; }
    bool canEdit() const
    {
        return isButton() && isValid() && m_ref.view()->isEnabled() && !UsageEventsModel::isIdle(m_ref.event());
    }

    RecordRowRef m_ref;
    int m_column;
    QAccessible::Id m_rowId;
};

class RecordRowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit RecordRowAccessible(RecordRowRef ref) : m_ref(std::move(ref)) {}

    ~RecordRowAccessible() override
    {
        for (QAccessible::Id id : m_cells) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int rowIndex() const { return m_ref.row(); }

    bool isValid() const override { return m_ref.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_ref.view() ? m_ref.view()->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_ref.view()); }
    int childCount() const override { return isValid() ? UsageEventsModel::ColumnCount : 0; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        QAccessible::Id& id = m_cells[index];
        if (!id) {
            const QAccessible::Id self = QAccessible::uniqueId(const_cast<RecordRowAccessible*>(this));
            id = QAccessible::registerAccessibleInterface(new RecordCellAccessible(m_ref, index, self));
        }
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < int(m_cells.size()); ++i) {
            if (m_cells[i] && QAccessible::accessibleInterface(m_cells[i]) == child)
                return i;
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* cell = child(i);
            if (cell && cell->rect().contains(x, y))
                return cell;
        }
        return nullptr;
    }

    // The row says what it holds, not only when: "09:00:00-09:30:00, Editor, Report.txt, work".
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        if (kind == QAccessible::Description)
            return m_ref.cellText(UsageEventsModel::Key);
        if (kind != QAccessible::Name)
            return {};
        QStringList parts;
        for (int column : {UsageEventsModel::Time, UsageEventsModel::App, UsageEventsModel::Title, UsageEventsModel::Category})
            parts << m_ref.cellText(column);
        return parts.join(u", "_s);
    }

    QRect rect() const override { return isValid() ? m_ref.globalRect(m_ref.rowRect()) : QRect(); }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const QListView* view = m_ref.view();
        const QModelIndex index = m_ref.index();
        state.disabled = !view->isEnabled();
        state.selectable = true;
        state.selected = view->selectionModel() && view->selectionModel()->isSelected(index);
        state.focusable = true;
        state.focused = view->hasFocus() && view->currentIndex() == index;
        state.offscreen = !view->viewport()->rect().intersects(m_ref.rowRect()) || isScrolledOutOfView(*view);
        if (opensDetails()) {
            state.expandable = true;
            state.expanded = m_ref.delegate()->isExpanded(m_ref.event().id.value_or(QString()));
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && m_ref.view()->isEnabled() ? QStringList{toggleAction()} : QStringList();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // What a click does: on a card with details, its title line opens or closes them; elsewhere the row is chosen.
    void doAction(const QString& action) override
    {
        if (action != toggleAction() || !isValid() || !m_ref.view()->isEnabled())
            return;
        const QModelIndex index = m_ref.index();
        if (opensDetails()) {
            RecordDelegate* delegate = m_ref.delegate();
            delegate->setExpanded(index, !delegate->isExpanded(m_ref.event().id.value_or(QString())));
            return;
        }
        if (QItemSelectionModel* selection = m_ref.view()->selectionModel())
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }

private:
    bool opensDetails() const { return !m_ref.delegate()->isWide() && !UsageEventsModel::isIdle(m_ref.event()); }

    RecordRowRef m_ref;
    mutable std::array<QAccessible::Id, UsageEventsModel::ColumnCount> m_cells{};
};

// The list: its rows are the events, in the model's order.
class RecordListAccessible final : public InViewAccessibleWidget {
public:
    explicit RecordListAccessible(QListView* view) : InViewAccessibleWidget(view, QAccessible::List)
    {
        // Rows of events that went (another day, a reload) are let go.
        if (QAbstractItemModel* events = view->model()) {
            m_watch = {QObject::connect(events, &QAbstractItemModel::rowsRemoved, view, [this] { dropGoneRows(); }),
                       QObject::connect(events, &QAbstractItemModel::modelReset, view, [this] { dropGoneRows(); })};
        }
    }

    ~RecordListAccessible() override
    {
        for (const QMetaObject::Connection& connection : m_watch)
            QObject::disconnect(connection);
        for (QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return model() ? model()->rowCount() : 0; }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        const QString eventId = model()->rowAt(index).id.value_or(QString());
        QAccessible::Id& id = m_rows[eventId];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new RecordRowAccessible(RecordRowRef(view(), eventId)));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (QAccessible::Id id : std::as_const(m_rows)) {
            if (QAccessible::accessibleInterface(id) == child)
                return static_cast<const RecordRowAccessible*>(child)->rowIndex();
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

private:
    QListView* view() const { return static_cast<QListView*>(widget()); }
    UsageEventsModel* model() const { return dynamic_cast<UsageEventsModel*>(view()->model()); }

    void dropGoneRows()
    {
        for (auto row = m_rows.begin(); row != m_rows.end();) {
            if (model() && model()->rowOf(row.key()) >= 0) {
                ++row;
                continue;
            }
            QAccessible::deleteAccessibleInterface(row.value());
            row = m_rows.erase(row);
        }
    }

    mutable QHash<QString, QAccessible::Id> m_rows; // by event id
    std::array<QMetaObject::Connection, 2> m_watch;
};

QAccessibleInterface* recordListFactory(const QString&, QObject* object)
{
    auto* view = qobject_cast<QListView*>(object);
    return view && view->property(kDescribesRecordRows).toBool() ? new RecordListAccessible(view) : nullptr;
}

} // namespace

void describeRecordRows(QListView& view)
{
    static const bool installed = [] {
        QAccessible::installFactory(recordListFactory);
        return true;
    }();
    Q_UNUSED(installed);
    view.setProperty(kDescribesRecordRows, true);
    // With a screen reader connected Qt builds the list's own node as soon as the list changes (a model set on it):
    // that flat table of cells gives way to this one.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&view);
    if (made && !dynamic_cast<RecordListAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace orvane
