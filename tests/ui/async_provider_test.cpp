#include "core/change_bus.h"
#include "core/data_generation.h"
#include "support/fake_clock.h"
#include "ui/state/async_provider.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// Lets a test decide when each load finishes and with what. An awaited signal resumes its coroutine
// through the event loop, hence the processEvents().
class LoadGate final : public QObject {
    Q_OBJECT
public:
    void open(int value) { finish(value); }
    void fail() { finish(-1); }
    void refuse() { finish(-2); } // the local data was cleared while the load ran
signals:
    void opened(int value);

private:
    void finish(int value)
    {
        emit opened(value);
        QCoreApplication::processEvents();
    }
};

class GatedProvider final : public AsyncProvider<int> {
public:
    using AsyncProvider<int>::refresh;
    std::deque<std::shared_ptr<LoadGate>> gates; // one per started load, oldest first
    int builds = 0;

protected:
    QCoro::Task<int> build() override
    {
        ++builds;
        auto gate = std::make_shared<LoadGate>();
        gates.push_back(gate);
        const int value = co_await qCoro(gate.get(), &LoadGate::opened);
        if (value == -2)
            throw PastGenerationError();
        if (value < 0)
            throw std::runtime_error("database is locked");
        co_return value;
    }
};

TEST(AsyncProvider, OnlyTheLatestLoadPublishesWhateverOrderLoadsFinishIn)
{
    GatedProvider provider;
    provider.invalidate();
    provider.invalidate();
    ASSERT_EQ(provider.gates.size(), 2u);

    provider.gates[1]->open(2);
    EXPECT_EQ(provider.state().value(), 2);
    provider.gates[0]->open(1); // the stale load finishes last
    EXPECT_EQ(provider.state().value(), 2);
    EXPECT_FALSE(provider.state().isLoading());
}

TEST(AsyncProvider, KeepsTheLastValueWhileReloadingAndAfterAFailure)
{
    GatedProvider provider;
    QSignalSpy changed(&provider, &ProviderBase::changed);
    EXPECT_TRUE(provider.state().isLoading());
    EXPECT_FALSE(provider.state().hasValue());

    provider.invalidate();
    provider.gates.back()->open(7);
    provider.invalidate();
    EXPECT_TRUE(provider.state().isLoading());
    EXPECT_EQ(provider.state().value(), 7);

    provider.gates.back()->fail();
    EXPECT_TRUE(provider.state().hasError());
    EXPECT_EQ(provider.state().error(), u"database is locked"_s);
    EXPECT_EQ(provider.state().value(), 7);
    EXPECT_EQ(changed.count(), 4); // loading, data, loading, error
}

TEST(AsyncProvider, ARefreshOverShownDataPublishesOnceWhenItsLoadEnds)
{
    GatedProvider provider;
    provider.invalidate();
    provider.gates.back()->open(7);
    QSignalSpy changed(&provider, &ProviderBase::changed);

    provider.refresh();
    EXPECT_EQ(changed.count(), 0) << "the views would draw the shown value again";
    EXPECT_EQ(provider.state().status(), AsyncState<int>::Status::Data);
    provider.gates.back()->open(8);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(provider.state().value(), 8);

    provider.refresh();
    provider.gates.back()->fail();
    changed.clear();
    provider.refresh(); // an error shown gives way to the held value at once
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(provider.state().status(), AsyncState<int>::Status::Data);
    EXPECT_EQ(provider.state().value(), 8);
    provider.gates.back()->open(9);
    EXPECT_EQ(changed.count(), 2);
}

// A load refused because the data it read was cleared meanwhile is no failure: the page never shows an error
// for it, and the data of now is loaded instead.
TEST(AsyncProvider, ALoadRefusedByAClearShowsNoErrorAndLoadsTheDataOfNow)
{
    GatedProvider provider;
    provider.invalidate();
    provider.gates.back()->open(7);
    provider.invalidate();
    provider.gates.back()->refuse();
    EXPECT_EQ(provider.builds, 3);
    EXPECT_FALSE(provider.state().hasError());
    EXPECT_TRUE(provider.state().isLoading());
    provider.gates.back()->open(0);
    EXPECT_EQ(provider.state().value(), 0);
    EXPECT_FALSE(provider.state().isLoading());

    provider.invalidate();
    provider.gates.back()->refuse();
    provider.gates.back()->refuse(); // cleared twice in a row: no third load, and still no error
    EXPECT_EQ(provider.builds, 5);
    EXPECT_FALSE(provider.state().hasError());
}

TEST(AsyncProvider, ALoadFinishingAfterTheProviderIsGoneChangesNothing)
{
    auto provider = std::make_unique<GatedProvider>();
    provider->invalidate();
    const std::shared_ptr<LoadGate> gate = provider->gates.back();
    provider.reset();
    gate->open(1); // must not touch the destroyed provider
    SUCCEED();
}

TEST(AsyncProvider, ReloadsOnceForABusBatchThatNamesOneOfItsTables)
{
    test::FakeClock clock;
    ChangeBus bus(clock);
    GatedProvider provider;
    provider.listenToTables(bus, {u"tasks"_s, u"task_sessions"_s});

    bus.notifyTable(u"goals"_s);
    clock.advance(ChangeBus::kBatchDelayMs);
    EXPECT_EQ(provider.builds, 0);

    bus.notifyTable(u"tasks"_s);
    bus.notifyTable(u"task_sessions"_s);
    bus.notifyTable(u"usage_events"_s);
    EXPECT_EQ(provider.builds, 0); // nothing before the batch
    clock.advance(ChangeBus::kBatchDelayMs);
    EXPECT_EQ(provider.builds, 1);
    provider.gates.back()->open(1); // a load left waiting would never end
}

} // namespace
} // namespace orvane

#include "async_provider_test.moc"
