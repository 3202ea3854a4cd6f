#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

namespace orvane {

// The message that a sign-out nobody asked for ended the session, with a "Login" action. It stays until the
// user closes it or uses the action, or a session is back (the window hides it then).
class SessionExpiredBar final : public QFrame {
    Q_OBJECT
public:
    explicit SessionExpiredBar(QWidget* parent = nullptr);

    QPushButton* loginButton() const { return m_login; }
    QLabel* message() const { return m_message; }

signals:
    void loginRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_message;
    QPushButton* m_login;
    QToolButton* m_close;
};

} // namespace orvane
