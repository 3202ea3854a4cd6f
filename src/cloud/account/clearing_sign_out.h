#pragma once

#include <QCoroTask>

#include <functional>

namespace orvane {

class AskedSession;
class BackendClient;
class DatabaseWorker;

// The sign-out that takes the local data with it: "Logout & Clear Data", a remote wipe or logout, a deleted
// account. The data is cleared once, here, at the moment the sign-out is carried out:
// 1. the account's calls are held (see AccountHold): nothing read of the data leaves, and none of the account's
//    rows comes back into the cleared store, while the sign-out is under way; the realtime channels stop here,
//    before the clear, and what they or a download bring later is refused by the session and the data it was
//    asked for (see RowIntake);
// 2. the data is cleared, which starts its next generation: what still works for the former one (the background
//    tick, a sync round, a late answer) is refused from there on (see DataGeneration), never cleared again, so that
//    what is tracked after the clear stays;
// 3. `closing` runs when set: what must still reach the account and carries nothing of the data (closing the
//    remote action that asked for the sign-out);
// 4. the sign-out is marked as the user's own (markUserSignOut: the listener takes it as such, not as an expiry)
//    and the session ends.
// A failure before the session ends (of the clear, or of `closing`) releases the hold and is thrown: the user stays
// signed in.
//
// The sign-out belongs to the session that asked for it (see AskedSession): the session of the moment run() starts,
// or the one a remote action's check or an account's deletion was asked in. Once that session has ended, or its data
// has been cleared, before the clear, nothing is done (SessionEndedError, PastGenerationError); once it has ended
// after the clear, the account signed in by then is neither signed out nor let go from the hold.
//
//     const ClearingSignOut signOut{client, store, markUserSignOut, {}};
//     co_await signOut.run();
struct ClearingSignOut {
    BackendClient& client;
    DatabaseWorker& store;
    std::function<void()> markUserSignOut;
    std::function<QCoro::Task<>()> closing;

    QCoro::Task<> run() const;
    QCoro::Task<> run(AskedSession& asked) const;
};

} // namespace orvane
