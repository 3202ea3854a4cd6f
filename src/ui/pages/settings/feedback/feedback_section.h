#pragma once

#include "ui/pages/settings/feedback/feedback_context.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace orvane {

using namespace Qt::StringLiterals;

class BusyButton;
class SegmentedButton;

// The settings section "Feedback": a kind (bug, suggestion or other), a description of at most 1000
// characters, and a button that stores it in the backend's feedback table for the signed-in user.
class FeedbackSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 1000;

    explicit FeedbackSection(FeedbackContext context, QWidget* parent = nullptr);

    QString feedbackType() const { return m_type; } // "bug", "suggestion" or "other"
    bool isSubmitting() const { return m_submitting; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    BusyButton* submitButton() const { return m_submit; }
    SegmentedButton* typeChoice() const { return m_types; }

    QCoro::Task<> submit();

protected:
    void changeEvent(QEvent* event) override;

private:
    void renderTexts();
    void renderState();
    void limitLength();

    FeedbackContext m_context;
    QString m_type = u"bug"_s;
    bool m_submitting = false;
    QLabel* m_typeLabel;
    SegmentedButton* m_types;
    QLabel* m_descriptionLabel;
    QPlainTextEdit* m_description;
    QLabel* m_counter;
    BusyButton* m_submit;
};

} // namespace orvane
