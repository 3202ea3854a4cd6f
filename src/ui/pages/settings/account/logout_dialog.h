#pragma once

#include "ui/pages/settings/account/account_state.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class BusySpinner;

// The logout confirmation. It first finds out what logging out would lose (a last sync when cloud sync is on);
// when everything local is also in the cloud it asks plainly, and otherwise it says how much would be lost for
// good and offers to export the data first. Finishes with kLogout, kExport, or nothing (cancelled).
class LogoutDialog final : public QWidget {
    Q_OBJECT
public:
    using Check = std::function<QCoro::Task<LogoutCheck>()>;
    static inline const QString kLogout = QStringLiteral("logout");
    static inline const QString kExport = QStringLiteral("export");

    explicit LogoutDialog(Check check, QWidget* parent = nullptr);

    // Shows the outcome of the check (the check calls it itself when it ends).
    void setCheck(const LogoutCheck& check);
    const std::optional<LogoutCheck>& check() const { return m_check; }
    QString bodyText() const; // the paragraphs shown, for tests

private:
    QCoro::Task<> runCheck(Check check);
    void clearBody();
    QLabel* addParagraph(const QString& text);

    std::optional<LogoutCheck> m_check;
    QLabel* m_title;
    QVBoxLayout* m_body;
    BusySpinner* m_spinner;
    QPushButton* m_export;
    QPushButton* m_confirm;
};

} // namespace orvane
