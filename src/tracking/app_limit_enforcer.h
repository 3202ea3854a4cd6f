#pragma once

#include "core/records/app_limit_notice.h"

#include <QObject>

namespace orvane {

// The limit enforcer as the interface sees it: started after the first frame, stopped at exit, told to reload
// after every rule change; what it reports comes out as notices.
class AppLimitEnforcer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void refreshRules() = 0;

signals:
    void notice(const orvane::AppLimitNotice& notice);
};

} // namespace orvane
