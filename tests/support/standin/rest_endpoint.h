#pragma once

#include "support/standin/standin_caller.h"
#include "support/standin/standin_reply.h"
#include "support/standin/standin_request.h"

#include <QHash>
#include <QString>

namespace orvane::test {

class TableStore;

// The REST service: GET/POST/PATCH/DELETE on /rest/v1/<table> (filters, select, order, limit, offset, upsert
// through on_conflict and "Prefer: resolution=…", "Prefer: return=representation") and POST /rest/v1/rpc/<name>.
class RestEndpoint final {
public:
    RestEndpoint(TableStore& tables, const QHash<QString, StandinHandler>& procedures);

    // subPath is what follows "/rest/v1/", still percent-encoded.
    StandinReply handle(const StandinRequest& request, const QString& subPath, const StandinCaller& caller);

private:
    StandinReply callProcedure(const StandinRequest& request, const QString& name, const StandinCaller& caller);

    TableStore& m_tables;
    const QHash<QString, StandinHandler>& m_procedures;
};

// Calls a registered handler and turns its answer, or the exception it throws, into an HTTP answer.
StandinReply invokeHandler(const StandinHandler& handler, const StandinCaller& caller, const QJsonValue& body);

} // namespace orvane::test
