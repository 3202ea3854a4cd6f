#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace orvane {

// The local data of one account is one generation of the store. Clearing it (a sign-out that clears the data, a
// remote wipe, deleting the account, taking the store over for another account) starts the next generation.
// Work done on the data's behalf (a usage segment, a categoriser run, a sync round, a download, the realtime
// queue, any answer that comes late) takes a stamp of the generation in which it read or asked, and its writes
// and outgoing calls are refused once that generation has ended: they would carry the former account's data
// into the next one's store or account.
//
//     const DataGeneration::Stamp stamp = generation.stamp();   // as the work reads or asks
//     ...
//     stamp.ensureCurrent(u"ai-proxy"_s);                       // throws PastGenerationError once it has ended
//
// Safe to use from any thread: the store starts a generation on its worker, the interface thread reads it.
class DataGeneration final {
    struct State {
        std::atomic<quint64> number{0};
        std::atomic<qint64> startedAtMs{0};
    };

public:
    class Stamp final {
    public:
        bool isCurrent() const { return m_state->number.load() == m_number; }
        // Refuses work of an ended generation: logs what was refused and throws PastGenerationError.
        void ensureCurrent(const QString& what) const;
        quint64 number() const { return m_number; }

    private:
        friend class DataGeneration;
        Stamp(std::shared_ptr<const State> state, quint64 number) : m_state(std::move(state)), m_number(number) {}
        std::shared_ptr<const State> m_state;
        quint64 m_number;
    };

    DataGeneration() : m_state(std::make_shared<State>()) {}
    DataGeneration(const DataGeneration&) = delete;
    DataGeneration& operator=(const DataGeneration&) = delete;

    Stamp stamp() const { return Stamp(m_state, m_state->number.load()); }
    // When the generation of now began (0 for the one the process started with).
    qint64 startedAtMs() const { return m_state->startedAtMs.load(); }
    // Ends the generation of now: every stamp taken so far is past from here on.
    void advance(qint64 atMs);

private:
    std::shared_ptr<State> m_state;
};

// Work of a generation that has ended (see DataGeneration). A refusal, never a failure; what else is refused for the
// same reason (a call made for a session that has ended) derives from it, so that it is treated the same.
class PastGenerationError : public std::runtime_error {
public:
    PastGenerationError() : std::runtime_error("work of local data that has been cleared since") {}

protected:
    explicit PastGenerationError(const char* what) : std::runtime_error(what) {}
};

} // namespace orvane
