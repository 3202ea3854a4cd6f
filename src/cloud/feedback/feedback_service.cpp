#include "cloud/feedback/feedback_service.h"

#include "cloud/backend/backend_client.h"
#include "cloud/backend/backend_error.h"
#include "core/platform_id.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QSysInfo>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

FeedbackService::FeedbackService(BackendClient& client, QString deviceId)
    : m_client(client), m_deviceId(std::move(deviceId))
{
}

QCoro::Task<> FeedbackService::submitFeedback(QString description, QString type)
{
    const QString userId = m_client.currentUserId();
    if (userId.isEmpty())
        throw AuthError(u"User not logged in"_s);
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        throw std::runtime_error("The application version cannot be read");
    const QJsonObject row{{u"user_id"_s, userId},
                          {u"device_id"_s, m_deviceId},
                          {u"type"_s, type},
                          {u"description"_s, description},
                          {u"screenshot_url"_s, QJsonValue::Null},
                          {u"platform"_s, kPlatformValue},
                          {u"app_version"_s, version},
                          {u"device_info"_s, kPlatformValue + u' ' + QSysInfo::productVersion()},
                          {u"status"_s, u"open"_s}};
    co_await m_client.rest().insert(u"feedback"_s, row);
}

} // namespace orvane
