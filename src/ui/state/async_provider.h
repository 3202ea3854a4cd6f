#pragma once

#include "core/data_generation.h"
#include "core/spawn.h"
#include "ui/state/async_state.h"
#include "ui/state/provider_base.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <exception>

namespace orvane {

using namespace Qt::StringLiterals;

// A provider whose value is built asynchronously. invalidate() starts a new build() and marks the state
// loading (keeping the last value); every load carries a generation number and only the latest one may
// publish, so a slow load that finishes after a newer one changes nothing. A failing build() becomes the
// error state with the exception's text; one refused because the local data was cleared meanwhile loads again.
// A new provider stays loading until its first invalidate().
//
//     class GoalListState final : public AsyncProvider<GoalsListAnswer> {
//     public:
//         explicit GoalListState(DatabaseWorker& store) : m_store(store) {}
//     protected:
//         // One named query (src/store/queries) as one job on the database worker.
//         QCoro::Task<GoalsListAnswer> build() override { return m_store.run(GoalsListQuestion{}); }
//     private:
//         DatabaseWorker& m_store;
//     };
//
//     auto goals = std::make_shared<GoalListState>(store);
//     goals->listenToTables(bus, {u"goals"_s});
//     goals->invalidate();
template <typename T>
class AsyncProvider : public ProviderBase {
public:
    using ProviderBase::ProviderBase;

    const AsyncState<T>& state() const { return m_state; }
    // A load has started and not yet finished (including one that will be dropped).
    bool isBusy() const { return m_running > 0; }

    // Shows a value kept from before (the page's last visit, RecentValues) while the first load runs: the state
    // is loading and holds the value. Only before the first invalidate().
    void seed(T value)
    {
        m_state.toData(std::move(value));
        m_state.toLoading();
    }

    void invalidate() override
    {
        const quint64 generation = ++m_generation;
        m_state.toLoading();
        emit changed();
        load(generation);
    }

protected:
    // Builds the value; runs on the interface thread, awaits the database worker for store reads and never
    // touches widgets.
    virtual QCoro::Task<T> build() = 0;

    // Replaces the value at once (a selection that needs no new load); a load under way is dropped.
    void setValue(T value)
    {
        ++m_generation;
        m_state.toData(std::move(value));
        emit changed();
    }

    // Starts a new load without the loading state: the last data or error stay until it ends. Like invalidate(),
    // it overtakes every load under way. The task ends when this load has published or been overtaken.
    QCoro::Task<> reload() { return load(++m_generation); }

    // Replaces the value at once and leaves a load under way running (a choice that the load's result keeps).
    void publish(T value)
    {
        m_state.toData(std::move(value));
        emit changed();
    }

    // Loads again while the view keeps showing the value it has, publishing once, when the new value is there;
    // an error or a loading state shown before gives way to the held value at once. The loading state only when
    // there is nothing.
    void refresh()
    {
        if (!m_state.hasValue()) {
            invalidate();
            return;
        }
        const quint64 generation = ++m_generation;
        if (m_state.status() != AsyncState<T>::Status::Data)
            publish(*m_state.value());
        load(generation);
    }

private:
    // A load refused because the local data was cleared while it ran (PastGenerationError) is no failure: it
    // gives way to a load of the data of now (once: a second refusal leaves the state as it is).
    QCoro::Task<> load(quint64 generation, bool afterRefusal = false)
    {
        const detail::SpawnedTaskCount counted; // a load nobody awaits counts as running work
        QPointer<ProviderBase> self(this);
        ++m_running;
        std::optional<T> value;
        QString error;
        bool refused = false;
        try {
            value = co_await build();
        } catch (const PastGenerationError&) {
            refused = true;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = u"Unknown error"_s;
        }
        if (!self)
            co_return;
        --m_running;
        if (generation != m_generation)
            co_return;
        if (refused) {
            if (!afterRefusal)
                co_await load(++m_generation, true);
            co_return;
        }
        if (value)
            m_state.toData(std::move(*value));
        else
            m_state.toError(error);
        emit changed();
    }

    AsyncState<T> m_state;
    quint64 m_generation = 0;
    int m_running = 0;
};

} // namespace orvane
