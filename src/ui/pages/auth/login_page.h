#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace orvane {

class AuthFlow;
class BackendClient;
class BusyButton;
class Clock;
class ConsentRow;
class ProviderBase;
class VerificationWaitingView;

// The full page on which a user signs in with e-mail and password or creates an account. Once a signed-in
// session arrives it makes sure the user has a profile row, asks the profile state (when given) to load
// again, and emits `finished`; the back arrow emits it too. The opener removes the page then.
class LoginPage final : public QWidget {
    Q_OBJECT
public:
    // Without a client (no backend configured) the page says so and offers no buttons.
    LoginPage(BackendClient* client, const Clock& clock, ProviderBase* profile, QWidget* parent = nullptr);
    ~LoginPage() override;

    AuthFlow& flow() const { return *m_flow; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    ConsentRow* consent() const { return m_consent; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* signInButton() const;
    QPushButton* createAccountButton() const { return m_createAccount; }
    VerificationWaitingView* waitingView() const { return m_waiting; }
    QLabel* titleLabel() const { return m_title; }
    bool isShowingWaitingView() const;

signals:
    void finished();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildForm();
    void submit(int mode);
    void render();
    void retranslate();

    AuthFlow* m_flow;
    QToolButton* m_backArrow;
    QLabel* m_title;
    QStackedWidget* m_views;
    QLineEdit* m_email;
    QLineEdit* m_password;
    QLabel* m_emailLabel;
    QLabel* m_passwordLabel;
    ConsentRow* m_consent;
    QLabel* m_error;
    QLabel* m_notConfigured;
    BusyButton* m_signIn;
    QPushButton* m_createAccount;
    VerificationWaitingView* m_waiting;
};

} // namespace orvane
