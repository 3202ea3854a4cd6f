#include "ui/pages/auth/credentials_check.h"

#include "ui/pages/auth/auth_texts.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace orvane {

bool CredentialsCheck::isEmailShaped(const QString& email)
{
    static const QRegularExpression pattern(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return pattern.match(email).hasMatch();
}

std::optional<Bi> CredentialsCheck::firstError() const
{
    const QString address = trimmedEmail();
    if (address.isEmpty() || password.trimmed().isEmpty())
        return authtext::kEmptyFields;
    if (!isEmailShaped(address))
        return authtext::kBadEmail;
    if (mode == AuthMode::SignUp && password.size() < kMinPasswordLength)
        return authtext::kShortPassword;
    if (consentRequired && !consented)
        return authtext::kNoConsent;
    return std::nullopt;
}

} // namespace orvane
