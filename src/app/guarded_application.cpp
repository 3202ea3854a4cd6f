#include "app/guarded_application.h"

#include "core/app_log_service.h"
#include "core/failure_log.h"

namespace orvane {

using namespace Qt::StringLiterals;

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        logWorkFailure(u"Uncaught error"_s, u"system"_s, e, {{u"context"_s, kContext}});
        if (m_onFailure)
            m_onFailure(e, kContext);
    } catch (...) {
        AppLogService::logSystem(u"Uncaught error"_s, {{u"context"_s, kContext}});
    }
    return false;
}

} // namespace orvane
