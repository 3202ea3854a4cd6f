#pragma once

#include "ui/pages/insights/insights_figures.h"
#include "ui/pages/insights/insights_records.h"
#include "ui/pages/settings/categories/category_color_state.h"
#include "ui/state/async_provider.h"

#include <memory>

namespace orvane {

class Clock;
class DatabaseWorker;
class ChangeBus;
class Timer;

// The choices of the insights page and the statistics they give. The page owns it, so leaving the page
// drops the choices and the next visit starts on today's day view. Each choice either loads again (the shown
// result stays as it is until the new one replaces it) or, where the figures need not change, republishes the
// shown result with the choice applied. A load first yields to the event loop and then reads the choices
// current at that moment: choices made in quick succession end in one load, and only the latest load
// publishes. Each load is one question to the database worker (InsightsLoadQuestion), whose answer is shaped
// into the figures here. Usage, task and category changes brought by sync load again; this device's own writes
// refresh the shown result, at most once every 5 seconds and once more after the last write of a burst, while
// the range shown includes today.
//
//     auto insights = std::make_shared<InsightsState>(store, clock, bus);
//     connect(insights.get(), &ProviderBase::changed, this, &InsightsPage::render);
//     insights->invalidate();
//     …
//     insights->navigateDate(-1);
class InsightsState final : public AsyncProvider<InsightsData> {
    Q_OBJECT
public:
    static constexpr qint64 kLocalRefreshIntervalMs = 5'000;

    // The category colours come from `colors` (the app's category colour state); without it every category
    // takes its palette colour.
    InsightsState(DatabaseWorker& store, const Clock& clock, ChangeBus& bus, CategoryColorSource colors = {},
                  QObject* parent = nullptr);
    ~InsightsState() override;

    const InsightsSelection& selection() const { return m_selection; }
    const Clock& clock() const { return m_clock; }

    // Loads again from scratch (sync, retry), the device list included.
    void invalidate() override;

    void navigateDate(int delta);
    void jumpToDate(const QDateTime& date); // not clamped to now
    void switchScope(InsightsScope scope);  // clears highlight, category, task and idle display
    void toggleIdleDisplay();
    void selectDevice(const QString& device); // day: republishes the shown day; other scopes: loads
    void selectSoftwareCategory(const QString& type); // toggles the highlight; never loads
    void selectDailyTask(const QString& categoryId);  // toggles the day's task category, clears the task
    void selectTask(const QString& taskId);           // toggles the task
    void selectCategory(const std::optional<QString>& categoryId); // no toggling

protected:
    QCoro::Task<InsightsData> build() override;

private:
    void tablesChanged(const QSet<QString>& tables);
    void followLocalWrite();
    void refreshForLocalWrite();
    bool showsToday() const;

    DatabaseWorker& m_store;
    const Clock& m_clock;
    CategoryColorSource m_colors;
    InsightsSelection m_selection;
    quint64 m_builds = 0;
    std::optional<QList<DeviceOverview>> m_devices; // read once, kept until a load from scratch
    quint64 m_devicesEpoch = 0;                      // counts the loads from scratch
    bool m_remoteChange = false; // a watched table changed by sync since the last batch of the bus
    qint64 m_lastLocalRefreshMs = 0;
    std::unique_ptr<Timer> m_trailingRefresh;
};

} // namespace orvane
