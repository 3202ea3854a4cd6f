#pragma once

#include <QHash>
#include <QString>

namespace orvane {

// Rate limits of the limit enforcer, per gate key (a rule key, or a rule key with "_window" for its allowed
// hours): a notice at most every 30 seconds; closes at least 10 seconds apart for the first three, then 4.
class EnforcementGates final {
public:
    bool shouldNotify(const QString& gateKey, qint64 nowMs);  // records the notice when it allows
    bool shouldEnforce(const QString& gateKey, qint64 nowMs); // records the close when it allows
    void clear();

private:
    struct CloseRecord {
        qint64 lastMs = 0;
        int count = 0;
    };

    QHash<QString, qint64> m_lastNoticeMs;
    QHash<QString, CloseRecord> m_closes;
};

} // namespace orvane
