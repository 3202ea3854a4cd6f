#include "ui/pages/settings/data/data_cleaner_section.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/spawn.h"
#include "store/commands/usage_type_commands.h"
#include "store/database_worker.h"
#include "store/queries/day_events_query.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/date_time_picker.h"
#include "ui/kit/divider.h"
#include "ui/kit/overlay.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/settings/data/category_edit_form.h"
#include "ui/pages/settings/data/data_icons.h"
#include "ui/pages/settings/data/data_texts.h"
#include "ui/pages/settings/data/record_delegate.h"
#include "ui/pages/settings/data/record_rows_accessible.h"
#include "ui/pages/settings/data/usage_events_model.h"
#include "ui/style/layout_scale.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/user_error_text.h"

#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include <algorithm>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

QToolButton* iconButton(const char* path, const QColor& color, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(data_icons::icon(path, color));
    button->setIconSize({20, 20});
    button->setAutoRaise(true);
    button->setToolTip(plainTooltip(tip));
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The table's column titles, over the same cells as the rows.
class RecordTableHeader final : public QWidget {
public:
    RecordTableHeader(const QAbstractItemModel& model, QWidget* parent) : QWidget(parent), m_model(model)
    {
        setObjectName(u"recordTable"_s);
        QFont font = textStyleFont(this->font(), TextStyle::Small);
        font.setBold(true);
        setFont(font);
        setFixedHeight(QFontMetrics(font).height() + 12);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(themeColor(ColorRole::Neutral500));
        const QList<QRect> cells = recordColumns(rect().adjusted(0, 6, 0, -6));
        for (int column = 0; column < cells.size(); ++column) {
            const QString title = m_model.headerData(column, Qt::Horizontal).toString();
            painter.drawText(cells[column], Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(title, Qt::ElideRight, cells[column].width()));
        }
    }

private:
    const QAbstractItemModel& m_model;
};

} // namespace

DataCleanerSection::DataCleanerSection(DatabaseWorker& store, const Clock& clock, DateTimePicker& picker,
                                       QWidget* parent)
    : QWidget(parent), m_store(store), m_clock(clock), m_picker(picker),
      m_previous(
          iconButton(data_icons::kChevronLeft, themeColor(ColorRole::Accent), t(text::data::kPreviousDay), this)),
      m_dayLabel(new QPushButton(this)),
      m_next(iconButton(data_icons::kChevronRight, themeColor(ColorRole::Accent), t(text::data::kNextDay), this)),
      m_refresh(iconButton(data_icons::kRefresh, themeColor(ColorRole::Neutral600), t(text::data::kRefreshLog), this)),
      m_spinner(new BusySpinner(28, this)),
      m_message(plainLabel(QString(), this, {.style = TextStyle::Body, .role = ColorRole::Neutral500})),
      m_model(new UsageEventsModel(this)), m_view(new QListView(this)), m_delegate(new RecordDelegate(*m_view))
{
    m_state.date = clock.now();
    m_previous->setObjectName(u"previousDay"_s);
    m_next->setObjectName(u"nextDay"_s);
    m_refresh->setObjectName(u"refresh"_s);
    m_dayLabel->setObjectName(u"dayLabel"_s);
    m_dayLabel->setFlat(true);
    m_dayLabel->setCursor(Qt::PointingHandCursor);
    setTextStyle(*m_dayLabel, TextStyle::Strong);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_previous);
    top->addWidget(m_dayLabel);
    top->addWidget(m_next);
    top->addStretch();
    top->addWidget(m_refresh);

    m_view->setObjectName(u"recordList"_s);
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setMouseTracking(true);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->installEventFilter(this);
    describeRecordRows(*m_view);
    connect(m_delegate, &RecordDelegate::editRequested, this, &DataCleanerSection::editRow);

    auto* header = new QWidget(this);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->addWidget(new RecordTableHeader(*m_model, header));
    headerLayout->addWidget(themeDivider(header));
    m_header = header;

    auto* list = new QVBoxLayout;
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    list->addWidget(m_header);
    list->addWidget(m_view, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    layout->addWidget(m_message);
    layout->addLayout(list, 1);
    layout->addStretch();

    connect(m_previous, &QToolButton::clicked, this, [this] { changeDate(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { changeDate(1); });
    connect(m_refresh, &QToolButton::clicked, this, &DataCleanerSection::loadData);
    connect(m_dayLabel, &QPushButton::clicked, this, [this] { spawn(pickDay(), u"data_cleaner_pick_day"_s); });
    renderTexts();
    render();
}

void DataCleanerSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    QPointer self(this);
    QMetaObject::invokeMethod(this, [self] { if (self) self->loadData(); }, Qt::QueuedConnection);
}

void DataCleanerSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (wantsTable() != m_wide)
        render();
}

void DataCleanerSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        renderTexts();
        m_header->update();
        m_model->refreshAll();
    }
}

bool DataCleanerSection::wantsTable() const
{
    return !LayoutScale::of(*this).isCompact();
}

bool DataCleanerSection::isToday() const
{
    return m_state.date.date() == m_clock.now().date();
}

void DataCleanerSection::loadData()
{
    spawn(load(), u"data_cleaner_load"_s);
}

QCoro::Task<> DataCleanerSection::load()
{
    QPointer self(this);
    const int generation = ++m_loadGeneration;
    const QDate day = m_state.date.date();
    if (m_rowsDay != day) // another day's rows go at once; the same day's stay while it reloads
        m_state.rawLogs.clear();
    m_state.isLoading = true;
    m_state.loadError.reset();
    render();
    std::optional<DayEventsAnswer> fetched;
    std::optional<DataGeneration::Stamp> readIn;
    QString error;
    try {
        auto read = readInGeneration(DayEventsQuestion{day});
        auto [stamp, answer] = co_await m_store.run(std::move(read));
        readIn = std::move(stamp);
        fetched = std::move(answer);
    } catch (const std::exception& e) {
        error = userErrorText(e); // the refresh and day buttons try again
    }
    if (!self || generation != m_loadGeneration)
        co_return;
    if (fetched) {
        m_state.rawLogs = std::move(fetched->events);
        m_rowsDay = day;
        m_rowsGeneration = std::move(readIn);
        m_state.categories = std::move(fetched->typeIds);
    } else {
        m_state.loadError = error;
    }
    m_state.isLoading = false;
    render();
    emit loaded();
}

void DataCleanerSection::changeDate(int days)
{
    const QDateTime candidate = m_state.date.addDays(days);
    if (candidate > m_clock.now())
        return;
    m_state.date = candidate;
    renderTexts();
    loadData();
}

QCoro::Task<> DataCleanerSection::pickDay()
{
    QPointer self(this);
    const QDate today = m_clock.now().date();
    const std::optional<QDate> day = co_await m_picker.pickDate(this, m_state.date.date(), QDate(2020, 1, 1), today);
    if (!self || !day)
        co_return;
    m_state.date = day->startOfDay();
    renderTexts();
    loadData();
}

QCoro::Task<> DataCleanerSection::showEditDialog(QString eventId, QString currentType)
{
    QPointer self(this);
    auto* form = new CategoryEditForm(m_state.categories, currentType);
    bindToData(*form, rowsStore());
    const QVariant answer = co_await Overlay::show(this, form, {.maxWidth = 440});
    if (!self || !answer.isValid())
        co_return;
    const QVariantMap choice = answer.toMap();
    co_await updateEventCategory(eventId, choice.value(u"type"_s).toString(), choice.value(u"batch"_s).toBool());
}

BoundStore DataCleanerSection::rowsStore() const
{
    const DataGeneration::Stamp stamp = m_rowsGeneration.value_or(m_store.dataGeneration().stamp());
    return BoundStore(m_store, stamp, u"data cleaner"_s);
}

QCoro::Task<> DataCleanerSection::updateEventCategory(QString eventId, QString typeId, bool batch)
{
    QPointer self(this);
    std::optional<std::pair<QString, QString>> appKey; // the category and key of every event to change
    if (batch) {
        const auto event = std::find_if(m_state.rawLogs.cbegin(), m_state.rawLogs.cend(),
                                        [&eventId](const UsageEvent& e) { return e.id == eventId; });
        if (event != m_state.rawLogs.cend())
            appKey.emplace(event->category, event->key);
        m_state.isLoading = true; // the whole app's events may take a while
        render();
    }
    commands::RetypeEvent retype{eventId, typeId, appKey};
    const BoundStore store = rowsStore();
    std::exception_ptr failure;
    try {
        co_await store.run(std::move(retype));
        AppLogService::add(u"Manual Category Update"_s, u"DataCleaner"_s,
                           {{u"id"_s, eventId}, {u"new_type"_s, typeId}, {u"batch"_s, batch}});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_state.isLoading = false;
        render();
        SnackBar::error(this, t(text::data::kUpdateFailed), failure);
        co_return;
    }
    if (!batch) // the row shows its new type at once; the reload after it finds nothing else changed
        showType(eventId, typeId);
    loadData();
}

void DataCleanerSection::renderTexts()
{
    m_dayLabel->setText(isToday() ? t(text::data::kToday) : m_state.date.toString(u"yyyy-MM-dd"_s));
    m_dayLabel->setAccessibleName(m_dayLabel->text());
    m_view->setAccessibleName(t(text::data::kUsageRecords));
    m_next->setEnabled(!isToday());
    m_next->setIcon(data_icons::icon(data_icons::kChevronRight, isToday() ? themeColor(ColorRole::Neutral400) : themeColor(ColorRole::Accent)));
    for (auto [button, tip] : {std::pair{m_previous, text::data::kPreviousDay}, {m_next, text::data::kNextDay},
                               {m_refresh, text::data::kRefreshLog}}) {
        button->setToolTip(plainTooltip(t(tip)));
        button->setAccessibleName(t(tip));
    }
}

void DataCleanerSection::render()
{
    const bool wide = wantsTable();
    if (wide != m_wide || wide != m_delegate->isWide()) {
        m_wide = wide;
        m_delegate->setWide(wide);
        m_view->setUniformItemSizes(wide); // a table row's height never changes: ten thousand rows lay out at once
        m_view->setSpacing(0);
        m_view->doItemsLayout();
    }
    m_model->setRows(m_state.loadError ? QList<UsageEvent>() : m_state.rawLogs);
    const bool rows = !m_state.loadError && !m_state.rawLogs.isEmpty();
    // A reload of the rows shown keeps them in place: a spinner above them would push the list down and back.
    m_spinner->setVisible(m_state.isLoading && !rows);
    m_view->setVisible(rows);
    m_header->setVisible(rows && m_wide);
    if (m_state.isLoading || rows) {
        m_message->hide();
        return;
    }
    m_message->setText(m_state.loadError ? t(text::data::kLoadFailed) + *m_state.loadError : t(text::data::kNoData));
    m_message->show();
}

void DataCleanerSection::showType(const QString& eventId, const QString& typeId)
{
    const int row = m_model->rowOf(eventId);
    if (row < 0)
        return;
    UsageEvent event = m_model->rowAt(row);
    event.type = typeId;
    m_state.rawLogs[row] = event;
    m_model->replaceRow(row, std::move(event));
}

void DataCleanerSection::editRow(const QModelIndex& index)
{
    const UsageEvent& event = m_model->rowAt(index.row());
    if (UsageEventsModel::isIdle(event))
        return;
    spawn(showEditDialog(event.id.value_or(QString()), event.type), u"data_cleaner_edit"_s);
}

bool DataCleanerSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = m_view->currentIndex();
        if (current.isValid() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            editRow(current);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane
