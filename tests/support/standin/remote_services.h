#pragma once

#include <QString>

namespace orvane::test {

class StandinServer;
class TableStore;

// The hosted functions and the procedure behind the account and device services: "delete-account",
// "device-security", "send-push" and "merge_devices". Each acts as the caller named by the token: the ids in a
// body only ever pick among the caller's own rows, so another user's device or data is refused.
void installRemoteServices(StandinServer& server, TableStore& tables);

} // namespace orvane::test
