#include "ui/pages/onboarding/onboarding_page.h"

#include "core/spawn.h"
#include "store/commands/settings_commands.h"
#include "store/database_worker.h"
#include "store/setting_keys.h"
#include "ui/kit/announced_message.h"
#include "ui/kit/tab_order.h"
#include "ui/pages/auth/entry_style.h"
#include "ui/pages/onboarding/auth_step.h"
#include "ui/pages/onboarding/choice_button.h"
#include "ui/pages/onboarding/onboarding_texts.h"
#include "ui/pages/onboarding/preferences_step.h"
#include "ui/pages/onboarding/scenario_step.h"
#include "ui/pages/onboarding/step_marks.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr int kContentMaxWidth = 520;
constexpr int kHeaderSideWidth = 48;

QScrollArea* scrollable(QWidget* step)
{
    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    step->setMaximumWidth(kContentMaxWidth);
    centre->addWidget(step);
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(holder);
    return area;
}

} // namespace

OnboardingPage::OnboardingPage(Services services, std::function<void()> onComplete, QWidget* parent)
    : QWidget(parent)
    , m_store(services.store)
    , m_onComplete(std::move(onComplete))
    , m_back(EntryStyle::makeBackArrow(this))
    , m_marks(new StepMarks(kStepCount, this))
    , m_skip(new QPushButton(this))
    , m_steps(new QStackedWidget(this))
    , m_preferences(new PreferencesStep(services.locale, services.theme))
    , m_scenarioStep(new ScenarioStep(m_scenario))
    , m_auth(new AuthStep(services.client, services.clock, services.profile, [this] { completeOnboarding(); },
                          [this] { completeOnboarding(); }))
    , m_failure(new QLabel(this))
    , m_next(new QPushButton(this))
{
    setObjectName(u"onboardingPage"_s);
    setAutoFillBackground(true);
    m_skip->setObjectName(u"headerSkipButton"_s);
    m_skip->setProperty("buttonStyle", u"text"_s);
    m_skip->setCursor(Qt::PointingHandCursor);
    m_next->setObjectName(u"nextButton"_s);
    m_next->setProperty("buttonStyle", u"filled"_s);
    m_next->setMinimumHeight(52);
    m_next->setMaximumWidth(kContentMaxWidth);
    m_next->setCursor(Qt::PointingHandCursor);
    setTone(*m_failure, ColorRole::Error);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->hide();
    announceMessage(*m_failure);

    // Both sides keep their width when empty, so the step marks stay centred.
    auto* left = new QWidget(this);
    left->setFixedWidth(kHeaderSideWidth + 40);
    auto* leftLayout = new QHBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_back, 0, Qt::AlignLeft);
    auto* right = new QWidget(this);
    right->setFixedWidth(kHeaderSideWidth + 40);
    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_skip, 0, Qt::AlignRight);
    // ...and their height, so the header does not move when the back arrow comes or goes.
    const int sideHeight = qMax(m_back->sizeHint().height(), m_skip->sizeHint().height());
    left->setFixedHeight(sideHeight);
    right->setFixedHeight(sideHeight);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 12, 12, 12);
    header->addWidget(left);
    header->addStretch();
    header->addWidget(m_marks, 0, Qt::AlignVCenter);
    header->addStretch();
    header->addWidget(right);

    m_steps->addWidget(scrollable(m_preferences));
    m_steps->addWidget(scrollable(m_scenarioStep));
    m_steps->addWidget(scrollable(m_auth));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 24);
    layout->addLayout(header);
    layout->addWidget(m_steps, 1);
    layout->addWidget(m_failure);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(24, 8, 24, 0);
    bottom->addWidget(m_next);
    layout->addLayout(bottom);
    // The steps come into the page after Next was made: Tab goes as the page reads, header, step, then Next.
    chainTabStops({left, right, m_steps, m_next});

    connect(m_back, &QToolButton::clicked, this, &OnboardingPage::previousStep);
    connect(m_skip, &QPushButton::clicked, this, &OnboardingPage::skipToAuth);
    connect(m_next, &QPushButton::clicked, this, &OnboardingPage::nextStep);
    connect(m_scenarioStep, &ScenarioStep::selected, this, [this](const QString& key) { m_scenario = key; });

    EntryStyle::apply(*this);
    retranslate();
}

int OnboardingPage::currentStep() const
{
    return m_steps->currentIndex();
}

void OnboardingPage::goToStep(int step)
{
    m_steps->setCurrentIndex(qBound(0, step, kStepCount - 1));
    render();
}

void OnboardingPage::nextStep()
{
    if (currentStep() >= kStepCount - 1)
        completeOnboarding();
    else
        goToStep(currentStep() + 1);
}

void OnboardingPage::previousStep()
{
    if (currentStep() > 0)
        goToStep(currentStep() - 1);
}

void OnboardingPage::skipToAuth()
{
    goToStep(kStepCount - 1);
}

void OnboardingPage::completeOnboarding()
{
    if (m_completing)
        return;
    m_completing = true;
    m_failure->hide();
    spawn(storeCompletion(), u"onboarding_complete"_s);
}

QCoro::Task<> OnboardingPage::storeCompletion()
{
    QPointer<OnboardingPage> self(this);
    bool stored = true;
    try {
        commands::SaveSettings save{.texts = {{setting_keys::kUserScenario, m_scenario}},
                                          .flags = {{setting_keys::kOnboardingCompleted, true}}};
        co_await m_store.run(std::move(save));
    } catch (const std::exception&) {
        stored = false;
    }
    if (!self)
        co_return;
    if (!stored) {
        m_completing = false;
        setAnnouncedText(*m_failure, t(onboardingtext::kSetupFailed));
        m_failure->show();
        co_return;
    }
    m_onComplete(); // the root replaces this page; nothing here runs after it
}

void OnboardingPage::render()
{
    const int step = currentStep();
    m_marks->setCurrent(step);
    const std::pair<QWidget*, bool> buttons[] = {
        {m_back, step > 0}, {m_skip, step < kStepCount - 1}, {m_next, step < kStepCount - 1}};
    // Next and Skip go on the last step, Back on the first: keys on one of them go into the step shown.
    for (const auto& [button, shown] : buttons) {
        if (shown)
            button->show();
        else
            swapKeepingKeys(*this, *button, *m_steps->currentWidget(), [button] { button->hide(); });
    }
}

void OnboardingPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void OnboardingPage::retranslate()
{
    m_skip->setText(t(onboardingtext::kSkip));
    m_next->setText(t(onboardingtext::kNext));
    if (m_failure->isVisible())
        m_failure->setText(t(onboardingtext::kSetupFailed));
    render();
}

} // namespace orvane
