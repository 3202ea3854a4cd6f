#pragma once

#include <QString>

#include <exception>

namespace orvane {

// An exception's message as text for logs and status.
inline QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace orvane
