#pragma once

#include <QString>

#include <ostream>

// Failed expectations show Qt strings (and lists of them) as text instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
