#include "ui/pages/onboarding/auth_step.h"

#include "ui/pages/auth/auth_flow.h"
#include "ui/pages/auth/auth_texts.h"
#include "ui/kit/announced_message.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/tab_order.h"
#include "ui/pages/auth/consent_row.h"
#include "ui/pages/auth/verification_waiting_view.h"
#include "ui/pages/onboarding/onboarding_texts.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

enum StepView { ChoiceView, FormView, WaitingView };
constexpr int kButtonHeight = 48;

QPushButton* makeButton(const char* style, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setProperty("buttonStyle", QString::fromLatin1(style));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

AuthStep::AuthStep(BackendClient* client, const Clock& clock, ProviderBase* profile,
                   std::function<void()> onComplete, std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent)
    , m_flow(new AuthFlow(client, clock, profile, this))
    , m_title(new QLabel(this))
    , m_subtitle(new QLabel(this))
    , m_notConfigured(new QLabel)
    , m_chooseSignIn(makeButton("filled", nullptr))
    , m_chooseCreate(makeButton("outlined", nullptr))
    , m_email(new QLineEdit)
    , m_password(new QLineEdit)
    , m_consent(new ConsentRow)
    , m_error(new QLabel)
    , m_submit(new BusyButton)
    , m_switchMode(makeButton("text", nullptr))
    , m_skip(makeButton("text", nullptr)) // comes in below the views, after them in the Tab order too
    , m_waitingSkip(makeButton("text", nullptr))
    , m_waiting(new VerificationWaitingView)
{
    auto* cloud = new QLabel(u"\u2601"_s, this);
    setTextStyle(*cloud, TextStyle::Symbol);
    setTone(*cloud, ColorRole::Accent);
    setTextStyle(*m_title, TextStyle::Display);
    setTone(*m_subtitle, ColorRole::TextMuted);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->addWidget(cloud, 0, Qt::AlignHCenter);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addWidget(m_subtitle, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    for (QLabel*& benefit : m_benefits) {
        benefit = new QLabel(this);
        layout->addWidget(benefit, 0, Qt::AlignHCenter);
    }
    layout->addSpacing(16);

    m_views[ChoiceView] = buildChoice();
    m_views[FormView] = buildForm();
    m_waiting->footer()->addWidget(m_waitingSkip, 0, Qt::AlignHCenter);
    m_views[WaitingView] = m_waiting;
    for (QWidget* view : m_views) {
        view->setParent(this);
        view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        view->setVisible(view == m_views[ChoiceView]);
        layout->addWidget(view);
    }
    layout->addWidget(m_skip, 0, Qt::AlignHCenter);
    layout->addStretch();

    m_skip->setObjectName(u"skipForNowButton"_s);
    connect(m_skip, &QPushButton::clicked, this, [onSkip] { onSkip(); });
    connect(m_waitingSkip, &QPushButton::clicked, this, [onSkip] { onSkip(); });
    connect(m_waiting, &VerificationWaitingView::backToLogin, this, [this] {
        m_flow->leaveWaiting();
        m_flow->setMode(AuthMode::SignIn);
    });
    connect(m_flow, &AuthFlow::changed, this, &AuthStep::render);
    connect(m_flow, &AuthFlow::authenticated, this, [onComplete] { onComplete(); });
    retranslate();
    m_flow->start();
}

QWidget* AuthStep::buildChoice()
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setSpacing(10);
    m_notConfigured->setObjectName(u"notConfiguredNote"_s);
    setTone(*m_notConfigured, ColorRole::TextMuted);
    m_notConfigured->setWordWrap(true);
    m_notConfigured->setAlignment(Qt::AlignCenter);
    for (QPushButton* button : {m_chooseSignIn, m_chooseCreate})
        button->setMinimumHeight(kButtonHeight);
    connect(m_chooseSignIn, &QPushButton::clicked, this, [this] { showForm(int(AuthMode::SignIn)); });
    connect(m_chooseCreate, &QPushButton::clicked, this, [this] { showForm(int(AuthMode::SignUp)); });
    column->addWidget(m_notConfigured);
    column->addWidget(m_chooseSignIn);
    column->addWidget(m_chooseCreate);
    column->addStretch();
    return view;
}

QWidget* AuthStep::buildForm()
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setSpacing(10);
    m_email->setObjectName(u"emailField"_s);
    m_password->setObjectName(u"passwordField"_s);
    m_password->setEchoMode(QLineEdit::Password);
    setTone(*m_error, ColorRole::Error);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    announceMessage(*m_error);
    m_submit->setProperty("buttonStyle", u"filled"_s);
    m_submit->setMinimumHeight(kButtonHeight);
    m_submit->setCursor(Qt::PointingHandCursor);
    connect(m_submit, &QPushButton::clicked, this, &AuthStep::submit);
    // Enter submits too, but never while a request is under way.
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (!m_flow->isLoading())
            submit();
    });
    connect(m_switchMode, &QPushButton::clicked, this, [this] {
        m_flow->setMode(m_flow->mode() == AuthMode::SignIn ? AuthMode::SignUp : AuthMode::SignIn);
    });
    column->addWidget(m_email);
    column->addWidget(m_password);
    column->addWidget(m_consent);
    column->addWidget(m_error);
    column->addWidget(m_submit);
    column->addWidget(m_switchMode, 0, Qt::AlignHCenter);
    column->addStretch();
    return view;
}

QPushButton* AuthStep::submitButton() const
{
    return m_submit;
}

bool AuthStep::isShowingWaitingView() const
{
    return m_shownView == WaitingView;
}

void AuthStep::showForm(int mode)
{
    m_formShown = true;
    m_flow->setMode(AuthMode(mode));
}

void AuthStep::submit()
{
    const AuthMode mode = m_flow->mode();
    m_flow->submit(CredentialsCheck{m_email->text(), m_password->text(), mode, mode == AuthMode::SignUp,
                                    m_consent->isChecked()});
}

void AuthStep::render()
{
    const bool configured = m_flow->isConfigured();
    const bool signIn = m_flow->mode() == AuthMode::SignIn;
    m_notConfigured->setVisible(!configured);
    m_chooseSignIn->setVisible(configured);
    m_chooseCreate->setVisible(configured);
    m_consent->setVisible(!signIn);
    m_submit->setLabel(t(signIn ? authtext::kSignIn : authtext::kCreateAccount));
    m_submit->setBusy(m_flow->isLoading());
    m_switchMode->setText(t(signIn ? authtext::kCreateAccount : authtext::kSignIn));
    setAnnouncedText(*m_error, m_flow->error());
    m_error->setVisible(!m_flow->error().isEmpty());
    m_waiting->setEmail(m_flow->waitingEmail());
    const bool waiting = m_flow->isWaiting();
    const int before = std::exchange(m_shownView, waiting ? WaitingView : m_formShown ? FormView : ChoiceView);
    const auto showOne = [this] {
        for (int i = 0; i < int(std::size(m_views)); ++i)
            m_views[i]->setVisible(i == m_shownView);
    };
    // The keys of a view that goes move to the first control of the one shown, not on to Skip for Now below.
    if (m_shownView != before)
        swapKeepingKeys(*this, *m_views[before], *m_views[m_shownView], showOne);
    else
        showOne();
    m_skip->setVisible(!waiting);
}

void AuthStep::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void AuthStep::retranslate()
{
    m_title->setText(t(onboardingtext::kCloudTitle));
    m_subtitle->setText(t(onboardingtext::kCloudSubtitle));
    const Bi benefits[] = {onboardingtext::kBenefitSync, onboardingtext::kBenefitBackup,
                           onboardingtext::kBenefitAnywhere};
    for (int i = 0; i < 3; ++i)
        m_benefits[i]->setText(u"\u2713  "_s + t(benefits[i]));
    m_notConfigured->setText(t(authtext::kNotConfigured));
    m_chooseSignIn->setText(t(authtext::kSignIn));
    m_chooseCreate->setText(t(authtext::kCreateAccount));
    m_email->setPlaceholderText(t(authtext::kEmail));
    m_email->setAccessibleName(t(authtext::kEmail));
    m_password->setPlaceholderText(t(authtext::kPassword));
    m_password->setAccessibleName(t(authtext::kPassword));
    m_skip->setText(t(onboardingtext::kSkipForNow));
    m_waitingSkip->setText(t(onboardingtext::kSkipForNow));
    render();
}

} // namespace orvane
