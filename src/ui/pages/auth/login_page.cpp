#include "ui/pages/auth/login_page.h"

#include "ui/pages/auth/auth_flow.h"
#include "ui/pages/auth/auth_texts.h"
#include "ui/kit/announced_message.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/working_control.h"
#include "ui/pages/auth/consent_row.h"
#include "ui/pages/auth/entry_style.h"
#include "ui/pages/auth/verification_waiting_view.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {
constexpr int kFormMaxWidth = 400;
constexpr int kLoginButtonHeight = 48;
} // namespace

LoginPage::LoginPage(BackendClient* client, const Clock& clock, ProviderBase* profile, QWidget* parent)
    : QWidget(parent)
    , m_flow(new AuthFlow(client, clock, profile, this))
    , m_backArrow(EntryStyle::makeBackArrow(this))
    , m_title(new QLabel(this))
    , m_views(new QStackedWidget(this))
    , m_email(new QLineEdit)
    , m_password(new QLineEdit)
    , m_emailLabel(new QLabel)
    , m_passwordLabel(new QLabel)
    , m_consent(new ConsentRow)
    , m_error(new QLabel)
    , m_notConfigured(new QLabel)
    , m_signIn(new BusyButton)
    , m_createAccount(new QPushButton)
    , m_waiting(new VerificationWaitingView)
{
    setObjectName(u"loginPage"_s);
    setAutoFillBackground(true);
    connect(m_backArrow, &QToolButton::clicked, this, &LoginPage::finished);
    setTextStyle(*m_title, TextStyle::AppBarTitle);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 8, 16, 8);
    header->setSpacing(8);
    header->addWidget(m_backArrow);
    header->addWidget(m_title, 1);

    auto* waitingHolder = new QWidget;
    auto* waitingLayout = new QHBoxLayout(waitingHolder);
    m_waiting->setMaximumWidth(kFormMaxWidth);
    waitingLayout->addWidget(m_waiting);
    m_views->addWidget(buildForm());
    m_views->addWidget(waitingHolder);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addWidget(m_views, 1);

    connect(m_signIn, &QPushButton::clicked, this, [this] { submit(int(AuthMode::SignIn)); });
    connect(m_createAccount, &QPushButton::clicked, this, [this] { submit(int(AuthMode::SignUp)); });
    connect(m_waiting, &VerificationWaitingView::backToLogin, m_flow, &AuthFlow::leaveWaiting);
    connect(m_flow, &AuthFlow::changed, this, &LoginPage::render);
    connect(m_flow, &AuthFlow::authenticated, this, &LoginPage::finished);

    EntryStyle::apply(*this);
    retranslate();
    render();
    m_flow->start();
}

LoginPage::~LoginPage() = default;

QWidget* LoginPage::buildForm()
{
    m_email->setObjectName(u"emailField"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_password->setObjectName(u"passwordField"_s);
    m_password->setEchoMode(QLineEdit::Password);
    setTextStyle(*m_emailLabel, TextStyle::Label);
    setTone(*m_emailLabel, ColorRole::TextMuted);
    setTextStyle(*m_passwordLabel, TextStyle::Label);
    setTone(*m_passwordLabel, ColorRole::TextMuted);
    m_error->setObjectName(u"errorMessage"_s);
    setTone(*m_error, ColorRole::Error);
    m_error->setTextFormat(Qt::PlainText); // carries the backend's message
    m_error->setWordWrap(true);
    announceMessage(*m_error);
    m_notConfigured->setObjectName(u"notConfiguredNote"_s);
    setTone(*m_notConfigured, ColorRole::TextMuted);
    m_notConfigured->setWordWrap(true);
    m_signIn->setObjectName(u"signInButton"_s);
    m_signIn->setProperty("buttonStyle", u"filled"_s);
    m_signIn->setMinimumHeight(kLoginButtonHeight);
    m_signIn->setCursor(Qt::PointingHandCursor);
    m_createAccount->setObjectName(u"createAccountButton"_s);
    m_createAccount->setProperty("buttonStyle", u"outlined"_s);
    m_createAccount->setMinimumHeight(kLoginButtonHeight);
    m_createAccount->setCursor(Qt::PointingHandCursor);
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (m_signIn->isEnabled())
            submit(int(AuthMode::SignIn));
    });

    auto* form = new QWidget;
    form->setMaximumWidth(kFormMaxWidth);
    auto* column = new QVBoxLayout(form);
    column->setSpacing(6);
    column->addWidget(m_emailLabel);
    column->addWidget(m_email);
    column->addSpacing(10);
    column->addWidget(m_passwordLabel);
    column->addWidget(m_password);
    column->addSpacing(10);
    column->addWidget(m_consent);
    column->addWidget(m_error);
    column->addWidget(m_notConfigured);
    column->addSpacing(14);
    column->addWidget(m_signIn);
    column->addSpacing(6);
    column->addWidget(m_createAccount);

    // Centred by stretches, not by an alignment: an aligned item is given the height its wrapping texts need at
    // its preferred width, which squeezed the buttons at the form's real width.
    auto* holder = new QWidget;
    auto* centre = new QVBoxLayout(holder);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(form);
    row->addStretch(1);
    centre->addStretch(1);
    centre->addLayout(row);
    centre->addStretch(2);
    form->setMinimumWidth(320);
    return holder;
}

QPushButton* LoginPage::signInButton() const
{
    return m_signIn;
}

bool LoginPage::isShowingWaitingView() const
{
    return m_views->currentIndex() == 1;
}

void LoginPage::submit(int mode)
{
    m_flow->submit(CredentialsCheck{m_email->text(), m_password->text(), AuthMode(mode), true, m_consent->isChecked()});
}

void LoginPage::render()
{
    const bool configured = m_flow->isConfigured();
    const bool loading = m_flow->isLoading();
    m_signIn->setEnabled(configured);
    m_signIn->setBusy(loading);
    m_createAccount->setEnabled(configured);
    setWorking(*m_createAccount, loading);
    m_notConfigured->setVisible(!configured);
    setAnnouncedText(*m_error, m_flow->error());
    m_error->setVisible(!m_flow->error().isEmpty());
    m_waiting->setEmail(m_flow->waitingEmail());
    m_views->setCurrentIndex(m_flow->isWaiting() ? 1 : 0);
    m_title->setText(t(m_flow->isWaiting() ? authtext::kCreateAccountTitle : authtext::kLoginTitle));
}

void LoginPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void LoginPage::retranslate()
{
    m_emailLabel->setText(t(authtext::kEmail));
    m_passwordLabel->setText(t(authtext::kPassword));
    m_email->setPlaceholderText(t(authtext::kEmail));
    m_email->setAccessibleName(t(authtext::kEmail));
    m_password->setPlaceholderText(t(authtext::kPassword));
    m_password->setAccessibleName(t(authtext::kPassword));
    m_signIn->setLabel(t(authtext::kSignIn));
    m_createAccount->setText(t(authtext::kCreateAccount));
    m_notConfigured->setText(t(authtext::kNotConfigured));
    render();
}

} // namespace orvane
