#pragma once

#include "ui/pages/insights/insights_loader.h"
#include "ui/pages/insights/insights_records.h"
#include "ui/state/async_provider.h"

namespace orvane {

class Clock;
class SqliteService;
class ChangeBus;

// The choices of the insights page and the statistics they give. The page owns it, so leaving the page
// drops the choices and the next visit starts on today's day view. Each choice either loads again (the shown
// result stays as it is until the new one replaces it) or, where the figures need not change, republishes the
// shown result with the choice applied. A load first yields to the event loop and then reads the choices
// current at that moment: choices made in quick succession end in one load, and only the latest load
// publishes. Usage, task and category changes brought by sync load again.
//
//     auto insights = std::make_shared<InsightsState>(store, clock, bus);
//     connect(insights.get(), &ProviderBase::changed, this, &InsightsPage::render);
//     insights->invalidate();
//     …
//     insights->navigateDate(-1);
class InsightsState final : public AsyncProvider<InsightsData> {
    Q_OBJECT
public:
    InsightsState(SqliteService& store, const Clock& clock, ChangeBus& bus, QObject* parent = nullptr);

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
    const Clock& m_clock;
    InsightsLoader m_loader;
    InsightsSelection m_selection;
    quint64 m_builds = 0;
};

} // namespace orvane
