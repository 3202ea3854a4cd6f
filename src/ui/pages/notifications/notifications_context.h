#pragma once

namespace orvane {

class AppContext;
class Clock;
class DatabaseWorker;

// What the notifications page needs from the running application.
struct NotificationsContext {
    DatabaseWorker& store; // its change bus tells the page of new and changed notifications
    const Clock& clock;

    static NotificationsContext from(AppContext& app);
};

} // namespace orvane
