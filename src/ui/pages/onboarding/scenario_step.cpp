#include "ui/pages/onboarding/scenario_step.h"

#include "ui/pages/onboarding/choice_button.h"
#include "ui/pages/onboarding/onboarding_texts.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct ScenarioData {
    const char16_t* key;
    const char16_t* icon;
    Bi label;
    Bi description;
};

constexpr ScenarioData kScenarios[] = {
    {u"student", u"\u270E", {u"Student", u"学生"}, {u"Study, Courses, Life, Others", u"学习、课程、生活、其他"}},
    {u"worker", u"\u2328", {u"Worker", u"上班族"}, {u"Work, Life, Study, Others", u"工作、生活、学习、其他"}},
    {u"freelancer", u"\u2712", {u"Freelancer", u"自由职业"},
     {u"Projects, Clients, Life, Others", u"项目、客户、生活、其他"}},
    {u"other", u"\u2630", {u"Other", u"其他"}, {u"Work, Life, Study, Others", u"工作、生活、学习、其他"}},
};

} // namespace

QStringList ScenarioStep::scenarioKeys()
{
    QStringList keys;
    for (const ScenarioData& scenario : kScenarios)
        keys << QString::fromUtf16(scenario.key);
    return keys;
}

ScenarioStep::ScenarioStep(QString selectedScenario, QWidget* parent)
    : QWidget(parent), m_selected(std::move(selectedScenario)), m_title(new QLabel(this)), m_subtitle(new QLabel(this))
{
    setTextStyle(*m_title, TextStyle::Display);
    setTone(*m_subtitle, ColorRole::TextMuted);
    m_subtitle->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    for (const ScenarioData& scenario : kScenarios) {
        const QString key = QString::fromUtf16(scenario.key);
        Card card{new ChoiceButton(this), new QLabel(QString::fromUtf16(scenario.icon)), new QLabel, new QLabel};
        card.button->setMinimumHeight(120);
        setTextStyle(*card.icon, TextStyle::Display);
        card.label->setObjectName(u"choiceLabel"_s);
        setTone(*card.description, ColorRole::TextMuted);
        card.description->setWordWrap(true);
        auto* inside = new QVBoxLayout(card.button);
        inside->setContentsMargins(16, 14, 16, 14);
        inside->setSpacing(6);
        for (QLabel* label : {card.icon, card.label, card.description}) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            inside->addWidget(label);
        }
        inside->addStretch();
        connect(card.button, &QPushButton::clicked, this, [this, key] {
            setSelectedScenario(key);
            emit selected(key);
        });
        grid->addWidget(card.button, int(m_cards.size()) / 2, int(m_cards.size()) % 2);
        m_cards << card;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    layout->addSpacing(18);
    layout->addLayout(grid);
    layout->addStretch();
    retranslate();
}

ChoiceButton* ScenarioStep::card(const QString& key) const
{
    const int index = int(scenarioKeys().indexOf(key));
    return index < 0 ? nullptr : m_cards.at(index).button;
}

void ScenarioStep::setSelectedScenario(const QString& key)
{
    m_selected = key;
    retranslate();
}

void ScenarioStep::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void ScenarioStep::retranslate()
{
    m_title->setText(t(onboardingtext::kScenarioTitle));
    m_subtitle->setText(t(onboardingtext::kScenarioSubtitle));
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const ScenarioData& scenario = kScenarios[i];
        const Card& card = m_cards.at(i);
        const bool chosen = m_selected == QString::fromUtf16(scenario.key);
        card.button->setChosen(chosen);
        card.label->setText(t(scenario.label) + (chosen ? u"  \u2713"_s : QString()));
        card.button->setAccessibleName(t(scenario.label));
        card.button->setAccessibleDescription(t(scenario.description));
        // At most two lines, cut with an ellipsis.
        const QFontMetrics metrics(card.description->font());
        const int width = qMax(120, card.button->width() - 32);
        card.description->setText(metrics.elidedText(t(scenario.description), Qt::ElideRight, width * 2 - 8));
    }
}

} // namespace orvane
