#include "ui/pages/settings/account/account_section.h"

#include "cloud/account/account_service.h"
#include "cloud/backend/backend_auth.h"
#include "cloud/backend/backend_client.h"
#include "core/spawn.h"
#include "store/local_data_clearing.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/divider.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/overlay.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/profile_identity.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/auth/login_page.h"
#include "ui/pages/legal/legal_page.h"
#include "ui/pages/settings/account/account_icons.h"
#include "ui/pages/settings/account/account_state.h"
#include "ui/pages/settings/account/account_switch_prompt.h"
#include "ui/pages/settings/account/account_texts.h"
#include "ui/pages/settings/account/avatar_view.h"
#include "ui/pages/settings/account/list_row.h"
#include "ui/pages/settings/account/logout_dialog.h"
#include "ui/pages/settings/settings_widgets.h"
#include "ui/style/layout_scale.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/free_space_text.h"
#include "ui/text/user_error_text.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {


QPushButton* compactButton(ColorRole color, const char* iconPath, const Bi& label, const QString& name,
                           QWidget* parent)
{
    auto* button = new QPushButton(QString(t(label)).replace(u'&', u"&&"_s), parent); // "&" is no shortcut
    button->setObjectName(name);
    button->setAccessibleName(t(label));
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(renderIconPath(iconPath, themeColor(color), 18, parent->devicePixelRatioF())));
    button->setIconSize({18, 18});
    button->setProperty("buttonStyle", u"compactOutlined"_s);
    setTone(*button, color);
    return button;
}

} // namespace

AccountSection::AccountSection(AccountContext context, AccountSectionServices services, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_services(std::move(services))
    , m_account(new AccountState(m_context, this))
    , m_layout(new QVBoxLayout(this))
    , m_spinner(new BusySpinner(24, this))
    , m_failed(new QLabel(this))
    , m_login(new QPushButton(this))
    , m_profile(new QWidget(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_failed->setObjectName(u"errorText"_s);
    m_layout->addWidget(m_failed, 0, Qt::AlignCenter);
    m_login->setObjectName(u"login"_s);
    m_login->setProperty("buttonStyle", u"filled"_s);
    connect(m_login, &QPushButton::clicked, this, [this] { openLogin(); });
    m_layout->addWidget(m_login, 0, Qt::AlignCenter);
    buildProfile();
    m_layout->addWidget(m_profile);
    if (AccountState::ProfileState* profile = m_account->profileState())
        connect(profile, &ProviderBase::changed, this, &AccountSection::render);
    render();
}

AccountSection::~AccountSection()
{
    if (m_privacyPage)
        m_privacyPage->deleteLater();
}

void AccountSection::render()
{
    const AccountState::ProfileState* profile = m_account->profileState();
    if (!profile)
        m_look = Look::SignedOut;
    else if (profile->state().isLoading())
        m_look = Look::Loading;
    else if (profile->state().hasError())
        m_look = Look::Error;
    else
        m_look = m_account->profile() ? Look::Profile : Look::SignedOut;
    m_wide = LayoutScale::of(*this).isBeyondMedium();

    m_spinner->setVisible(m_look == Look::Loading);
    m_failed->setVisible(m_look == Look::Error);
    m_failed->setText(t(text::account::kOperationFailed));
    m_login->setVisible(m_look == Look::SignedOut);
    m_login->setText(t(text::account::kLoginRegister));
    m_login->setAccessibleName(m_login->text());
    m_login->setIcon(QIcon(renderIconPath(account_icons::kLogin, themeColor(ColorRole::OnAccent), 18, devicePixelRatioF())));
    m_profile->setVisible(m_look == Look::Profile);
    if (m_look != Look::Profile)
        return;

    const UserProfile shown = *m_account->profile();
    m_avatar->setLetter(avatarLetter(shown));
    m_avatar->setPictureUrl(avatarSource(shown));
    m_name->setText(profileDisplayName(shown));
    // Until the profile is read (started offline) an edit would overwrite it with empty fields.
    const bool editable = m_account->editableProfile().has_value();
    const QString notLoaded = editable ? QString() : t(text::account::kProfileNotLoaded);
    m_edit->setEnabled(editable);
    m_edit->setToolTipText(t(text::account::kEditProfile));
    m_edit->setAccessibleDescription(notLoaded);
    if (!editable)
        m_edit->setToolTip(plainTooltip(notLoaded));
    if (!m_actions || m_actionsWide != m_wide) {
        m_actionsWide = m_wide;
        buildActions(); // the buttons of a wide window and the rows of a narrow one differ in kind
    } else {
        relabelActions();
    }
}

void AccountSection::buildProfile()
{
    auto* layout = new QVBoxLayout(m_profile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(16);
    m_avatar = new AvatarView(20, TextStyle::Lead, m_profile);
    m_avatar->setObjectName(u"avatar"_s);
    m_name = new QLabel(m_profile);
    m_name->setObjectName(u"displayName"_s);
    m_name->setTextFormat(Qt::PlainText);
    setTextStyle(*m_name, TextStyle::Lead);
    m_edit = new IconButton(IconName::Edit, 20, t(text::account::kEditProfile), m_profile);
    m_edit->setObjectName(u"editProfile"_s);
    connect(m_edit, &QToolButton::clicked, this, [this] { spawn(editProfile(), u"editProfile"_s); });
    row->addWidget(m_avatar);
    row->addWidget(m_name, 1);
    row->addWidget(m_edit);
    layout->addLayout(row);
    layout->addSpacing(8);
}

void AccountSection::buildActions()
{
    settings::discardLater(m_actions);
    m_actions = new QWidget(m_profile);
    m_privacy = nullptr;
    m_logout = nullptr;
    if (m_wide) {
        auto* flow = new FlowLayout(8, 8, m_actions);
        m_privacy = compactButton(ColorRole::Accent, account_icons::kShield, text::account::kAccountPrivacy,
                                  u"accountPrivacy"_s, m_actions);
        m_logout = compactButton(ColorRole::Danger, account_icons::kLogout, text::account::kLogout,
                                 u"logout"_s, m_actions);
        flow->addWidget(m_privacy);
        flow->addWidget(m_logout);
    } else {
        auto* layout = new QVBoxLayout(m_actions);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* logout = new ListRow(account_icons::kLogout, t(text::account::kLogout), {}, false,
                                   themeColor(ColorRole::Danger), m_actions);
        logout->setObjectName(u"logout"_s);
        auto* privacy = new ListRow(account_icons::kShield, t(text::account::kAccountPrivacy),
                                    t(text::account::kAccountPrivacySubtitle), true, {}, m_actions);
        privacy->setObjectName(u"accountPrivacy"_s);
        layout->addWidget(themeDivider(m_actions));
        layout->addWidget(logout);
        layout->addWidget(themeDivider(m_actions));
        layout->addWidget(privacy);
        m_privacy = privacy;
        m_logout = logout;
    }
    connect(m_privacy, &QPushButton::clicked, this, &AccountSection::openAccountPrivacy);
    connect(m_logout, &QPushButton::clicked, this, [this] { spawn(confirmLogout(), u"confirmLogout"_s); });
    m_profile->layout()->addWidget(m_actions);
}

void AccountSection::relabelActions()
{
    if (auto* row = qobject_cast<ListRow*>(m_logout)) {
        row->setTitle(t(text::account::kLogout));
        auto* privacy = static_cast<ListRow*>(m_privacy);
        privacy->setTitle(t(text::account::kAccountPrivacy));
        privacy->setSubtitle(t(text::account::kAccountPrivacySubtitle));
        return;
    }
    m_logout->setText(QString(t(text::account::kLogout)).replace(u'&', u"&&"_s));
    m_logout->setAccessibleName(t(text::account::kLogout));
    m_privacy->setText(QString(t(text::account::kAccountPrivacy)).replace(u'&', u"&&"_s));
    m_privacy->setAccessibleName(t(text::account::kAccountPrivacy));
}

void AccountSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (LayoutScale::of(*this).isBeyondMedium() != m_wide)
        render();
}

void AccountSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

QCoro::Task<> AccountSection::editProfile()
{
    const std::optional<UserProfile> profile = m_account->editableProfile();
    if (!profile)
        co_return;
    co_await EditProfileDialog::show(this, *profile, *m_account, m_services.pickImage);
}

QCoro::Task<> AccountSection::confirmLogout()
{
    QPointer self(this);
    QPointer<AccountState> account = m_account;
    BackendClient* client = m_context.backendClient();
    if (!client)
        co_return;
    auto* dialog = new LogoutDialog([account]() -> QCoro::Task<LogoutCheck> {
        if (!account)
            co_return LogoutCheck{};
        co_return co_await account->checkBeforeLogout();
    });
    bindToAccount(*dialog, m_context.store, client->auth());
    const QVariant answer = co_await Overlay::show(this, dialog, {.maxWidth = 520});
    if (!self)
        co_return;
    if (answer.toString() == LogoutDialog::kExport)
        openExport();
    else if (answer.toString() == LogoutDialog::kLogout)
        co_await logout();
}

QCoro::Task<> AccountSection::logout()
{
    // Told over the window: the section may be rebuilt while the clear runs, the failure still has to be told.
    QPointer<QWidget> host(window());
    try {
        co_await m_account->logout();
    } catch (const LocalDataNotCleared& e) {
        if (host)
            SnackBar::show(host, {text::account::dataNotCleared(freeSpaceAdvice(e.fault()), userErrorText(e)),
                                  SnackMessage::Kind::Error, 10'000}); // long enough to read
    } catch (const std::exception& e) {
        SnackBar::error(host, t(text::account::kLogoutFailed), e);
    }
}

void AccountSection::openAccountPrivacy()
{
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(0);
    auto* privacy = new ListRow(account_icons::kPrivacy, t(text::account::kPrivacyPolicy), {}, true, {}, list);
    privacy->setObjectName(u"privacyPolicy"_s);
    auto* terms = new ListRow(account_icons::kDocument, t(text::account::kTermsOfService), {}, true, {}, list);
    terms->setObjectName(u"termsOfService"_s);
    // Account deletion is offered only while the client's session is in: it follows every end and start of one
    // while the page is open (a wipe, a remote logout, an expiry, a sign-in). Without a client (pictures of the
    // pages) it shows what the profile given shows.
    auto* deletion = new QWidget(list);
    auto* deletionLayout = new QVBoxLayout(deletion);
    deletionLayout->setContentsMargins(0, 0, 0, 0);
    deletionLayout->setSpacing(0);
    auto* remove = new ListRow(IconName::Delete, t(text::account::kDeleteAccount), {}, false,
                               themeColor(ColorRole::Danger), deletion);
    remove->setObjectName(u"deleteAccount"_s);
    deletionLayout->addSpacing(16);
    deletionLayout->addWidget(themeDivider(deletion));
    deletionLayout->addSpacing(16);
    deletionLayout->addWidget(remove);
    layout->addWidget(privacy);
    layout->addWidget(terms);
    layout->addWidget(deletion);
    layout->addStretch();
    BackendClient* client = m_context.backendClient();
    if (client) {
        const auto followSession = [deletion, client] { deletion->setVisible(!client->currentUserId().isEmpty()); };
        followSession();
        connect(&client->auth(), &BackendAuth::sessionChanged, deletion, followSession);
    }
    connect(privacy, &QPushButton::clicked, this, [this] { openLegal(true); });
    connect(terms, &QPushButton::clicked, this, [this] { openLegal(false); });
    connect(remove, &QPushButton::clicked, this, &AccountSection::deleteAccount);
    m_privacyPage = new SubPage(t(text::account::kAccountPrivacy), list);
    m_privacyPage->setObjectName(u"accountPrivacyPage"_s);
    SubPage::open(this, m_privacyPage, m_services.openPage);
}

void AccountSection::openLegal(bool privacyPolicy)
{
    const QString folder = m_services.legalCacheFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/legal"_s
        : m_services.legalCacheFolder;
    auto* page = new LegalPage(privacyPolicy ? LegalDocumentKind::PrivacyPolicy : LegalDocumentKind::TermsOfService,
                               m_context.backendClient(), folder);
    if (m_services.openPage) {
        connect(page, &LegalPage::finished, page, &QObject::deleteLater);
        m_services.openPage(page);
        return;
    }
    Overlay* overlay = Overlay::open(this, page, {.kind = Overlay::Kind::Sheet, .maxWidth = 1200, .minHeight = 0.9});
    connect(page, &LegalPage::finished, overlay, [overlay] { overlay->finish(); });
}

void AccountSection::deleteAccount()
{
    AccountDeletionDialog::Deleter deleter = m_services.deleteAccount;
    if (!deleter) {
        deleter = [context = m_context]() -> QCoro::Task<> {
            BackendClient* client = context.backendClient();
            if (!client)
                throw std::runtime_error("Not logged in");
            AccountService service(*client, context.store, context.markUserSignOut);
            co_await service.deleteAccount();
        };
    }
    QWidget* host = m_privacyPage ? static_cast<QWidget*>(m_privacyPage) : this;
    QPointer self(this);
    Overlay* overlay = AccountDeletionDialog::open(host, std::move(deleter), [self](bool deleted) {
        if (!self || !deleted)
            return;
        // Nothing of the account remains to go back to: its pages close and the sign-in page opens.
        if (self->m_privacyPage && !self->m_services.replacePages)
            emit self->m_privacyPage->backRequested();
        self->openLogin(true);
    });
    if (BackendClient* client = m_context.backendClient())
        bindToAccount(*overlay->content(), m_context.store, client->auth());
}

void AccountSection::openLogin(bool replacingPages)
{
    if (m_services.openLogin) {
        m_services.openLogin();
        return;
    }
    ProviderBase* profile = m_context.userProfile ? m_context.userProfile() : nullptr;
    auto* page = new LoginPage(m_context.backendClient(), m_context.clock, profile);
    const PageOpener& opener = replacingPages && m_services.replacePages ? m_services.replacePages : m_services.openPage;
    if (opener) {
        connect(page, &LoginPage::finished, page, &QObject::deleteLater);
        opener(page);
        return;
    }
    Overlay* overlay = Overlay::open(this, page, {.kind = Overlay::Kind::Sheet, .maxWidth = 1200, .minHeight = 0.9});
    connect(page, &LoginPage::finished, overlay, [overlay] { overlay->finish(); });
}

void AccountSection::openExport()
{
    SubPage::open(this, makeExportDataPage(m_context.store, m_context.clock, m_services.openPage), m_services.openPage);
}

} // namespace orvane
