#pragma once

#include "core/records/notice.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

class BackendClient;
class Clock;

// The operators' notices (backend table "notices") active now for a language, kept to those meant for this
// installation, and what the user dismissed and up to which version the what's-new notes were seen (the file
// "notice_dismissed.json"). No operation fails: a failed fetch gives no notices, a failed load or save keeps
// the state in memory.
class NoticeService final {
public:
    // folder: where the state file lives; empty means the per-user data folder.
    NoticeService(BackendClient& client, const Clock& clock, QString folder = {});

    static const QString kStateFileName;

    // "zh" notices stand in when another language has none.
    QCoro::Task<QList<Notice>> fetchActiveNotices(QString languageCode);
    QList<Notice> filterForDevice(const QString& appVersion, const QList<Notice>& notices) const;
    // Compares the first three dotted parts as integers (a part that is not a plain number counts 0).
    static int compareVersions(const QString& a, const QString& b);
    // Plain dotted numbers ("1", "1.5", "1.0.0"); empty or any other text is not a version.
    static bool isVersion(const QString& text);

    void loadDismissedState();
    void dismiss(const QString& id);
    void markWhatsNewSeen(const QString& version);

    const QStringList& dismissedIds() const { return m_dismissedIds; }
    const std::optional<QString>& lastSeenWhatsNewVersion() const { return m_lastSeenWhatsNew; }
    QString stateFilePath() const;

private:
    QCoro::Task<QList<Notice>> fetchFor(QString languageCode, QString now);
    void saveDismissedState() const;

    BackendClient& m_client;
    const Clock& m_clock;
    QString m_folder;
    QStringList m_dismissedIds; // insertion order, no duplicates
    std::optional<QString> m_lastSeenWhatsNew;
};

} // namespace orvane
