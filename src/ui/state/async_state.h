#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace orvane {

// The state of a value that loads asynchronously: loading, data or error. The last value is kept while a
// new load runs and after a failed one, so that a view can keep showing it with a spinner or a message.
//
//     const AsyncState<HomeData>& s = m_home->state();
//     if (s.hasValue()) render(*s.value());
//     m_spinner->setVisible(s.isLoading());
//     if (s.hasError()) showError(s.error());
template <typename T>
class AsyncState final {
public:
    enum class Status { Loading, Data, Error };

    Status status() const { return m_status; }
    bool isLoading() const { return m_status == Status::Loading; }
    bool hasError() const { return m_status == Status::Error; }
    bool hasValue() const { return m_value.has_value(); }
    const std::optional<T>& value() const { return m_value; }
    const QString& error() const { return m_error; }

    void toLoading()
    {
        m_status = Status::Loading;
        m_error.clear();
    }
    void toData(T value)
    {
        m_status = Status::Data;
        m_value = std::move(value);
        m_error.clear();
    }
    void toError(QString error)
    {
        m_status = Status::Error;
        m_error = std::move(error);
    }

private:
    Status m_status = Status::Loading;
    std::optional<T> m_value;
    QString m_error;
};

} // namespace orvane
