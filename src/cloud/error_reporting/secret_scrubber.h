#pragma once

#include <QString>

namespace orvane {

// Replaces secrets in a text that leaves the process (an error report) by "[Filtered]": bearer tokens,
// the values of access_token, refresh_token, apikey and password (as JSON members, query items or headers),
// and anything shaped like a signed token.
QString scrubSecrets(const QString& text);

} // namespace orvane
