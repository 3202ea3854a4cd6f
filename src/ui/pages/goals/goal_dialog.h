#pragma once

#include "ui/pages/goals/goal_form.h"
#include "store/bound_store.h"
#include "ui/kit/dialog_form.h"

#include <QCoroTask>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QPlainTextEdit;

namespace orvane {

class Chip;
class Clock;
class SegmentedButton;
class DatabaseWorker;

// "Create Goal" / "Edit Goal": title, description, condition, metric with its categories or item, target and
// period. Save closes the overlay with the finished Goal (QVariant); the dialog writes nothing itself.
class GoalDialog final : public DialogForm {
    Q_OBJECT
public:
    GoalDialog(DatabaseWorker& store, const Clock& clock, std::optional<Goal> editing, QWidget* parent = nullptr);

    // Opens over the context's window, bound to the data of the store (see bindToData), which the caller writes
    // the goal with; the saved goal, or nothing when cancelled, dismissed or closed by a clear of the data.
    static QCoro::Task<std::optional<Goal>> show(QWidget* context, BoundStore store, const Clock& clock,
                                                 std::optional<Goal> editing = std::nullopt);

    const GoalForm& form() const { return m_form; }
    QLineEdit* titleField() const { return m_title; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QPushButton* saveButton() const { return m_save; }
    SegmentedButton* condition() const { return m_condition; }
    SegmentedButton* period() const { return m_period; }
    QList<Chip*> metricChips() const { return m_metricChips; }
    QList<Chip*> categoryChips() const { return m_categoryChips; }
    QComboBox* itemSelector() const { return m_item; }
    QSlider* slider() const { return m_slider; }
    QLabel* targetLabel() const { return m_targetLabel; }
    void chooseMetric(const QString& type);
    void save();

private:
    QCoro::Task<> loadOptions(); // the metric's choices, read as a job
    void showOptions(const QList<MetricOption>& options);
    void refresh();

    DatabaseWorker& m_store;
    quint64 m_optionsGeneration = 0;
    const Clock& m_clock;
    std::optional<Goal> m_editing;
    GoalForm m_form;
    QLineEdit* m_title;
    QPlainTextEdit* m_description;
    SegmentedButton* m_condition;
    SegmentedButton* m_period;
    QList<Chip*> m_metricChips;
    QWidget* m_selector;
    QLabel* m_categoriesLabel;
    QWidget* m_categoryBox;
    QList<Chip*> m_categoryChips; // in the options' order
    QLabel* m_itemLabel;
    QComboBox* m_item;
    QSlider* m_slider;
    QLabel* m_targetLabel;
    QLabel* m_hint;
    QPushButton* m_save;
};

} // namespace orvane
