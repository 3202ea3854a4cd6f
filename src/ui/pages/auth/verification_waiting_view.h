#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

// Shown after a sign-up that needs the address confirmed: the address the link went to, a spinner, and
// "Back to Login". After confirming, the user goes back and signs in with the password.
class VerificationWaitingView final : public QWidget {
    Q_OBJECT
public:
    explicit VerificationWaitingView(QWidget* parent = nullptr);

    void setEmail(const QString& email);
    QPushButton* backButton() const { return m_back; }
    QLabel* sentence() const { return m_sentence; }
    // Room below the back button for a caller's own action.
    QVBoxLayout* footer() const { return m_footer; }

    static QString sentenceFor(const QString& email);

signals:
    void backToLogin();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString m_email;
    QLabel* m_icon;
    QLabel* m_heading;
    QLabel* m_sentence;
    QLabel* m_status;
    QPushButton* m_back;
    QVBoxLayout* m_footer;
};

} // namespace orvane
