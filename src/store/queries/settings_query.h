#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace orvane {

class SqliteService;
struct SettingsAnswer;

// Stored settings (app_settings) by key, read in one job; a missing one reads as its default ("" for a text).
struct SettingsQuestion {
    QStringList texts{};
    QList<std::pair<QString, bool>> flags{};  // key and default
    QList<std::pair<QString, int>> numbers{}; // key and default
    bool idleExemptApps = false;

    SettingsAnswer operator()(SqliteService& store) const;
};

struct SettingsAnswer {
    QHash<QString, QString> texts;
    QHash<QString, bool> flags;
    QHash<QString, int> numbers;
    QStringList idleExemptApps; // when asked for

    QString text(const QString& key) const { return texts.value(key); }
    bool flag(const QString& key) const { return flags.value(key); }
    int number(const QString& key) const { return numbers.value(key); }
};

} // namespace orvane
