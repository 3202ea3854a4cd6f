#pragma once

#include <QString>

namespace orvane {

// The key form of an executable: the last path component (after a slash or backslash), in lower case, without a
// trailing ".exe". "C:\Apps\NOTEPAD.EXE" and "notepad" both give "notepad".
QString executableBaseName(const QString& path);

} // namespace orvane
