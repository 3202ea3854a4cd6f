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

using namespace Qt::StringLiterals;

class BusySpinner;

// The logout confirmation. It first finds out what logging out would lose (a last sync when cloud sync is on);
// when everything local is also in the cloud it asks plainly, and otherwise it says how much would be lost for
// good and offers to export the data first. Finishes with kLogout, kExport, or nothing (cancelled).
// For an account switch (another account signed in over the local data) it always says what deleting would
// lose and offers the export; cancelling there keeps the data and signs the new account out.
class LogoutDialog final : public QWidget {
    Q_OBJECT
public:
    enum class Purpose { Logout, AccountSwitch };
    using Check = std::function<QCoro::Task<LogoutCheck>()>;
    static inline const QString kLogout = u"logout"_s;
    static inline const QString kExport = u"export"_s;

    explicit LogoutDialog(Check check, Purpose purpose = Purpose::Logout, QWidget* parent = nullptr);

    // Shows the outcome of the check (the check calls it itself when it ends).
    void setCheck(const LogoutCheck& check);
    const std::optional<LogoutCheck>& check() const { return m_check; }
    QString bodyText() const; // the paragraphs shown, for tests

private:
    QCoro::Task<> runCheck(Check check);
    void clearBody();
    void showSwitchCheck(const LogoutCheck& check);
    QLabel* addParagraph(const QString& text);

    Purpose m_purpose;
    std::optional<LogoutCheck> m_check;
    QLabel* m_title;
    QVBoxLayout* m_body;
    BusySpinner* m_spinner;
    QPushButton* m_export;
    QPushButton* m_confirm;
};

} // namespace orvane
