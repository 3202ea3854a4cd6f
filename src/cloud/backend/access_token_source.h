#pragma once

#include <QCoroTask>
#include <QString>

namespace orvane {

// Gives the bearer for the next request: the signed-in user's access token, refreshed first when it has
// expired, or empty text when nobody is signed in. The token is the session's of the moment it is handed out:
// requests take it through BearerGate, which refuses one made for another session or for cleared data.
class AccessTokenSource {
public:
    virtual ~AccessTokenSource() = default;
    virtual QCoro::Task<QString> accessToken() = 0;
    // The token as it is now, without refreshing (empty when signed out).
    virtual QString currentAccessToken() const = 0;
};

} // namespace orvane
