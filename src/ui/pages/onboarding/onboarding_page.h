#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace orvane {

using namespace Qt::StringLiterals;

class AuthStep;
class BackendClient;
class Clock;
class DatabaseWorker;
class LocaleNotifier;
class PreferencesStep;
class ProviderBase;
class ScenarioStep;
class StepMarks;
class ThemeModeNotifier;

// The first-run guide shown in place of the shell until it is done: language and theme, the usage scenario,
// and an optional sign-in for cloud sync. Finishing or skipping the last step stores the scenario in
// "user_scenario", marks "onboarding_completed" and calls onComplete.
class OnboardingPage final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        DatabaseWorker& store;
        LocaleNotifier& locale;
        ThemeModeNotifier& theme;
        BackendClient* client; // none: the cloud step says sign-in is unavailable
        const Clock& clock;
        ProviderBase* profile = nullptr; // loads again after a sign-in here
    };

    OnboardingPage(Services services, std::function<void()> onComplete, QWidget* parent = nullptr);

    static constexpr int kStepCount = 3;

    int currentStep() const;
    const QString& selectedScenario() const { return m_scenario; }
    void goToStep(int step);
    void nextStep();
    void previousStep();
    void skipToAuth();
    void completeOnboarding();

    QToolButton* backArrow() const { return m_back; }
    QPushButton* skipButton() const { return m_skip; }
    QPushButton* nextButton() const { return m_next; }
    QLabel* failureMessage() const { return m_failure; }
    PreferencesStep* preferencesStep() const { return m_preferences; }
    ScenarioStep* scenarioStep() const { return m_scenarioStep; }
    AuthStep* authStep() const { return m_auth; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> storeCompletion();
    void render();
    void retranslate();

    DatabaseWorker& m_store;
    std::function<void()> m_onComplete;
    QString m_scenario = u"worker"_s;
    bool m_completing = false;
    QToolButton* m_back;
    StepMarks* m_marks;
    QPushButton* m_skip;
    QStackedWidget* m_steps;
    PreferencesStep* m_preferences;
    ScenarioStep* m_scenarioStep;
    AuthStep* m_auth;
    QLabel* m_failure;
    QPushButton* m_next;
};

} // namespace orvane
