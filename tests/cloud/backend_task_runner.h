#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace orvane::test {

// Runs a task to its end in a nested event loop and hands back its value, or rethrows its failure
// (QCoro::waitFor alone would wait forever for a task that throws).
template<typename T>
T runTask(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor([](QCoro::Task<T> running, std::exception_ptr& error) -> QCoro::Task<> {
            try {
                co_await std::move(running);
            } catch (...) {
                error = std::current_exception();
            }
        }(std::move(task), failure));
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<T> result;
        QCoro::waitFor([](QCoro::Task<T> running, std::exception_ptr& error, std::optional<T>& value)
                           -> QCoro::Task<> {
            try {
                value = co_await std::move(running);
            } catch (...) {
                error = std::current_exception();
            }
        }(std::move(task), failure, result));
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
}

} // namespace orvane::test
