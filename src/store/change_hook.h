#pragma once

#include <functional>
#include <utility>

namespace orvane {

// The callback a data-access object calls after each of its writes; empty until the store wires it.
class ChangeHook final {
public:
    void set(std::function<void()> hook) { m_hook = std::move(hook); }
    void notify() const
    {
        if (m_hook)
            m_hook();
    }

private:
    std::function<void()> m_hook;
};

} // namespace orvane
