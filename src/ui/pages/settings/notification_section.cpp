#include "ui/pages/settings/notification_section.h"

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
    m_spinner = new BusySpinner(24, this);
    m_layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_content = new QWidget(this);
    m_layout->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_dailySummary = switchRow(&NotificationPreference::dailySummaryEnabled));
    column->addWidget(m_summaryTime = timeRow(&NotificationPreference::dailySummaryTime));
    column->addWidget(themeDivider(m_content));
    column->addWidget(m_goal = switchRow(&NotificationPreference::goalNotifyEnabled));
    column->addWidget(themeDivider(m_content));
    column->addWidget(m_dnd = switchRow(&NotificationPreference::dndEnabled));
    column->addWidget(m_dndStart = timeRow(&NotificationPreference::dndStartTime));
    column->addWidget(m_dndEnd = timeRow(&NotificationPreference::dndEndTime));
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
        SnackBar::error(self, t(tx::kSaveFailed), e, u"Notification preferences could not be saved"_s);
        if (self)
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

// A row that shows one time of the record and asks for another on a click.
QAbstractButton* NotificationSection::timeRow(QString NotificationPreference::*field)
{
    auto* button = new RowButton(QString(), m_content);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 10, 0, 10);
    row->addWidget(plainLabel(QString(), button, {.style = TextStyle::Body, .objectName = u"title"_s}), 1);
    row->addWidget(plainLabel(QString(), button,
                              {.style = TextStyle::Strong, .role = ColorRole::Accent, .objectName = u"time"_s}));
    connect(button, &QAbstractButton::clicked, this, [this, field] {
        const NotificationPreference shown = *m_state->record();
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

SwitchRow* NotificationSection::switchRow(bool NotificationPreference::*field)
{
    auto* row = new SwitchRow(QString(), QString(), false, m_content);
    connect(row, &SwitchRow::toggled, this, [this, field](bool on) {
        NotificationPreference next = *m_state->record();
        next.*field = on;
        save(next);
    });
    return row;
}

QAbstractButton* NotificationSection::shown(QAbstractButton* row)
{
    return row->isHidden() ? nullptr : row;
}

void NotificationSection::render()
{
    const bool loading = m_state->isLoading();
    m_spinner->setVisible(loading);
    m_content->setVisible(!loading);
    if (loading)
        return;
    const NotificationPreference record = *m_state->record();
    const auto showSwitch = [](SwitchRow* row, const Bi& title, const Bi& subtitle, bool on) {
        row->setTexts(t(title), t(subtitle));
        row->setOn(on);
    };
    const auto showTime = [](QAbstractButton* row, const Bi& title, const QString& time, bool shown) {
        row->setAccessibleName(t(title));
        row->findChild<QLabel*>(u"title"_s)->setText(t(title));
        row->findChild<QLabel*>(u"time"_s)->setText(time);
        row->setVisible(shown);
    };
    showSwitch(m_dailySummary, tx::kDailySummary, tx::kDailySummarySubtitle, record.dailySummaryEnabled);
    showTime(m_summaryTime, tx::kSummaryTime, record.dailySummaryTime, record.dailySummaryEnabled);
    showSwitch(m_goal, tx::kGoalNotifications, tx::kGoalNotificationsSubtitle, record.goalNotifyEnabled);
    showSwitch(m_dnd, tx::kDoNotDisturb, tx::kDoNotDisturbSubtitle, record.dndEnabled);
    showTime(m_dndStart, tx::kStartTime, record.dndStartTime, record.dndEnabled);
    showTime(m_dndEnd, tx::kEndTime, record.dndEndTime, record.dndEnabled);
}

void NotificationSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &NotificationSection::render, Qt::QueuedConnection);
}

} // namespace orvane::settings
