#include "core/records/local_account.h"

namespace orvane {

LocalAccount::Match LocalAccount::match(const QString& otherUserId, const QString& otherEmail) const
{
    if (otherUserId == userId)
        return Match::SameAccount;
    const QString mine = email.trimmed();
    if (!mine.isEmpty() && mine.compare(otherEmail.trimmed(), Qt::CaseInsensitive) == 0)
        return Match::SamePerson;
    return Match::Other;
}

} // namespace orvane
