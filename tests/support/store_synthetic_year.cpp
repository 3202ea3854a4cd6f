#include "support/store_synthetic_year.h"

#include "store/savepoint.h"
#include "store/sqlite_service.h"
#include "store/store_internals.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace orvane::test {

namespace {

struct CatalogueEntry {
    const char* category;
    const char* key;
    const char* appName;
    const char* type;
    QStringList titles;
};

const QList<CatalogueEntry>& catalogue()
{
    static const QList<CatalogueEntry> entries{
        {"app", "code", "Visual Code", "work",
         {"main.cpp - orvane - Code", "usage_event_dao.cpp - orvane - Code", "CMakeLists.txt - orvane - Code",
          "README.md - notes - Code"}},
        {"app", "konsole", "Konsole", "work", {"~/src/orvane : bash", "ninja -C build : make", "htop : top"}},
        {"app", "firefox", "Firefox", "browsing",
         {"Search results - Mozilla Firefox", "Weather forecast for today - Mozilla Firefox"}},
        {"app", "thunderbird", "Thunderbird", "communication",
         {"Inbox (12) - Thunderbird", "Re: Quarterly planning - Thunderbird", "Drafts - Thunderbird"}},
        {"app", "slack", "Slack", "communication", {"#general - Team - Slack", "Direct message - Slack"}},
        {"app", "libreoffice", "LibreOffice Writer", "work",
         {"Report Q3.odt - LibreOffice Writer", "Invoice 2025-04.ods - LibreOffice Calc"}},
        {"app", "gimp", "GNU Image Manipulation Program", "work", {"[header] (imported)-1.0 (RGB color) - GIMP"}},
        {"app", "spotify", "Spotify", "entertainment", {"Spotify Premium", "Daily Mix 2 - Spotify"}},
        {"app", "vlc", "VLC media player", "entertainment", {"holiday_2024.mp4 - VLC media player"}},
        {"app", "obsidian", "Obsidian", "productivity", {"Daily note 2025-05-14 - Vault - Obsidian", "Ideas - Vault"}},
        {"app", "nautilus", "Files", "productivity", {"Downloads", "Documents", "Pictures"}},
        {"app", "steam", "Steam", "entertainment", {"Library - Steam", "Store - Steam"}},
        {"app", "godot", "Godot Engine", "learning", {"Platformer - main.tscn - Godot Engine"}},
        {"app", "zoom", "Zoom Meeting", "communication", {"Zoom Meeting", "Weekly sync - Zoom"}},
        {"app", "explorer.exe", "Explorer", "other", {"This PC"}},
        {"site", "github.com", "github.com", "work",
         {"Pull request #482 - orvane/main", "Issues - orvane/main", "Actions - orvane/main"}},
        {"site", "stackoverflow.com", "stackoverflow.com", "learning",
         {"How to bind a 64-bit integer in SQLite - Stack Overflow", "Qt QDateTime local midnight - Stack Overflow"}},
        {"site", "news.example.org", "news.example.org", "browsing",
         {"World news - headlines of the day", "Technology - latest stories"}},
        {"site", "video.example.com", "video.example.com", "entertainment",
         {"Cooking pasta in 10 minutes - Video", "Live: evening concert - Video"}},
        {"site", "docs.qt.io", "docs.qt.io", "learning", {"QDateTime Class | Qt Core 6.4", "QSqlQuery | Qt SQL"}},
        {"site", "mail.example.com", "mail.example.com", "communication", {"Inbox - mail", "Sent - mail"}},
        {"site", "shop.example.net", "shop.example.net", "life", {"Cart (3) - Shop", "Running shoes - Shop"}},
        {"site", "bank.example.com", "bank.example.com", "life", {"Accounts overview - Bank"}},
        {"idle", "idle", nullptr, "other", {}},
    };
    return entries;
}

} // namespace

SyntheticYear::SyntheticYear(Options options) : m_options(std::move(options)) {}

QList<UsageEvent> SyntheticYear::eventsForDay(const QDate& day) const
{
    QRandomGenerator random(static_cast<quint32>(day.toJulianDay()));
    const auto& entries = catalogue();
    const int devices = static_cast<int>(m_options.deviceIds.size());
    QList<UsageEvent> events;
    events.reserve(m_options.eventsPerDay);
    // The first device records about half the events, the others share the rest.
    QList<int> perDevice(devices, m_options.eventsPerDay / (devices + 1));
    perDevice[0] = m_options.eventsPerDay - perDevice[0] * (devices - 1);
    for (int d = 0; d < devices; ++d) {
        // The same instants in UTC: stepping and converting local date-times would take a good part of the load.
        QDateTime at = day.startOfDay().toUTC().addSecs(8 * 3600 + random.bounded(1800));
        const qint64 span = 15 * 3600 / std::max(1, perDevice[d]);
        for (int i = 0; i < perDevice[d]; ++i) {
            const auto& entry = entries[random.bounded(static_cast<int>(entries.size()))];
            const qint64 seconds = 3 + random.bounded(static_cast<int>(2 * span - 3));
            UsageEvent event;
            event.platform = m_options.deviceIds[d].startsWith(u"win"_s) ? u"windows"_s
                                                                                       : u"linux"_s;
            event.deviceId = m_options.deviceIds[d];
            event.deviceName = u"desk-%1"_s.arg(d + 1);
            event.deviceType = u"desktop"_s;
            event.category = QString::fromLatin1(entry.category);
            event.key = QString::fromLatin1(entry.key);
            if (entry.appName)
                event.appName = QString::fromUtf8(entry.appName);
            if (!entry.titles.isEmpty())
                event.title = entry.titles[random.bounded(static_cast<int>(entry.titles.size()))];
            event.type = QString::fromLatin1(entry.type);
            event.startTime = at;
            event.endTime = at.addSecs(seconds);
            event.durationSeconds = seconds;
            events.append(event);
            at = event.endTime.addSecs(random.bounded(5));
        }
    }
    return events;
}

void SyntheticYear::fill(SqliteService& store) const
{
    SQLite::Database& db = StoreInternals::database(store);
    QList<UsageTypeAssignment> assignments;
    for (const auto& entry : catalogue()) {
        assignments.append({QString::fromLatin1(entry.category), QString::fromLatin1(entry.key),
                            QString::fromLatin1(entry.type)});
    }
    store.usageTypes().setAssignments(assignments);
    UsageEventDao& dao = StoreInternals::daos(store).usageEvents;
    for (int i = 0; i < m_options.days; ++i) {
        Savepoint day(db, "synthetic_day");
        for (const UsageEvent& event : eventsForDay(m_options.firstDay.addDays(i)))
            dao.insertUsageEvent(event);
        day.release();
    }
}

} // namespace orvane::test
