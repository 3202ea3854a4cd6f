#pragma once

#include "cloud/backend/bearer_gate.h"
#include "cloud/backend/query.h"
#include "core/data_generation.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <chrono>
#include <optional>

namespace orvane {

class AccessTokenSource;

// Rows read, or written, whose answer is merged into the local store, with the backend's time when it answered
// (HttpResponse::answeredAtMs).
struct AnsweredRows {
    QJsonArray rows;
    qint64 answeredAtMs = 0;
};

// The backend's tables under /rest/v1 and its remote procedures, as the signed-in user. Every call throws
// BackendError with the backend's message when it fails, and AuthError, before anything is sent, when there is no
// session: only selectPublic reads anonymously. Reads and writes are answered with rows (a JSON array of objects),
// else they fail (UnexpectedAnswerError); writes return the written rows. Reads take their bearer from
// `tokens`; writes, remote procedures and downloads from `heldTokens`, which may hold them back (see AccountHold).
// Every call may name the work it carries data of (`work`, see BearerGate): it is refused, not sent, once that
// work's generation has ended; without one, the generation of the call's moment counts.
class RestClient final {
public:
    using Work = std::optional<DataGeneration::Stamp>;

    RestClient(BearerGate& gate, AccessTokenSource& tokens, AccessTokenSource& heldTokens);

    // Without a time limit, the transport's default applies.
    QCoro::Task<QJsonArray> select(QString table, Query query = {},
                                   std::optional<std::chrono::milliseconds> timeout = std::nullopt, Work work = {});
    // A table anyone may read (remote configuration, notices, legal texts): as the user when one is signed in.
    QCoro::Task<QJsonArray> selectPublic(QString table, Query query = {});
    // A read whose rows are merged into the local store: held like a write, so that the rows of a session that
    // is not the local data's owner never reach its data.
    QCoro::Task<AnsweredRows> download(QString table, Query query, Work work = {});
    // One row (an object) or several (an array).
    QCoro::Task<QJsonArray> insert(QString table, QJsonValue rows, Work work = {});
    // Inserts, or merges into the row with the same values in the conflict columns. With `returning`, the
    // written rows come back reduced to those columns (a bulk upload needs only their keys and server times).
    QCoro::Task<QJsonArray> upsert(QString table, QJsonValue rows, QStringList onConflict,
                                   QStringList returning = {}, Work work = {});
    // An upsert whose answer is merged into the local store (a sync's upload), with the backend's time at its answer.
    QCoro::Task<AnsweredRows> upload(QString table, QJsonValue rows, QStringList onConflict, QStringList returning,
                                     Work work = {});
    // Update and delete need at least one filter: a call without one would touch every row of the user.
    QCoro::Task<QJsonArray> update(QString table, QJsonObject values, Query filters, Work work = {});
    QCoro::Task<QJsonArray> remove(QString table, Query filters, Work work = {});

    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject arguments, Work work = {});

private:
    enum class Caller { User, Anyone };
    QCoro::Task<HttpResponse> read(AccessTokenSource& tokens, QString table, Query query,
                                   std::optional<std::chrono::milliseconds> timeout, Work work,
                                   BearerGate::Bearer bearer = BearerGate::Bearer::SessionOnly);
    QCoro::Task<AnsweredRows> write(QByteArray method, QString table, QString query, QJsonValue body,
                                    QByteArray prefer, Work work);

    BearerGate& m_gate;
    AccessTokenSource& m_tokens;
    AccessTokenSource& m_heldTokens;
};

} // namespace orvane
