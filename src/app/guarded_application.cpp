#include "app/guarded_application.h"

#include "core/app_log_service.h"

namespace orvane {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        AppLogService::logSystem(QStringLiteral("Uncaught error"),
                                 {{QStringLiteral("context"), kContext},
                                  {QStringLiteral("error"), QString::fromUtf8(e.what())}});
        if (m_onFailure)
            m_onFailure(e, kContext);
    } catch (...) {
        AppLogService::logSystem(QStringLiteral("Uncaught error"), {{QStringLiteral("context"), kContext}});
    }
    return false;
}

} // namespace orvane
