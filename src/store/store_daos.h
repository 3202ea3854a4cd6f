#pragma once

#include "store/activity_block_dao.h"
#include "store/ai_report_dao.h"
#include "store/app_limit_dao.h"
#include "store/goal_dao.h"
#include "store/local_account_dao.h"
#include "store/notification_dao.h"
#include "store/settings_dao.h"
#include "store/slug_alias_dao.h"
#include "store/statement_cache.h"
#include "store/sync_checkpoint_dao.h"
#include "store/sync_dao.h"
#include "store/task_dao.h"
#include "store/task_session_dao.h"
#include "store/usage_event_dao.h"
#include "store/usage_query_dao.h"
#include "store/usage_type_assignment_dao.h"
#include "store/usage_type_dao.h"

namespace orvane {

// The data-access objects over one open database; they live exactly as long as it does.
struct StoreDaos {
    StoreDaos(SQLite::Database& db, const Clock& clock)
        : database(db), statements(db), usageEvents(db, clock), tasks(db, clock, taskSessions), taskSessions(db, clock), appLimits(db, clock),
          slugAliases(db, clock), sync(db, clock), settings(db, clock), usageTypes(db, clock),
          usageTypeAssignments(db, clock), syncCheckpoints(db, clock), activityBlocks(db, clock),
          aiReports(db, clock), goals(db, clock), notifications(db, clock), usageQueries(db), localAccount(db)
    {
    }

    SQLite::Database& database;
    StatementCache statements; // the recording batch's own statements
    UsageEventDao usageEvents;
    TaskDao tasks;
    TaskSessionDao taskSessions;
    AppLimitDao appLimits;
    SlugAliasDao slugAliases;
    SyncDao sync;
    SettingsDao settings;
    UsageTypeDao usageTypes;
    UsageTypeAssignmentDao usageTypeAssignments;
    SyncCheckpointDao syncCheckpoints;
    ActivityBlockDao activityBlocks;
    AiReportDao aiReports;
    GoalDao goals;
    NotificationDao notifications;
    UsageQueryDao usageQueries;
    LocalAccountDao localAccount;
};

} // namespace orvane
