#pragma once

#include <QApplication>

namespace orvane {

// Makes one Filter (a QObject) an event filter of the whole application, the first time it is asked for; asking
// again changes nothing. Call once the QApplication exists.
template <typename Filter>
void installApplicationFilterOnce()
{
    static const Filter* installed = [] {
        auto* filter = new Filter(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(installed);
}

} // namespace orvane
