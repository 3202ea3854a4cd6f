#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace orvane {

class ChoiceButton;

// The guide's second step: one card per usage scenario in two columns; the chosen one is marked.
class ScenarioStep final : public QWidget {
    Q_OBJECT
public:
    explicit ScenarioStep(QString selectedScenario, QWidget* parent = nullptr);

    void setSelectedScenario(const QString& key);
    ChoiceButton* card(const QString& key) const;

    static QStringList scenarioKeys(); // "student", "worker", "freelancer", "other"

signals:
    void selected(const QString& key);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Card {
        ChoiceButton* button;
        QLabel* icon;
        QLabel* label;
        QLabel* description;
    };

    void retranslate();

    QString m_selected;
    QLabel* m_title;
    QLabel* m_subtitle;
    QList<Card> m_cards;
};

} // namespace orvane
