#pragma once

#include <QCoroTask>
#include <QString>

namespace orvane {

class BackendClient;

// Stores a feedback message of the signed-in user in the backend table "feedback".
class FeedbackService final {
public:
    FeedbackService(BackendClient& client, QString deviceId);

    // type: "bug", "suggestion" or "other". Throws AuthError "User not logged in" when signed out, and the
    // backend's error when the insert fails.
    QCoro::Task<> submitFeedback(QString description, QString type);

private:
    BackendClient& m_client;
    QString m_deviceId;
};

} // namespace orvane
