#pragma once

#include "core/records/ai_report.h"
#include "ui/pages/reports/reports_context.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QWidget>

#include <chrono>
#include <exception>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace orvane {

class BackendClient;
class BusySpinner;
class VirtualRowList;
class PageStateView;
class ReportCard;
class ReportListModel;
class UrlOpener;

// What the reports view may be given besides its context; the defaults are the app's.
struct ReportsOptions {
    UrlOpener* opener = nullptr; // null: the desktop's
    QString imageFolder{};       // empty: the documents folder's "exports/reports"
};

// The AI reports the local store holds, in the tabs Daily (30 newest), Weekly and Monthly (12 each). It asks the
// hosted function "generate-reports" for today's daily report or a new version of one report, with a spinner
// per generation and a message for each outcome, and saves any report as a PNG image of its share card.
// Reports arrive by sync; the lists are read (in one job) when the view is made, when the reports table changes
// and after each successful generation; only the latest read shows. Each list is a model of its reports: a read
// diffs them by id, so the cards that did not change stay as they are (expanded, regenerating, scrolled to).
// The insights page's "AI Reports" tab and the standalone reports page both show it.
class ReportsContent final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTodayMark = QStringLiteral("__today__");
    static constexpr int kDailyLimit = 30;
    static constexpr int kPeriodLimit = 12;
    static constexpr std::chrono::milliseconds kGenerationTimeout{90'000}; // on the backend client's clock
    static const QStringList& reportTypes(); // "daily", "weekly", "monthly": the tabs in order

    explicit ReportsContent(ReportsContext context, QWidget* parent = nullptr);
    ReportsContent(ReportsContext context, ReportsOptions options, QWidget* parent = nullptr);

    void loadReports(); // reads the three lists from the store (also started by the constructor)

    // "__today__" for today's daily report, a report's id for its regeneration; the call is not cancelled when
    // the view goes, and its answer is then ignored.
    QCoro::Task<> generateTodayReport();
    QCoro::Task<> regenerateReport(QString reportType, AiReport report);
    // Captures the report's share card and saves it; the path of the image, or nothing.
    std::optional<QString> exportImage(const AiReport& report, const QString& reportType);

    bool isLoading() const { return m_loading; }
    bool isGenerating(const QString& mark) const { return m_generating.contains(mark); }
    QList<AiReport> reports(const QString& reportType) const;
    QList<ReportCard*> cards(const QString& reportType) const;
    ReportListModel& model(const QString& reportType) const;
    VirtualRowList* list(const QString& reportType) const { return m_lists.value(reportType); }
    QTabBar* tabBar() const { return m_tabs; }
    QPushButton* generateButton() const { return m_generate; }

signals:
    void reportsLoaded();
    void generationFinished(const QString& mark);

private:
    enum class Outcome { Success, TimedOut, Failed };

    QCoro::Task<> runGeneration(QString mark, QJsonObject body);
    void setGenerating(const QString& mark, bool on);
    QCoro::Task<> readReports(int generation);
    void showOutcome(Outcome outcome, const std::exception_ptr& failure); // the failure's text, when known, shown
    void showLists();
    QWidget* buildList(const QString& reportType);
    ReportCard* makeCard(const QString& reportType, int row);
    void refreshGenerateButton();
    BackendClient* accountClient() const; // the backend's client while an account is signed in to it
    void relabel();
    void paintEmptyIcon(QLabel& icon) const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:

    ReportsContext m_context;
    ReportsOptions m_options;
    UrlOpener& m_opener;
    bool m_loading = true;
    int m_loadGeneration = 0;
    QSet<QString> m_generating;
    QSet<QString> m_expanded; // ids of the reports opened to their text
    PageStateView* m_state;
    QLabel* m_loadError;
    QTabBar* m_tabs;
    QPushButton* m_generate;
    QLabel* m_generateIcon;
    BusySpinner* m_generateSpinner;
    QLabel* m_generateLabel;
    QLabel* m_needsAccount; // under the button while no account is signed in
    QStackedWidget* m_pages;
    // Per report type: its model, its rows and the stack that shows either them or the empty page.
    QHash<QString, ReportListModel*> m_models;
    QHash<QString, VirtualRowList*> m_lists;
    QHash<QString, QStackedWidget*> m_listStacks;
};

} // namespace orvane
