#pragma once

#include "analysis/transfer/data_export_service.h"
#include "analysis/transfer/data_import_service.h"
#include "store/sql.h"
#include "store/store_internals.h"
#include "support/store_test.h"

#include <QFile>

namespace orvane::test {

// A store with rows in every table that export writes, plus a second, empty store to import into.
class TransferTest : public StoreTest {
protected:

    void fillEveryTable()
    {
        const qint64 t1 = localTime(2026, 3, 9, 10, 0).toMSecsSinceEpoch();
        const qint64 t2 = localTime(2026, 3, 9, 11, 30).toMSecsSinceEpoch();
        execute(u"INSERT INTO usage_events (id, platform, device_id, category, key, app_name, title, type, start_time, "
                "end_time, duration_seconds, created_at, local_updated_at) VALUES (?, 'linux', 'linux-test', 'app', "
                "?, ?, ?, 'work', ?, ?, 3600, ?, ?)"_s,
                {u"e1"_s, u"code"_s, u"代码编辑器"_s, u"say \"hi\", then\nleave; =1+1"_s, t1, t1 + 3'600'000, t1, t1});
        execute(u"INSERT INTO usage_events (id, category, key, title, start_time, end_time, duration_seconds, "
                "created_at) VALUES ('e0', 'app', 'zero', NULL, 0, 0, 0, 0)"_s);
        execute(u"INSERT INTO tasks (id, title, category_id, status, created_at, updated_at, local_updated_at) "
                "VALUES ('t1', '写报告', NULL, 'running', ?, ?, ?)"_s, {t1, t1, t1});
        execute(u"INSERT INTO tasks (id, title, created_at, is_deleted) VALUES ('gone', 'deleted', ?, 1)"_s, {t1});
        execute(u"INSERT INTO task_sessions (id, task_id, start_time, end_time, duration_seconds, created_at) "
                "VALUES ('s1', 't1', ?, ?, 5400, ?)"_s, {t1, t2, t1});
        execute(u"INSERT INTO goals (id, title, metric_key, target_minutes, created_at, last_achieved_at) "
                "VALUES ('g1', 'Read', 'learning', 30, ?, ?)"_s, {t1, t2});
        execute(u"INSERT INTO goal_records (id, goal_id, date, actual_minutes, target_minutes, is_achieved, "
                "created_at) VALUES ('r1', 'g1', ?, 40, 30, 1, ?)"_s,
                {localTime(2026, 3, 9).toMSecsSinceEpoch(), t2});
        execute(u"INSERT INTO ai_reports (id, report_type, period_start, period_end, date, title, content, "
                "created_at, updated_at) VALUES ('a1', 'daily', ?, ?, '2026-03-09', 'Day', '# Done\n- a, b', ?, ?)"_s,
                {t1, t2, t2, t2});
        store().usageTypes().setAssignment(u"app"_s, u"code"_s, u"work"_s);
        execute(u"INSERT INTO app_limits (id, app_key, is_enabled, daily_limit_minutes, is_auto_close, "
                "is_show_dialog, warning_minutes, start_minute, end_minute, updated_at) VALUES ('l1', 'steam', 1, "
                "60, 1, 1, 5, 0, 1440, ?)"_s, {t1});
        store().aliases().set(u"app:code"_s, u"Editor"_s);
        store().settings().setString(u"theme_mode"_s, u"dark"_s);
    }

    // Every row of the table, ordered by its key, each as "column=value|…" (local_updated_at left out when asked).
    static QStringList dump(SqliteService& s, const QString& table, bool withLocalUpdatedAt = true)
    {
        QStringList lines;
        const QString order = table == u"app_settings"_s ? u"key"_s : u"id"_s;
        for (const QVariantMap& row :
             sql::rows(StoreInternals::database(s), u"SELECT * FROM %1 ORDER BY %2"_s.arg(table, order))) {
            QStringList cells;
            for (auto it = row.begin(); it != row.end(); ++it) {
                if (!withLocalUpdatedAt && it.key() == u"local_updated_at"_s)
                    continue;
                cells.append(it.key() + u'=' + (it.value().isNull() ? u"NULL"_s : it.value().toString()));
            }
            lines.append(cells.join(u'|'));
        }
        return lines;
    }

    static QStringList dumpAll(SqliteService& s, bool withLocalUpdatedAt = true)
    {
        QStringList all;
        for (const QString& table : transferableTables()) {
            all.append(u"## "_s + table);
            all += dump(s, table, withLocalUpdatedAt);
        }
        return all;
    }

    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = homePath() + u'/' + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
};

} // namespace orvane::test
