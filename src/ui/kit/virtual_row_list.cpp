#include "ui/kit/virtual_row_list.h"

#include "ui/kit/keyed_rows_model.h"
#include "ui/kit/overlay.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>
#include <limits>
#include <utility>

namespace orvane {

namespace {
// Whether the keys go into a field of `row`: making the row anew would take the field, and what was typed, from
// under them. A button of the row holding the focus (where an editor that closed leaves it) does not hold the row.
bool typingIn(const QWidget* row)
{
    QWidget* focus = QApplication::focusWidget();
    if (!row || !focus || !row->isAncestorOf(focus))
        return false;
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus)
        || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
}

// The widgets of a row that take the focus, in the order in which they were made; a control made of others (a spin
// box and its field) counts once, and moves with its parts.
void collectFocusStops(QWidget& widget, QList<QWidget*>& stops)
{
    const bool stop = widget.focusPolicy() != Qt::NoFocus;
    if (stop)
        stops.append(&widget);
    if (QWidget* proxy = widget.focusProxy(); stop && proxy && widget.isAncestorOf(proxy))
        return;
    for (QObject* child : widget.children()) {
        if (auto* part = qobject_cast<QWidget*>(child); part && !part->isWindow())
            collectFocusStops(*part, stops);
    }
}

// What a control is called: its accessible name, else a button's text.
QString nameOf(const QWidget& control)
{
    if (!control.accessibleName().isEmpty())
        return control.accessibleName();
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    return button ? button->text() : QString();
}

} // namespace

VirtualRowList::RowColumn::RowColumn(const QWidget& control, const QList<QWidget*>& stops)
    : kind(control.metaObject()), objectName(control.objectName()), name(nameOf(control))
{
    for (const QWidget* w : stops) {
        if (w == &control)
            break;
        place += w->metaObject() == kind ? 1 : 0;
    }
}

QWidget* VirtualRowList::RowColumn::in(const QList<QWidget*>& stops) const
{
    const auto same = std::ranges::find_if(stops, [this](const QWidget* w) {
        return w->metaObject() == kind && w->objectName() == objectName && nameOf(*w) == name;
    });
    if (same != stops.end())
        return *same;
    qsizetype left = place;
    for (QWidget* w : stops)
        if (w->metaObject() == kind && left-- == 0)
            return w;
    return nullptr;
}

namespace {

// Whether the keys are in the widget or one of its parts.
bool holdsFocus(const QWidget& widget)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == &widget || widget.isAncestorOf(focus));
}

// Watches the controls of the rows: calls `reached` with one that Tab or Shift+Tab gave the focus (a click or the
// program leave the view where it is), and `step` with Down or Up on a button, which Qt would take as Tab and Shift+Tab
// (a group of radio buttons keeps its arrows).
class RowControlWatch final : public QObject {
public:
    RowControlWatch(std::function<void(QWidget&)> reached, std::function<bool(bool down)> step, QObject* parent)
        : QObject(parent), m_reached(std::move(reached)), m_step(std::move(step))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                m_reached(*static_cast<QWidget*>(watched));
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const auto* button = qobject_cast<QAbstractButton*>(watched);
            const bool vertical = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
            if (vertical && button && !button->autoExclusive() && !button->group()
                && !(key->modifiers() & ~Qt::KeypadModifier))
                return m_step(key->key() == Qt::Key_Down);
        }
        return false;
    }

private:
    std::function<void(QWidget&)> m_reached;
    std::function<bool(bool down)> m_step;
};
} // namespace

VirtualRowList::VirtualRowList(Factory make, QWidget* parent)
    : QAbstractScrollArea(parent), m_make(std::move(make)),
      m_rowControlWatch(new RowControlWatch([this](QWidget& control) { bringIntoView(control); },
                                            [this](bool down) { return stepFocus(down); }, this))
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::NoRole); // the page shows through, as in a scroll area
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
}

VirtualRowList::VirtualRowList(KeyedRowsModelBase& model, Factory make, QWidget* parent)
    : VirtualRowList(std::move(make), parent)
{
    m_model = &model;
    followModel();
    listModelRows();
}

// A window closing as it is destroyed still moves the focus and sends events to the rows and the page after this
// list's members are gone: nothing may reach them from then on.
VirtualRowList::~VirtualRowList()
{
    disconnect(m_focusWatch);
    for (QWidget* widget : std::as_const(m_widgets))
        widget->removeEventFilter(this);
    for (QWidget* widget : std::as_const(m_spares))
        widget->removeEventFilter(this);
    for (const QPointer<QWidget>& widget : std::as_const(m_replaced))
        if (widget)
            widget->removeEventFilter(this);
    if (m_pageViewport)
        m_pageViewport->removeEventFilter(this);
}

void VirtualRowList::followModel()
{
    const auto relist = [this] {
        if (m_model->isSettling())
            m_relistWhenSettled = true;
        else
            listModelRows();
    };
    connect(m_model, &QAbstractItemModel::rowsInserted, this, relist);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, relist);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, relist);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, relist);
    connect(m_model, &KeyedRowsModelBase::settled, this, [this] {
        if (std::exchange(m_relistWhenSettled, false))
            listModelRows();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_rows.clear(); // every row is new, whatever its key
        setRows({});
        listModelRows();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { changeModelRows(from.row(), to.row()); });
    // Queued: the focus also moves while windows close, when no row should be made.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!m_stale.isEmpty())
            QMetaObject::invokeMethod(this, &VirtualRowList::refreshStale, Qt::QueuedConnection);
    });
}

void VirtualRowList::listModelRows()
{
    QList<Row> rows;
    rows.reserve(m_model->rowCount());
    for (int row = 0; row < m_model->rowCount(); ++row)
        rows.append({m_model->keyAt(row)});
    setRows(std::move(rows));
}

void VirtualRowList::changeModelRows(int first, int last)
{
    for (int row = first; row <= last && row < int(m_rows.size()); ++row) {
        const QString& key = m_rows.at(row).key;
        QWidget* widget = m_widgets.value(key);
        if (!widget)
            continue; // made with the new data when it is scrolled to
        if (m_update)
            m_update(widget, row);
        else if (typingIn(widget))
            m_stale.insert(key);
        else
            refresh(key);
    }
    place();
}

void VirtualRowList::refreshStale()
{
    bool renewed = false;
    for (const QString& key : QSet<QString>(m_stale)) {
        if (typingIn(m_widgets.value(key)))
            continue;
        m_stale.remove(key);
        refresh(key);
        renewed = true;
    }
    if (renewed)
        place();
}

void VirtualRowList::setMargins(const QMargins& margins)
{
    m_margins = margins;
    relayout();
}

void VirtualRowList::setSpacing(int spacing)
{
    m_spacing = spacing;
    relayout();
}

void VirtualRowList::growInside(QScrollArea* page)
{
    m_grows = true;
    m_page = page;
    setFocusPolicy(Qt::NoFocus); // it scrolls nothing itself: Tab goes to its rows
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (page) {
        connect(page->verticalScrollBar(), &QScrollBar::valueChanged, this, &VirtualRowList::place);
        m_pageViewport = page->viewport();
        m_pageViewport->installEventFilter(this); // a taller page shows more rows
    }
    relayout();
}

void VirtualRowList::setRows(QList<Row> rows)
{
    m_rows = std::move(rows);
    m_indexOf.clear();
    m_indexOf.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_indexOf.insert(m_rows[i].key, i);
    // Hiding a gone row that holds the focus hands it on and may scroll the page: a placing asked meanwhile waits
    // for the new rows' places.
    ++m_placing;
    for (const QString& key : m_widgets.keys())
        if (!m_indexOf.contains(key))
            release(key);
    --m_placing;
    m_measured.removeIf([this](const auto& entry) { return !m_indexOf.contains(entry.key()); });
    relayout();
}

void VirtualRowList::refresh(const QString& key)
{
    if (m_widgets.contains(key))
        retire(key);
}

void VirtualRowList::refreshAll()
{
    for (const QString& key : m_widgets.keys())
        retire(key);
    place();
}

void VirtualRowList::retire(const QString& key)
{
    // The widget stays until the new one is made, which takes over what it holds: the focus, the dialogs opened
    // from it, what the carry hook passes on. Hidden at once it would hand the focus to a neighbour first.
    m_stale.remove(key);
    QWidget* previous = m_widgets.take(key);
    if (!holdsFocus(*previous))
        previous->hide();
    m_replaced.insert(key, previous);
}

QList<QWidget*> VirtualRowList::rowWidgets() const
{
    QList<std::pair<int, QWidget*>> made;
    for (auto it = m_widgets.begin(); it != m_widgets.end(); ++it)
        made.append({m_indexOf.value(it.key()), it.value()});
    std::ranges::sort(made, {}, &std::pair<int, QWidget*>::first);
    QList<QWidget*> widgets;
    for (const auto& [index, widget] : made)
        widgets.append(widget);
    return widgets;
}

QWidget* VirtualRowList::widgetAt(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_widgets.value(m_rows.at(index).key) : nullptr;
}

int VirtualRowList::contentHeight() const
{
    if (m_rows.isEmpty())
        return 0;
    return m_tops.last() + heightOf(int(m_rows.size()) - 1) + m_margins.bottom();
}

int VirtualRowList::heightOf(int index) const
{
    const Row& row = m_rows.at(index);
    return row.height > 0 ? row.height : m_measured.value(row.key, m_estimate);
}

QSize VirtualRowList::sizeHint() const
{
    return {QAbstractScrollArea::sizeHint().width(), contentHeight()};
}

QSize VirtualRowList::minimumSizeHint() const
{
    const QSize base = QAbstractScrollArea::minimumSizeHint();
    return m_grows ? QSize(base.width(), contentHeight()) : base;
}

void VirtualRowList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void VirtualRowList::scrollContentsBy(int, int)
{
    place();
}

void VirtualRowList::moveEvent(QMoveEvent* event)
{
    QAbstractScrollArea::moveEvent(event);
    if (m_page)
        placeLater(); // content above it grew or shrank: other rows are in the page's view
}

bool VirtualRowList::eventFilter(QObject* watched, QEvent* event)
{
    // A row whose content grew or shrank (an expanded card, a wrapped text) is measured again; a page that grew
    // shows more rows.
    if (event->type() == QEvent::LayoutRequest
        || (event->type() == QEvent::Resize && m_pageViewport && watched == m_pageViewport.data()))
        placeLater();
    return QAbstractScrollArea::eventFilter(watched, event);
}

void VirtualRowList::relayout()
{
    m_tops.resize(m_rows.size());
    int top = m_margins.top();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (i > 0)
            top += m_rows[i].gap >= 0 ? m_rows[i].gap : m_spacing;
        m_tops[i] = top;
        top += heightOf(i);
    }
    QScrollBar* bar = verticalScrollBar();
    const int view = viewport()->height();
    bar->setPageStep(view);
    bar->setRange(0, m_grows ? 0 : std::max(0, contentHeight() - view)); // keeps the value where it still fits
    updateGeometry();
    place();
}

std::pair<int, int> VirtualRowList::shownSpan() const
{
    if (m_grows && !m_page)
        return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    int top = verticalScrollBar()->value();
    int height = viewport()->height();
    if (m_page) {
        top = std::max(0, viewport()->mapFromGlobal(m_page->viewport()->mapToGlobal(QPoint(0, 0))).y());
        height = m_page->viewport()->height();
    }
    const bool measured = std::ranges::any_of(m_rows, [](const Row& row) { return row.height == 0; });
    const int overscan = measured ? height : 0;
    return {top - overscan, top + height + overscan};
}

void VirtualRowList::place()
{
    if (m_placing > 0) {
        placeLater();
        return;
    }
    ++m_placing;
    const int offset = verticalScrollBar()->value();
    const int width = viewport()->width() - m_margins.left() - m_margins.right();
    const auto [from, to] = shownSpan();
    const auto first = std::ranges::upper_bound(m_tops, from) - m_tops.begin();
    QSet<QString> keep;
    for (qsizetype i = std::max<qsizetype>(0, first - 1); i < m_rows.size() && m_tops[i] < to; ++i)
        keep.insert(m_rows[i].key);
    // The row holding the focus stays made (out of sight) so that the focus does not jump.
    if (const QString focused = focusedKey(); m_indexOf.contains(focused))
        keep.insert(focused);
    for (auto it = m_replaced.cbegin(); it != m_replaced.cend(); ++it)
        if (it.value() && holdsFocus(*it.value()) && m_indexOf.contains(it.key()))
            keep.insert(it.key());
    for (const QString& key : m_widgets.keys())
        if (!keep.contains(key))
            release(key);
    // In the list's order: the widgets are made, and stand among the viewport's children, in the order in which
    // screen readers go through them.
    QList<QString> shown(keep.cbegin(), keep.cend());
    std::ranges::sort(shown, {}, [this](const QString& key) { return m_indexOf.value(key); });
    bool resized = false;
    for (const QString& key : std::as_const(shown)) {
        const int index = m_indexOf.value(key);
        QWidget*& widget = m_widgets[key];
        if (!widget)
            widget = reuse(index);
        if (!widget)
            widget = make(index);
        if (m_rows[index].height == 0)
            resized = measure(widget, index, width) || resized;
        widget->setGeometry(m_margins.left(), m_tops[index] - offset, width, heightOf(index));
        if (m_placed)
            m_placed(widget, index);
    }
    orderChildren(shown);
    orderFocusChain(shown);
    for (const QPointer<QWidget>& previous : std::as_const(m_replaced))
        if (previous)
            previous->deleteLater();
    m_replaced.clear();
    dropSparesLater();
    --m_placing;
    if (resized)
        relayout();
}

void VirtualRowList::orderChildren(const QList<QString>& shown)
{
    const QObjectList& children = viewport()->children();
    qsizetype last = -1;
    bool ordered = true;
    for (const QString& key : shown) {
        const qsizetype at = children.indexOf(m_widgets.value(key));
        ordered = ordered && at > last;
        last = at;
    }
    if (ordered)
        return;
    for (const QString& key : shown)
        m_widgets.value(key)->raise(); // to the end of the children, one after the other
}

void VirtualRowList::orderFocusChain(const QList<QString>& shown)
{
    // Made or reused, a row's controls keep the place in the focus chain that they took when they were made: after
    // whatever was made before them. Tab goes from the list (or what comes before it) through the rows in order.
    QList<QWidget*> stops;
    for (const QString& key : shown)
        collectFocusStops(*m_widgets.value(key), stops);
    // A list whose rows hold controls is no stop itself: Tab goes to them (the list shows the one it reaches), and a
    // reader would meet an unnamed frame before them. Rows without any leave the list to take the keys that scroll.
    if (!m_grows)
        setFocusPolicy(stops.isEmpty() ? Qt::StrongFocus : Qt::NoFocus);
    QWidget* previous = this;
    while (previous && (previous == this || isAncestorOf(previous) || previous->focusPolicy() == Qt::NoFocus)) {
        previous = previous->previousInFocusChain();
        if (previous == window())
            previous = nullptr;
    }
    if (focusPolicy() != Qt::NoFocus)
        previous = this;
    for (QWidget* stop : std::as_const(stops)) {
        if (previous)
            QWidget::setTabOrder(previous, stop);
        previous = stop;
        stop->installEventFilter(m_rowControlWatch); // once: installing again only moves it to the front
    }
}

bool VirtualRowList::focusNextPrevChild(bool next)
{
    // Kept for its focus, a row scrolled away hands the keys to the rows in view.
    const QWidget* row = m_widgets.value(focusedKey());
    if (QWidget* stop = row && !inView(*row) ? stopInView(next) : nullptr) {
        stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void VirtualRowList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers others = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Home || key == Qt::Key_End) && !(others & ~Qt::ControlModifier) && !m_rows.isEmpty()) {
        focusEnd(key == Qt::Key_Home);
        event->accept();
        return;
    }
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && !others && stepFocus(key == Qt::Key_Down)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void VirtualRowList::focusEnd(bool first)
{
    QWidget* row = showRow(first ? 0 : int(m_rows.size()) - 1);
    if (!row)
        return;
    QList<QWidget*> stops;
    collectFocusStops(*row, stops);
    if (QWidget* stop = firstTakingTab(stops))
        stop->setFocus(Qt::OtherFocusReason);
}

bool VirtualRowList::stepFocus(bool down)
{
    const QString key = focusedKey();
    QWidget* row = m_widgets.value(key);
    if (!row)
        return false; // the list itself has the keys, which scroll it
    QList<QWidget*> before;
    collectFocusStops(*row, before);
    const QWidget* focus = QApplication::focusWidget();
    QWidget* held = nullptr; // the innermost control holding the keys (a row's stops come before their parts)
    for (QWidget* control : std::as_const(before))
        if (control == focus || control->isAncestorOf(focus))
            held = control;
    const int from = m_indexOf.value(key);
    const int step = down ? 1 : -1;
    if (from + step < 0 || from + step >= m_rows.size()) {
        showRow(from); // the first or the last row: it stays, shown whole
        return true;
    }
    // The keys keep their column: the same control of the next row that has it taking the keys (a locked task's
    // check box does not), past those without; where none has, they go to the next row and come back to the column
    // after it.
    std::optional<RowColumn> column;
    if (m_keptColumn && m_keptColumn->second && m_keptColumn->second == focus)
        column = m_keptColumn->first;
    else if (held)
        column.emplace(*held, before);
    m_keptColumn.reset();
    QWidget* target = nullptr;
    for (int index = from + step; column && !target && index >= 0 && index < m_rows.size(); index += step) {
        QWidget* next = showRow(index);
        if (!next)
            return true;
        QList<QWidget*> stops;
        collectFocusStops(*next, stops);
        if (QWidget* same = column->in(stops); same && firstTakingTab({same}))
            target = same;
    }
    if (!target) {
        QWidget* next = showRow(from + step);
        if (!next)
            return true;
        QList<QWidget*> stops;
        collectFocusStops(*next, stops);
        target = firstTakingTab(stops);
        if (target && column)
            m_keptColumn.emplace(*column, target);
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    return true;
}

QWidget* VirtualRowList::showRow(int index)
{
    // A row is made once it is in view; rows measured as they are made may move it, so it is scrolled to until it
    // stays.
    QWidget* row = widgetAt(index);
    for (int pass = 0; pass < 3 && !(row && wholeInView(*row)); ++pass) {
        // The first and the last row take the list's margin along.
        const int top = index == 0 ? 0 : m_tops[index];
        const int bottom = index == int(m_rows.size()) - 1 ? contentHeight() : m_tops[index] + heightOf(index);
        if (m_page && m_page->widget()) {
            const QPoint placed = mapTo(m_page->widget(), QPoint(0, top));
            const int half = (bottom - top) / 2;
            m_page->ensureVisible(placed.x(), placed.y() + half, 0, half + 1);
        } else if (!m_grows) {
            QScrollBar* bar = verticalScrollBar();
            int value = bar->value();
            value = std::max(value, bottom - viewport()->height());
            value = std::min(value, top); // a row taller than the view shows its top
            bar->setValue(value);
        }
        place();
        row = widgetAt(index);
    }
    return row;
}

bool VirtualRowList::inView(const QWidget& row) const
{
    if (m_page)
        return m_page->viewport()->rect().intersects(QRect(row.mapTo(m_page->viewport(), QPoint(0, 0)), row.size()));
    return m_grows || viewport()->rect().intersects(row.geometry());
}

bool VirtualRowList::wholeInView(const QWidget& row) const
{
    if (m_page)
        return m_page->viewport()->rect().contains(QRect(row.mapTo(m_page->viewport(), QPoint(0, 0)), row.size()));
    return m_grows || viewport()->rect().contains(row.geometry());
}

QWidget* VirtualRowList::firstTakingTab(const QList<QWidget*>& stops) const
{
    for (QWidget* stop : stops)
        if ((stop->focusPolicy() & Qt::TabFocus) && stop->isEnabled() && stop->isVisibleTo(viewport()))
            return stop;
    return nullptr;
}

QWidget* VirtualRowList::stopInView(bool first) const
{
    QList<QWidget*> rows = rowWidgets();
    if (!first)
        std::ranges::reverse(rows);
    for (QWidget* row : std::as_const(rows)) {
        if (!inView(*row))
            continue;
        QList<QWidget*> stops;
        collectFocusStops(*row, stops);
        if (!first)
            std::ranges::reverse(stops);
        if (QWidget* stop = firstTakingTab(stops))
            return stop;
    }
    return nullptr;
}

void VirtualRowList::bringIntoView(QWidget& control)
{
    QWidget* row = &control;
    while (row && row->parentWidget() != viewport())
        row = row->parentWidget();
    if (!row)
        return;
    if (m_page) {
        m_page->ensureWidgetVisible(row, 0, 0);
        return;
    }
    if (m_grows)
        return;
    // The whole row where it fits, its top where it does not.
    QScrollBar* bar = verticalScrollBar();
    if (const int below = row->geometry().bottom() + 1 - viewport()->height(); below > 0)
        bar->setValue(bar->value() + below);
    if (const int above = row->geometry().top(); above < 0)
        bar->setValue(bar->value() + above); // placed again by the first scroll
}

void VirtualRowList::placeLater()
{
    if (m_placeQueued)
        return;
    m_placeQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_placeQueued = false;
        place();
    }, Qt::QueuedConnection);
}

QWidget* VirtualRowList::make(int index)
{
    const QString& key = m_rows.at(index).key;
    QWidget* widget = m_make(index, viewport());
    // Reparenting re-resolves the style of the whole row, even onto the parent it already has.
    if (widget->parentWidget() != viewport())
        widget->setParent(viewport());
    if (m_rows.at(index).height == 0)
        widget->installEventFilter(this);
    widget->show();
    if (QPointer<QWidget> previous = m_replaced.take(key)) {
        if (m_carry)
            m_carry(previous, widget);
        handOver(*previous, *widget);
        previous->hide();
        previous->deleteLater();
    }
    return widget;
}

void VirtualRowList::handOver(QWidget& previous, QWidget& made)
{
    QList<QWidget*> before;
    QList<QWidget*> after;
    collectFocusStops(previous, before);
    collectFocusStops(made, after);
    for (QWidget* control : std::as_const(before))
        if (QWidget* successor = RowColumn(*control, before).in(after))
            Overlay::handOverOpener(*control, *successor);
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != &previous && !previous.isAncestorOf(focus)))
        return;
    QWidget* held = nullptr; // the innermost control holding the keys (a row's stops come before their parts)
    for (QWidget* control : std::as_const(before))
        if (control == focus || control->isAncestorOf(focus))
            held = control;
    QWidget* successor = held ? RowColumn(*held, before).in(after) : nullptr;
    if (!successor)
        successor = focus == &previous || after.isEmpty() ? &made : after.first(); // the row itself had the keys
    successor->setFocus(Qt::OtherFocusReason);
}

QWidget* VirtualRowList::reuse(int index)
{
    const QString& key = m_rows.at(index).key;
    if (m_replaced.contains(key))
        return nullptr; // made anew, taking over from its previous widget
    for (qsizetype i = m_spares.size() - 1; i >= 0; --i) {
        QWidget* widget = m_spares.at(i);
        if (!m_reuse(widget, index))
            continue;
        m_spares.remove(i);
        if (m_rows.at(index).height == 0)
            widget->installEventFilter(this);
        else
            widget->removeEventFilter(this);
        return widget;
    }
    return nullptr;
}

bool VirtualRowList::measure(QWidget* widget, int index, int width)
{
    const int wanted = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    const int height = std::clamp(wanted, widget->minimumHeight(), widget->maximumHeight());
    const QString& key = m_rows.at(index).key;
    if (height > 0)
        m_estimate = height;
    if (m_measured.value(key, -1) == height)
        return false;
    m_measured.insert(key, height);
    return true;
}

void VirtualRowList::drop(const QString& key)
{
    m_stale.remove(key);
    QWidget* widget = m_widgets.take(key);
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater(); // it may be the sender of the click that led here
}

void VirtualRowList::release(const QString& key)
{
    QWidget* widget = m_widgets.value(key);
    const QWidget* focus = QApplication::focusWidget();
    if (!m_reuse || !widget || (focus && (widget == focus || widget->isAncestorOf(focus)))) {
        drop(key); // hiding it hands the focus on
        return;
    }
    m_stale.remove(key);
    QWidget* spare = m_widgets.take(key);
    // Out of view until a row takes it: neither the keys nor a screen reader find it among the rows shown.
    spare->move(spare->x(), -spare->height());
    m_spares.append(spare);
}

void VirtualRowList::dropSparesLater()
{
    // A model tells of removed rows before the inserted ones: the spares wait for those, and go before a paint.
    if (m_spares.isEmpty() || m_dropQueued)
        return;
    m_dropQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_dropQueued = false;
        for (QWidget* widget : std::as_const(m_spares)) {
            widget->hide();
            widget->deleteLater();
        }
        m_spares.clear();
    }, Qt::QueuedConnection);
}

QString VirtualRowList::focusedKey() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (auto it = m_widgets.begin(); it != m_widgets.end(); ++it)
        if (focus && (it.value() == focus || it.value()->isAncestorOf(focus)))
            return it.key();
    return {};
}

} // namespace orvane
