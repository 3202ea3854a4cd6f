#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace orvane {

class Clock;
class DatabaseWorker;

// A small card that points to two AI features: today's AI report (opens the reports page) and the applications
// still without a usage category, five or more of which can be categorised with one tap. Takes no space when it
// has nothing to say, and leaves out a feature whose service is absent.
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
    void render();
    QWidget* tile(const QColor& color, const QPixmap& icon, const QString& text, const QString& action,
                  const QString& objectName, std::function<void()> onTap, bool busy);

    DatabaseWorker& m_store;
    const Clock& m_clock;
    Categorize m_categorize;
    std::function<void()> m_openReports;
    bool m_hasTodayReport = false;
    int m_uncategorizedCount = 0;
    bool m_loaded = false;
    bool m_busy = false;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

} // namespace orvane
