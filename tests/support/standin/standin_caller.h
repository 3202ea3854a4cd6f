#pragma once

#include <QString>

namespace orvane::test {

// Who makes a request: a signed-in user, an anonymous caller (publishable key only), or the test itself acting
// as the backend's administrator (no access rules).
struct StandinCaller {
    QString userId;
    QString sessionId;
    bool admin = false;

    static StandinCaller user(const QString& id, const QString& session = {}) { return {id, session, false}; }
    static StandinCaller anonymous() { return {}; }
    static StandinCaller administrator() { return {{}, {}, true}; }

    bool isAnonymous() const { return !admin && userId.isEmpty(); }
};

} // namespace orvane::test
