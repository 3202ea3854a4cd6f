#pragma once

#include "ui/pages/settings/notification_prefs_state.h"
#include "ui/text/bi.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QVBoxLayout;

namespace orvane {

class DateTimePicker;

namespace settings {

class SwitchRow;

// The "Notifications" section: the daily summary and its time, goal notifications, and do-not-disturb with its
// hours. Every change is written at once, as the whole record.
class NotificationSection final : public QWidget {
    Q_OBJECT
public:
    NotificationSection(DatabaseWorker& store, DateTimePicker& picker, QWidget* parent = nullptr);

    NotificationPrefsState& state() const { return *m_state; }
    SwitchRow* dailySummaryRow() const { return m_dailySummary; }
    SwitchRow* goalRow() const { return m_goal; }
    SwitchRow* dndRow() const { return m_dnd; }
    // The time rows, while their switch is on.
    QAbstractButton* summaryTimeRow() const { return shown(m_summaryTime); }
    QAbstractButton* dndStartRow() const { return shown(m_dndStart); }
    QAbstractButton* dndEndRow() const { return shown(m_dndEnd); }

    // Asks for a time starting from the text and saves the record that apply() makes of the chosen one.
    QCoro::Task<> pickTime(QString current, std::function<NotificationPreference(QString)> apply);

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void save(NotificationPreference record); // a failure is shown and the switch that moved goes back
    QCoro::Task<> store(NotificationPreference record);
    QAbstractButton* timeRow(QString NotificationPreference::*field);
    SwitchRow* switchRow(bool NotificationPreference::*field);
    static QAbstractButton* shown(QAbstractButton* row);

    NotificationPrefsState* m_state;
    DateTimePicker& m_picker;
    QVBoxLayout* m_layout;
    QWidget* m_spinner;
    QWidget* m_content;
    SwitchRow* m_dailySummary = nullptr;
    SwitchRow* m_goal = nullptr;
    SwitchRow* m_dnd = nullptr;
    QAbstractButton* m_summaryTime = nullptr;
    QAbstractButton* m_dndStart = nullptr;
    QAbstractButton* m_dndEnd = nullptr;
};

} // namespace settings
} // namespace orvane
