#pragma once

#include "ui/pages/settings/account/account_context.h"
#include "ui/pages/settings/account/account_deletion_dialog.h"
#include "ui/pages/settings/account/edit_profile_dialog.h"
#include "ui/pages/settings/account/sub_page.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class AccountState;
class AvatarView;
class BusySpinner;
class IconButton;
class LogoutDialog;

// What the account section works with besides its context. Everything empty has a working default.
struct AccountSectionServices {
    PageOpener openPage{};               // full pages (sub-page, legal texts, export); empty: sheets
    PageOpener replacePages{};           // a full page in place of every one opened; empty: openPage
    std::function<void()> openLogin{};   // the sign-in page; empty: a LoginPage through openPage
    EditProfileDialog::ImagePicker pickImage{};
    AccountDeletionDialog::Deleter deleteAccount{}; // empty: the backend's account deletion
    QString legalCacheFolder{};          // empty: "legal" in the application data folder
};

// The settings section "Account". Signed out it offers sign-in; signed in it shows the avatar and name with an
// edit button, "Account & Privacy" (legal texts and account deletion) and "Logout". Logging out first finds
// out whether local data exists nowhere else, says so, and offers to export it. Wide windows (over 600 pixels)
// get two compact buttons, narrow ones list rows.
class AccountSection final : public QWidget {
    Q_OBJECT
public:
    enum class Look { Loading, Error, SignedOut, Profile };

    explicit AccountSection(AccountContext context, AccountSectionServices services = {}, QWidget* parent = nullptr);
    ~AccountSection() override;

    AccountState& account() const { return *m_account; }
    Look look() const { return m_look; }
    bool isWide() const { return m_wide; }

    QCoro::Task<> editProfile();
    QCoro::Task<> confirmLogout();
    void openAccountPrivacy();
    void openLegal(bool privacyPolicy);
    void deleteAccount();
    // The sign-in page; after the account was deleted it replaces every page opened over the settings, so
    // that going back never returns to the deleted account's pages.
    void openLogin(bool replacingPages = false);
    void openExport();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render();
    void buildProfile();
    void buildActions();
    void relabelActions();
    QCoro::Task<> logout();

    AccountContext m_context;
    AccountSectionServices m_services;
    AccountState* m_account;
    QVBoxLayout* m_layout;
    BusySpinner* m_spinner;
    QLabel* m_failed;
    QPushButton* m_login;
    QWidget* m_profile;
    AvatarView* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    IconButton* m_edit = nullptr;
    QWidget* m_actions = nullptr; // the wide buttons or the narrow rows
    QPushButton* m_privacy = nullptr;
    QPushButton* m_logout = nullptr;
    QPointer<SubPage> m_privacyPage;
    Look m_look = Look::Loading;
    bool m_wide = true;
    bool m_actionsWide = true; // the look m_actions was made for
};

} // namespace orvane
