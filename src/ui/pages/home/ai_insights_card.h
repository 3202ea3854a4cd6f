#pragma once

#include "ui/pages/home/home_icons.h"
#include "ui/style/theme_roles.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace orvane {

class BusySpinner;
class Clock;
class DatabaseWorker;

// A small card that points to two AI features: today's AI report (opens the reports page) and the applications
// still without a usage category, five or more of which can be categorised with one tap. Takes no space when it
// has nothing to say, and leaves out a feature whose service is absent. Both tiles are made once and shown or
// hidden, their texts set in place.
class AiInsightsCard final : public QWidget {
    Q_OBJECT
public:
    using Categorize = std::function<QCoro::Task<>()>;

    AiInsightsCard(DatabaseWorker& store, const Clock& clock, Categorize categorize, std::function<void()> openReports,
                   QWidget* parent = nullptr);

    // What the categorise tile's action does; ignored while a run is under way.
    QCoro::Task<> runCategorization();

    bool hasTodayReport() const { return m_hasTodayReport; }
    int uncategorizedCount() const { return m_uncategorizedCount; }
    bool isBusy() const { return m_busy; }

    static constexpr int kMinUncategorized = 5;

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> load(); // reads the report and the uncategorised applications, then shows them
    struct Tile {
        QFrame* box;
        QLabel* text;
        QPushButton* action;
        BusySpinner* spinner;
    };

    void render();
    Tile makeTile(Hue hue, HomeIcon icon, const QString& objectName, std::function<void()> onTap);

    DatabaseWorker& m_store;
    const Clock& m_clock;
    Categorize m_categorize;
    std::function<void()> m_openReports;
    bool m_hasTodayReport = false;
    int m_uncategorizedCount = 0;
    bool m_loaded = false;
    bool m_busy = false;
    Tile m_report;
    Tile m_categorizeTile;
};

} // namespace orvane
