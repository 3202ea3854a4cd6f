#pragma once

#include "core/records/app_limit_rule.h"
#include "ui/kit/dialog_form.h"

#include <QColor>
#include <QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class Clock;
class ToggleSwitch;

namespace settings {

// The editor of one daily-limit rule (an application's, a website's or a usage type's): the limit in minutes
// with presets, and the switches of the rule. Save checks the fields, awaits the write and closes only when
// it succeeded; a refusal or a failed write shows a message and keeps the editor open. An edited rule keeps
// its id, device and allowed hours.
class LimitRuleEditor final : public DialogForm {
    Q_OBJECT
public:
    using SaveAction = std::function<QCoro::Task<>(AppLimitRule)>;
    using DeleteAction = std::function<QCoro::Task<>()>;
    // The usage type of a category rule, with the colour the lists show it in.
    struct Category {
        QString id;
        QColor color;
    };

    LimitRuleEditor(QString appKey, const QString& label, const QString& subtitle, std::optional<Category> category,
                    std::optional<AppLimitRule> existing, SaveAction onSave, DeleteAction onDelete,
                    const Clock& clock, QWidget* parent = nullptr);

    QLineEdit* limitField() const { return m_limit; }
    QLineEdit* warningField() const { return m_warning; }
    ToggleSwitch* enabledSwitch() const { return m_enabled; }
    ToggleSwitch* autoCloseSwitch() const { return m_autoClose; }
    ToggleSwitch* alertSwitch() const { return m_alert; }
    QWidget* warningRow() const { return m_warningRow; }
    QList<QPushButton*> presetChips() const { return m_chips; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* deleteButton() const { return m_delete; } // none for a new rule

private:
    QCoro::Task<> save();
    QCoro::Task<> remove();
    void refresh();

    QString m_appKey;
    std::optional<QString> m_categoryId;
    std::optional<AppLimitRule> m_existing;
    SaveAction m_onSave;
    DeleteAction m_onDelete;
    const Clock& m_clock; // a saved rule is stamped with the time of the save
    QLineEdit* m_limit;
    QLineEdit* m_warning;
    ToggleSwitch* m_enabled;
    ToggleSwitch* m_autoClose;
    ToggleSwitch* m_alert;
    QLabel* m_alertLine;
    QWidget* m_warningRow;
    QList<QPushButton*> m_chips;
    QPushButton* m_save;
    QPushButton* m_delete = nullptr;
};

} // namespace settings
} // namespace orvane
