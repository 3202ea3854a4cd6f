#pragma once

#include <QCoroTask>
#include <QString>

namespace orvane {

// Gives the bearer for the next request: the signed-in user's access token, refreshed first when it has
// expired, or empty text when nobody is signed in.
class AccessTokenSource {
public:
    virtual ~AccessTokenSource() = default;
    virtual QCoro::Task<QString> accessToken() = 0;
    // The token as it is now, without refreshing (empty when signed out).
    virtual QString currentAccessToken() const = 0;
};

} // namespace orvane
