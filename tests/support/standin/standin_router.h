#pragma once

#include "support/standin/rest_endpoint.h"
#include "support/standin/standin_caller.h"
#include "support/standin/standin_reply.h"
#include "support/standin/standin_request.h"

#include <QHash>
#include <QString>

namespace orvane::test {

class ErrorReportReceiver;
class ObjectStorage;
class StandinAuth;
class TableStore;

// The gateway in front of the services: checks the "apikey", finds out who the bearer token stands for, and
// sends each HTTP request to the service under its path. Every failure becomes an HTTP answer.
class StandinRouter final {
public:
    struct Services {
        StandinAuth& auth;
        TableStore& tables;
        ObjectStorage& storage;
        ErrorReportReceiver& errorReports;
        const QHash<QString, StandinHandler>& functions;
        const QHash<QString, StandinHandler>& procedures;
    };

    StandinRouter(Services services, QString publishableKey);

    StandinReply route(const StandinRequest& request);
    bool hasValidApiKey(const StandinRequest& request) const;

private:
    StandinReply dispatch(const StandinRequest& request);
    StandinCaller callerOf(const StandinRequest& request) const; // throws the 401 of the service addressed
    StandinReply callFunction(const StandinRequest& request, const QString& name);
    StandinReply upload(const StandinRequest& request, const QString& objectPath);
    // Without a caller: the public path, which serves public buckets only.
    StandinReply download(const QString& objectPath, const std::optional<StandinCaller>& caller) const;
    StandinReply confirm(const StandinRequest& request);

    Services m_services;
    QString m_publishableKey;
    RestEndpoint m_rest;
};

} // namespace orvane::test
