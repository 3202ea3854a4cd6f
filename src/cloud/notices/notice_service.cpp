#include "cloud/notices/notice_service.h"

#include "cloud/backend/backend_client.h"
#include "core/clock.h"
#include "core/json_file.h"
#include "core/platform_id.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

namespace orvane {

using namespace Qt::StringLiterals;

const QString NoticeService::kStateFileName = u"notice_dismissed.json"_s;

namespace {
const QString kDismissedIds = u"dismissed_ids"_s;
const QString kLastSeen = u"last_seen_whats_new_version"_s;

int versionPart(const QStringList& parts, int index)
{
    if (index >= parts.size())
        return 0;
    static const QRegularExpression plainNumber(u"^[0-9]+$"_s);
    const QString& part = parts[index];
    return plainNumber.match(part).hasMatch() ? part.toInt() : 0;
}
} // namespace

NoticeService::NoticeService(BackendClient& client, const Clock& clock, QString folder)
    : m_client(client), m_clock(clock), m_folder(std::move(folder))
{
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString NoticeService::stateFilePath() const
{
    return m_folder + u'/' + kStateFileName;
}

QCoro::Task<QList<Notice>> NoticeService::fetchFor(QString languageCode, QString now)
{
    const Query query = Query()
                            .eq(u"locale"_s, languageCode)
                            .anyOf({Condition::is(u"starts_at"_s, Condition::IsValue::Null),
                                    Condition::lte(u"starts_at"_s, now)})
                            .anyOf({Condition::is(u"expires_at"_s, Condition::IsValue::Null),
                                    Condition::gte(u"expires_at"_s, now)})
                            .order(u"priority"_s, false, Query::Nulls::Last);
    const QJsonArray rows = co_await m_client.rest().selectPublic(u"notices"_s, query);
    QList<Notice> notices;
    for (const QJsonValue& row : rows)
        notices.append(Notice::fromJson(row.toObject()));
    co_return notices;
}

QCoro::Task<QList<Notice>> NoticeService::fetchActiveNotices(QString languageCode)
{
    const QString now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs(), Qt::UTC).toString(Qt::ISODateWithMs);
    try {
        QList<Notice> notices = co_await fetchFor(languageCode, now);
        if (notices.isEmpty() && languageCode != u"zh"_s)
            notices = co_await fetchFor(u"zh"_s, now);
        co_return notices;
    } catch (const std::exception&) {
        co_return QList<Notice>();
    }
}

QList<Notice> NoticeService::filterForDevice(const QString& appVersion, const QList<Notice>& notices) const
{
    QList<Notice> kept;
    for (const Notice& notice : notices) {
        if (notice.targetPlatforms && !notice.targetPlatforms->isEmpty()
            && !notice.targetPlatforms->contains(kPlatformValue))
            continue;
        if (notice.targetMinVersion && compareVersions(appVersion, *notice.targetMinVersion) < 0)
            continue;
        if (notice.targetMaxVersion && compareVersions(appVersion, *notice.targetMaxVersion) > 0)
            continue;
        if (notice.isDismissible && m_dismissedIds.contains(notice.id))
            continue;
        if (notice.type == NoticeType::whatsNew && m_lastSeenWhatsNew
            && compareVersions(appVersion, *m_lastSeenWhatsNew) <= 0)
            continue;
        kept.append(notice);
    }
    return kept;
}

int NoticeService::compareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    for (int i = 0; i < 3; ++i) {
        const int difference = versionPart(left, i) - versionPart(right, i);
        if (difference != 0)
            return difference;
    }
    return 0;
}

bool NoticeService::isVersion(const QString& text)
{
    static const QRegularExpression dottedNumbers(u"^[0-9]+(\\.[0-9]+)*$"_s);
    return dottedNumbers.match(text).hasMatch();
}

void NoticeService::loadDismissedState()
{
    const auto read = json_file::read(stateFilePath());
    if (!read)
        return;
    const QJsonObject& state = *read;
    m_dismissedIds.clear();
    for (const QJsonValue& id : state.value(kDismissedIds).toArray()) {
        if (id.isString() && !m_dismissedIds.contains(id.toString()))
            m_dismissedIds.append(id.toString());
    }
    const QJsonValue lastSeen = state.value(kLastSeen);
    m_lastSeenWhatsNew = lastSeen.isString() ? std::optional<QString>(lastSeen.toString()) : std::nullopt;
}

void NoticeService::dismiss(const QString& id)
{
    if (!m_dismissedIds.contains(id))
        m_dismissedIds.append(id);
    saveDismissedState();
}

void NoticeService::markWhatsNewSeen(const QString& version)
{
    m_lastSeenWhatsNew = version;
    saveDismissedState();
}

void NoticeService::saveDismissedState() const
{
    const QJsonObject state{
        {kDismissedIds, QJsonArray::fromStringList(m_dismissedIds)},
        {kLastSeen, m_lastSeenWhatsNew ? QJsonValue(*m_lastSeenWhatsNew) : QJsonValue(QJsonValue::Null)}};
    json_file::write(stateFilePath(), state);
}

} // namespace orvane
