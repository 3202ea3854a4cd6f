#include "ui/pages/settings/data/data_cleaner_section.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/date_time_picker.h"
#include "ui/kit/divider.h"
#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/settings/data/category_edit_form.h"
#include "ui/pages/settings/data/data_icons.h"
#include "ui/pages/settings/data/data_texts.h"
#include "ui/kit/elided_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include <algorithm>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

const QColor kBlue(0x25, 0x63, 0xEB);
const QColor kGrey200(0xEE, 0xEE, 0xEE);
const QColor kGrey400(0xBD, 0xBD, 0xBD);
const QColor kGrey500(0x9E, 0x9E, 0x9E);
const QColor kGrey600(0x75, 0x75, 0x75);

bool isIdle(const UsageEvent& event)
{
    return event.category == u"idle"_s;
}

QString rgba(const QColor& color)
{
    return u"rgba(%1, %2, %3, %4)"_s.arg(QString::number(color.red()), QString::number(color.green()),
                                         QString::number(color.blue()), QString::number(color.alphaF(), 'f', 2));
}

// A plain-text label in a colour, size and style.
QLabel* textLabel(const QString& text, const QColor& color, int pixelSize, QWidget* parent, bool italic = false,
                  int weight = QFont::Normal)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setItalic(italic);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    if (color.isValid())
        label->setStyleSheet(u"color: %1;"_s.arg(rgba(color)));
    return label;
}

QFont monospace(int pixelSize)
{
    QFont font(u"DejaVu Sans Mono"_s);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

QToolButton* iconButton(const char* path, const QColor& color, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(data_icons::icon(path, color));
    button->setIconSize({20, 20});
    button->setAutoRaise(true);
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

DataCleanerSection::DataCleanerSection(DatabaseWorker& store, const Clock& clock, DateTimePicker& picker,
                                       QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_clock(clock)
    , m_picker(picker)
    , m_previous(iconButton(data_icons::kChevronLeft, kBlue, t(text::data::kPreviousDay), this))
    , m_dayLabel(new QPushButton(this))
    , m_next(iconButton(data_icons::kChevronRight, kBlue, t(text::data::kNextDay), this))
    , m_refresh(iconButton(data_icons::kRefresh, kGrey600, t(text::data::kRefreshLog), this))
    , m_spinner(new BusySpinner(28, this))
    , m_message(textLabel(QString(), kGrey500, 14, this))
    , m_bodyLayout(new QVBoxLayout)
{
    m_state.date = clock.now();
    m_previous->setObjectName(u"previousDay"_s);
    m_next->setObjectName(u"nextDay"_s);
    m_refresh->setObjectName(u"refresh"_s);
    m_dayLabel->setObjectName(u"dayLabel"_s);
    m_dayLabel->setFlat(true);
    m_dayLabel->setCursor(Qt::PointingHandCursor);
    m_dayLabel->setStyleSheet(u"QPushButton { color: %1; font-size: 14px; font-weight: 700; border: none; "
                              "padding: 4px 8px; }"_s.arg(rgba(kBlue)));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_previous);
    top->addWidget(m_dayLabel);
    top->addWidget(m_next);
    top->addStretch();
    top->addWidget(m_refresh);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    layout->addWidget(m_message);
    layout->addLayout(m_bodyLayout);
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
        render();
    }
}

bool DataCleanerSection::wantsTable() const
{
    return window()->width() >= kWideFrom;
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
    m_state.isLoading = true;
    m_state.loadError.reset();
    render();
    const QDate day = m_state.date.date();
    auto job = [day](SqliteService& store) {
        QList<UsageEvent> events = store.getUsageEventsForDate(day);
        QStringList categories;
        for (const UsageType& type : store.getAllUsageTypes())
            categories.append(type.id);
        return std::pair{std::move(events), std::move(categories)};
    };
    std::optional<std::pair<QList<UsageEvent>, QStringList>> fetched;
    QString error;
    try {
        fetched = co_await m_store.run(std::move(job));
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what()); // the refresh and day buttons try again
    }
    if (!self || generation != m_loadGeneration)
        co_return;
    if (fetched) {
        auto& [events, categories] = *fetched;
        std::stable_sort(events.begin(), events.end(),
                         [](const UsageEvent& a, const UsageEvent& b) { return a.startTime > b.startTime; });
        m_state.rawLogs = std::move(events);
        m_state.categories = std::move(categories);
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
    const QVariant answer =
        co_await Overlay::show(this, new CategoryEditForm(m_state.categories, currentType), {.maxWidth = 440});
    if (!self || !answer.isValid())
        co_return;
    const QVariantMap choice = answer.toMap();
    co_await updateEventCategory(eventId, choice.value(u"type"_s).toString(), choice.value(u"batch"_s).toBool());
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
    auto job = [eventId, typeId, appKey](SqliteService& store) {
        store.updateEventCategory(eventId, typeId);
        if (appKey)
            store.assignTypeToKey(appKey->first, appKey->second, typeId);
    };
    QString error;
    try {
        co_await m_store.run(std::move(job));
        AppLogService::add(u"Manual Category Update"_s, u"DataCleaner"_s,
                           {{u"id"_s, eventId}, {u"new_type"_s, typeId}, {u"batch"_s, batch}});
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (!error.isEmpty()) {
        m_state.isLoading = false;
        render();
        SnackBar::error(this, t(text::data::kUpdateFailed), error);
        co_return;
    }
    loadData();
}

void DataCleanerSection::renderTexts()
{
    m_dayLabel->setText(isToday() ? t(text::data::kToday) : m_state.date.toString(u"yyyy-MM-dd"_s));
    m_dayLabel->setAccessibleName(m_dayLabel->text());
    m_next->setEnabled(!isToday());
    m_next->setIcon(data_icons::icon(data_icons::kChevronRight, isToday() ? kGrey400 : kBlue));
    for (auto [button, tip] : {std::pair{m_previous, text::data::kPreviousDay}, {m_next, text::data::kNextDay},
                               {m_refresh, text::data::kRefreshLog}}) {
        button->setToolTip(t(tip).toHtmlEscaped());
        button->setAccessibleName(t(tip));
    }
}

void DataCleanerSection::render()
{
    m_wide = wantsTable();
    if (m_rows)
        delete m_rows;
    m_spinner->setVisible(m_state.isLoading);
    if (m_state.isLoading) {
        m_message->hide();
        return;
    }
    if (m_state.loadError) {
        m_message->setText(t(text::data::kLoadFailed) + *m_state.loadError);
        m_message->show();
        return;
    }
    if (m_state.rawLogs.isEmpty()) {
        m_message->setText(t(text::data::kNoData));
        m_message->show();
        return;
    }
    m_message->hide();
    m_rows = m_wide ? buildDesktopTable() : buildMobileList();
    m_bodyLayout->addWidget(m_rows);
}

QLabel* DataCleanerSection::chip(const UsageEvent& event, int pixelSize)
{
    const bool idle = isIdle(event);
    QLabel* label = textLabel(idle ? u"idle"_s : event.type, QColor(), pixelSize, nullptr);
    label->setObjectName(u"typeChip"_s);
    const QColor fill = idle ? kGrey200 : QColor(kBlue.red(), kBlue.green(), kBlue.blue(), 26);
    label->setStyleSheet(u"QLabel { color: %1; background-color: %2; border-radius: 6px; padding: 2px 6px; }"_s.arg(
        rgba(idle ? kGrey500 : kBlue), rgba(fill)));
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

QToolButton* DataCleanerSection::editButton(const UsageEvent& event)
{
    if (isIdle(event)) {
        auto* off = new QToolButton;
        off->setObjectName(u"editOff"_s);
        off->setIcon(data_icons::editOffIcon(kGrey400));
        off->setAutoRaise(true);
        off->setFocusPolicy(Qt::NoFocus);
        off->setToolTip(t(text::data::kIdleNotEditable).toHtmlEscaped());
        off->setAccessibleName(t(text::data::kIdleNotEditable));
        return off;
    }
    QToolButton* edit = iconButton(data_icons::kEdit, kBlue, t(text::data::kEditCategory), nullptr);
    edit->setIconSize({18, 18});
    edit->setObjectName(u"edit:"_s + event.id.value_or(QString()));
    connect(edit, &QToolButton::clicked, this, [this, id = event.id.value_or(QString()), type = event.type] {
        spawn(showEditDialog(id, type), u"data_cleaner_edit"_s);
    });
    return edit;
}

QWidget* DataCleanerSection::buildDesktopTable()
{
    auto* table = new QWidget;
    table->setObjectName(u"recordTable"_s);
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 6, 8, 6);
    const std::pair<Bi, int> columns[] = {{text::data::kColumnTime, 2},  {text::data::kColumnApp, 2},
                                          {text::data::kColumnKey, 3},   {text::data::kColumnTitle, 3},
                                          {text::data::kColumnCategory, 2}, {text::data::kColumnAction, 1}};
    for (const auto& [title, stretch] : columns)
        header->addWidget(textLabel(t(title).toUpper(), kGrey500, 11, table, false, QFont::Bold), stretch);
    rows->addLayout(header);
    rows->addWidget(themeDivider(table));
    for (const UsageEvent& event : std::as_const(m_state.rawLogs)) {
        rows->addWidget(tableRow(event));
        rows->addWidget(themeDivider(table, 16));
    }
    return table;
}

QWidget* DataCleanerSection::tableRow(const UsageEvent& event)
{
    const bool idle = isIdle(event);
    auto* row = new QWidget;
    row->setObjectName(u"record:"_s + event.id.value_or(QString()));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);

    QLabel* time = textLabel(event.startTime.toString(u"HH:mm:ss"_s) + u'-' + event.endTime.toString(u"HH:mm:ss"_s),
                             idle ? kGrey400 : QColor(), 12, row, idle);
    QFont mono = monospace(12);
    mono.setItalic(idle);
    time->setFont(mono);
    layout->addWidget(time, 2);

    if (idle) {
        auto* app = new QWidget(row);
        auto* appLayout = new QHBoxLayout(app);
        appLayout->setContentsMargins(0, 0, 0, 0);
        auto* cup = new QLabel(app);
        cup->setPixmap(data_icons::icon(data_icons::kCoffee, kGrey400, 16).pixmap(16, 16));
        appLayout->addWidget(cup);
        appLayout->addWidget(textLabel(t(text::data::kIdle), kGrey400, 10, app, true));
        appLayout->addStretch();
        layout->addWidget(app, 2);
    } else {
        auto* app = new ElidedLabel(event.displayAppName(), row);
        QFont font = app->font();
        font.setWeight(QFont::Medium);
        app->setFont(font);
        layout->addWidget(app, 2);
    }

    auto* key = new ElidedLabel(event.key, row);
    QFont keyFont = monospace(11);
    keyFont.setItalic(idle);
    key->setFont(keyFont);
    key->setStyleSheet(u"color: %1;"_s.arg(rgba(idle ? kGrey400 : kGrey600)));
    key->setWholeTextTooltip(true);
    layout->addWidget(key, 3);

    auto* title = new ElidedLabel(idle ? t(text::data::kAwayFromKeyboard)
                                       : event.title.value_or(QString()).isEmpty() ? u"-"_s : *event.title,
                                  row);
    title->setObjectName(u"title"_s);
    QFont titleFont = title->font();
    titleFont.setPixelSize(12);
    titleFont.setItalic(idle);
    title->setFont(titleFont);
    title->setStyleSheet(u"color: %1;"_s.arg(rgba(idle ? kGrey400 : kGrey500)));
    layout->addWidget(title, 3);

    auto* chipCell = new QWidget(row);
    auto* chipLayout = new QHBoxLayout(chipCell);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    chipLayout->addWidget(chip(event, 10));
    chipLayout->addStretch();
    layout->addWidget(chipCell, 2);

    auto* actionCell = new QWidget(row);
    auto* actionLayout = new QHBoxLayout(actionCell);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->addWidget(editButton(event));
    actionLayout->addStretch();
    layout->addWidget(actionCell, 1);
    return row;
}

QWidget* DataCleanerSection::buildMobileList()
{
    auto* list = new QWidget;
    list->setObjectName(u"recordCards"_s);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const UsageEvent& event : std::as_const(m_state.rawLogs))
        layout->addWidget(card(event));
    return list;
}

QWidget* DataCleanerSection::card(const UsageEvent& event)
{
    const bool idle = isIdle(event);
    auto* card = new QFrame;
    card->setObjectName(u"record:"_s + event.id.value_or(QString()));
    card->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 8, 8, 8);
    layout->setSpacing(4);

    auto* first = new QHBoxLayout;
    QLabel* time = textLabel(event.startTime.toString(u"HH:mm"_s) + u'-' + event.endTime.toString(u"HH:mm"_s),
                             idle ? kGrey500 : QColor(), 12, card, false, QFont::Medium);
    QFont mono = monospace(12);
    mono.setWeight(QFont::Medium);
    time->setFont(mono);
    first->addWidget(time);
    first->addSpacing(8);
    auto* app = new ElidedLabel(idle ? t(text::data::kIdle) : event.displayAppName(), card);
    QFont appFont = app->font();
    appFont.setPixelSize(14);
    appFont.setItalic(idle);
    app->setFont(appFont);
    if (idle)
        app->setStyleSheet(u"color: %1;"_s.arg(rgba(kGrey400)));
    first->addWidget(app, 1);
    first->addWidget(chip(event, 10));
    if (!idle)
        first->addWidget(editButton(event));
    layout->addLayout(first);

    if (!idle) {
        const QString title = event.title.value_or(QString());
        auto* expander = new QToolButton(card);
        expander->setObjectName(u"expand"_s);
        expander->setCheckable(true);
        expander->setAutoRaise(true);
        expander->setArrowType(Qt::RightArrow);
        expander->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        expander->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        QString line = title.isEmpty() ? event.key : title;
        line.replace(u'\n', u' ');
        expander->setText(line);
        expander->setAccessibleName(line);
        expander->setStyleSheet(u"QToolButton { color: %1; font-size: 12px; border: none; text-align: left; }"_s.arg(
            rgba(kGrey500)));
        layout->addWidget(expander);

        auto* details = new QWidget(card);
        auto* detailsLayout = new QVBoxLayout(details);
        detailsLayout->setContentsMargins(20, 0, 0, 0);
        if (!title.isEmpty()) {
            QLabel* whole = textLabel(title, QColor(), 12, details);
            whole->setWordWrap(true);
            detailsLayout->addWidget(whole);
        }
        QLabel* key = textLabel(event.key, kGrey600, 10, details);
        key->setFont(monospace(10));
        key->setTextInteractionFlags(Qt::TextSelectableByMouse);
        key->setWordWrap(true);
        detailsLayout->addWidget(key);
        details->hide();
        layout->addWidget(details);
        connect(expander, &QToolButton::toggled, details, [expander, details](bool open) {
            expander->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            details->setVisible(open);
        });
    }
    return card;
}

} // namespace orvane
