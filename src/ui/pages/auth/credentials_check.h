#pragma once

#include "ui/text/bi.h"

#include <QString>

#include <optional>

namespace orvane {

enum class AuthMode { SignIn, SignUp };

// The form rules of signing in and creating an account, checked in order; the first that fails gives its
// message. The e-mail is judged trimmed. The password is a secret typed as the user means it: it is never
// trimmed, only a password of nothing but white space counts as empty, and the length rule counts it as typed.
struct CredentialsCheck final {
    QString email;
    QString password;
    AuthMode mode = AuthMode::SignIn;
    bool consentRequired = true;
    bool consented = false;

    std::optional<Bi> firstError() const;
    QString trimmedEmail() const { return email.trimmed(); }

    static bool isEmailShaped(const QString& email);
    static constexpr int kMinPasswordLength = 6;
};

} // namespace orvane
