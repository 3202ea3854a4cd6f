#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class AuthFlow;
class BackendClient;
class BusyButton;
class Clock;
class ProviderBase;
class ConsentRow;
class VerificationWaitingView;

// The guide's optional last step: sign in or create an account for cloud sync. It follows the sign-in
// page's rules, except that signing in asks no consent; a signed-in session calls onComplete once the
// profile row is ensured, and "Skip for Now" calls onSkip.
class AuthStep final : public QWidget {
    Q_OBJECT
public:
    AuthStep(BackendClient* client, const Clock& clock, ProviderBase* profile, std::function<void()> onComplete,
             std::function<void()> onSkip, QWidget* parent = nullptr);

    AuthFlow& flow() const { return *m_flow; }
    QPushButton* chooseSignInButton() const { return m_chooseSignIn; }
    QPushButton* chooseCreateAccountButton() const { return m_chooseCreate; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    ConsentRow* consent() const { return m_consent; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* submitButton() const;
    QPushButton* switchModeButton() const { return m_switchMode; }
    QPushButton* skipButton() const { return m_skip; }
    VerificationWaitingView* waitingView() const { return m_waiting; }
    bool isFormShown() const { return m_formShown; }
    bool isShowingWaitingView() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildChoice();
    QWidget* buildForm();
    void showForm(int mode);
    void submit();
    void render();
    void retranslate();

    AuthFlow* m_flow;
    bool m_formShown = false;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_benefits[3];
    // One view shows at a time; the hidden ones take no room, so the step is as tall as the shown view.
    QWidget* m_views[3];
    int m_shownView = 0;
    QLabel* m_notConfigured;
    QPushButton* m_chooseSignIn;
    QPushButton* m_chooseCreate;
    QLineEdit* m_email;
    QLineEdit* m_password;
    ConsentRow* m_consent;
    QLabel* m_error;
    BusyButton* m_submit;
    QPushButton* m_switchMode;
    QPushButton* m_skip;
    QPushButton* m_waitingSkip;
    VerificationWaitingView* m_waiting;
};

} // namespace orvane
