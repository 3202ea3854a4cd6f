#pragma once

#include "support/test_environment.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace orvane::bench {

// Readies the process of a widget benchmark before its QApplication exists: a home of its own, a local time zone
// that is not UTC (so that local days and UTC days differ) and the offscreen platform unless another is asked for.
inline void prepareWidgetBenchProcess(const char* timeZone)
{
    test::isolateHome();
    qputenv("TZ", QByteArray(timeZone));
    tzset();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace orvane::bench
