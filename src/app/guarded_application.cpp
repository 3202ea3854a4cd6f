#include "app/guarded_application.h"

#include "core/app_log_service.h"

namespace orvane {

using namespace Qt::StringLiterals;

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"Uncaught error"_s,
                                 {{u"context"_s, kContext},
                                  {u"error"_s, QString::fromUtf8(e.what())}});
        if (m_onFailure)
            m_onFailure(e, kContext);
    } catch (...) {
        AppLogService::logSystem(u"Uncaught error"_s, {{u"context"_s, kContext}});
    }
    return false;
}

} // namespace orvane
