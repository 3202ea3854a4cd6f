#pragma once

#include "core/data_generation.h"

namespace orvane {

// State kept in memory for the owner of the local data (a once-a-day marker, what was announced today): it belongs
// to the generation of the data it was kept for (see DataGeneration) and starts fresh with the next one, so that
// the account that follows a clear is served as if nothing had happened yet that day.
//
//     PerGeneration<std::optional<QDate>> m_summaryDay;
//     if (m_summaryDay.of(store.stamp()) != today) { ... m_summaryDay.of(store.stamp()) = today; }
//
// Generations only follow each other: work of one that has ended gets a value of its own that nobody keeps, so that
// it neither resets nor marks the state of the data of now.
template<typename T>
class PerGeneration final {
public:
    T& of(const DataGeneration::Stamp& generation)
    {
        if (generation.number() > m_generation) {
            m_generation = generation.number();
            m_value = T{};
        }
        if (generation.number() < m_generation) {
            m_ofEndedGeneration = T{};
            return m_ofEndedGeneration;
        }
        return m_value;
    }

private:
    quint64 m_generation = 0;
    T m_value{};
    T m_ofEndedGeneration{};
};

} // namespace orvane
