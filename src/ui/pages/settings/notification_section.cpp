#include "ui/pages/settings/notification_section.h"

#include "core/app_log_service.h"
#include "core/spawn.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/date_time_picker.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/settings/settings_texts.h"
#include "ui/pages/settings/settings_widgets.h"
#include "ui/style/theme_roles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::settings {

using namespace Qt::StringLiterals;
namespace tx = page_text;

NotificationSection::NotificationSection(DatabaseWorker& store, DateTimePicker& picker, QWidget* parent)
    : QWidget(parent), m_state(new NotificationPrefsState(store, this)), m_picker(picker),
      m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &NotificationPrefsState::changed, this, &NotificationSection::render, Qt::QueuedConnection);
    render();
}

void NotificationSection::save(NotificationPreference record)
{
    spawn(store(std::move(record)), u"notificationPrefsSave"_s);
}

QCoro::Task<> NotificationSection::store(NotificationPreference record)
{
    QPointer self(this);
    try {
        co_await m_state->save(std::move(record));
    } catch (const std::exception& e) {
        // The shown record stays; the switch that moved goes back with the next drawing.
        AppLogService::logSystem(u"Notification preferences could not be saved"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
        if (!self)
            co_return;
        SnackBar::error(this, t(tx::kSaveFailed), QString::fromUtf8(e.what()));
        QMetaObject::invokeMethod(this, &NotificationSection::render, Qt::QueuedConnection);
    }
}

QCoro::Task<> NotificationSection::pickTime(QString current, std::function<NotificationPreference(QString)> apply)
{
    QPointer self(this);
    const std::optional<QTime> picked =
        co_await m_picker.pickTime(this, NotificationPrefsState::parseTime(current));
    if (!self || !picked)
        co_return;
    save(apply(NotificationPrefsState::formatTime(*picked)));
}

QAbstractButton* NotificationSection::timeRow(const QString& title, const NotificationPreference& shown,
                                          QString NotificationPreference::*field)
{
    auto* button = new RowButton(title, m_content);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 10, 0, 10);
    row->addWidget(plainLabel(title, button, {.style = TextStyle::Body}), 1);
    auto* value = plainLabel(shown.*field, button,
                             {.style = TextStyle::Strong, .role = ColorRole::Accent});
    value->setObjectName(u"time"_s);
    row->addWidget(value);
    connect(button, &QAbstractButton::clicked, this, [this, shown, field] {
        spawn(pickTime(shown.*field,
                       [shown, field](QString time) {
                           NotificationPreference next = shown;
                           next.*field = std::move(time);
                           return next;
                       }),
              u"pickNotificationTime"_s);
    });
    return button;
}

SwitchRow* NotificationSection::switchRow(const Bi& title, const Bi& subtitle, const NotificationPreference& shown,
                                          bool NotificationPreference::*field)
{
    auto* row = new SwitchRow(t(title), t(subtitle), shown.*field, m_content);
    connect(row, &SwitchRow::toggled, this, [this, shown, field](bool on) {
        NotificationPreference next = shown;
        next.*field = on;
        save(next);
    });
    return row;
}

void NotificationSection::render()
{
    delete m_content;
    m_content = new QWidget(this);
    m_layout->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_dailySummary = m_goal = m_dnd = nullptr;
    m_summaryTime = m_dndStart = m_dndEnd = nullptr;
    if (m_state->isLoading()) {
        column->addWidget(new BusySpinner(24, m_content), 0, Qt::AlignCenter);
        return;
    }
    const NotificationPreference shown = *m_state->record();

    m_dailySummary = switchRow(tx::kDailySummary, tx::kDailySummarySubtitle, shown,
                               &NotificationPreference::dailySummaryEnabled);
    column->addWidget(m_dailySummary);
    if (shown.dailySummaryEnabled)
        column->addWidget(m_summaryTime = timeRow(t(tx::kSummaryTime), shown, &NotificationPreference::dailySummaryTime));
    column->addWidget(themeDivider(m_content));

    m_goal = switchRow(tx::kGoalNotifications, tx::kGoalNotificationsSubtitle, shown,
                       &NotificationPreference::goalNotifyEnabled);
    column->addWidget(m_goal);
    column->addWidget(themeDivider(m_content));

    m_dnd = switchRow(tx::kDoNotDisturb, tx::kDoNotDisturbSubtitle, shown, &NotificationPreference::dndEnabled);
    column->addWidget(m_dnd);
    if (shown.dndEnabled) {
        column->addWidget(m_dndStart = timeRow(t(tx::kStartTime), shown, &NotificationPreference::dndStartTime));
        column->addWidget(m_dndEnd = timeRow(t(tx::kEndTime), shown, &NotificationPreference::dndEndTime));
    }
}

void NotificationSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        QMetaObject::invokeMethod(this, &NotificationSection::render, Qt::QueuedConnection);
}

} // namespace orvane::settings
