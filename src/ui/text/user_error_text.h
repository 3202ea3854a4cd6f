#pragma once

#include <QString>

#include <exception>

namespace orvane {

// An error's text as the user is shown it, in the active language: a call the client held back because the
// local data's account is not settled for the session is told as not being signed in; any other error in its own
// words. Logs take the error's own text (errorText).
QString userErrorText(const std::exception& error);

} // namespace orvane
