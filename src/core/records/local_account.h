#pragma once

#include <QString>

namespace orvane {

// The account the local data belongs to: the last one that signed in over it and was allowed to keep it. It
// stays with the data across sign-outs and restarts, until the data is cleared.
struct LocalAccount {
    QString userId;
    QString email;

    enum class Match {
        SameAccount,
        SamePerson, // the same e-mail address under a new user id (the backend lost its users; they signed up again)
        Other,
    };
    Match match(const QString& otherUserId, const QString& otherEmail) const;
};

} // namespace orvane
