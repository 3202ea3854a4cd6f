#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class Overlay;

// The dialog that deletes the account in three steps: a warning of what goes, the word DELETE typed to
// confirm, and the deletion itself. A failed deletion returns to the confirmation with the reason; the field
// keeps the word so that the user can try again at once.
class AccountDeletionDialog final : public QWidget {
    Q_OBJECT
public:
    // Deletes the account on the backend and then the local data; throws when the backend refused.
    using Deleter = std::function<QCoro::Task<>()>;
    enum Step { Warning = 0, Confirmation = 1, Deleting = 2 };

    explicit AccountDeletionDialog(Deleter deleter, QWidget* parent = nullptr);

    // Opens the dialog over the context's window (a tap outside does not close it); `done` learns whether the
    // account was deleted (false: the user cancelled).
    static Overlay* open(QWidget* context, Deleter deleter, std::function<void(bool deleted)> done);

    int step() const { return m_step; }
    QString errorText() const { return m_error; }
    QLineEdit* confirmField() const { return m_field; }
    QPushButton* confirmButton() const { return m_confirm; }

    QCoro::Task<> executeDeletion();

private:
    void setStep(int step);
    void renderConfirm();
    QWidget* buildWarningStep();
    QWidget* buildConfirmStep();
    QWidget* buildLoadingStep();

    Deleter m_deleter;
    int m_step = Warning;
    QString m_error;
    QLabel* m_title;
    QList<QWidget*> m_steps; // warning, confirmation, deleting
    QLineEdit* m_field = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_confirm = nullptr;
};

} // namespace orvane
