#pragma once

#include "store/repositories/store_repository.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace orvane {

class SettingsDao;

// Settings (app_settings). Writes stamp the current device id; writes of the keys the sync engine manages itself
// are not recorded as changes.
class SettingsRepository final : public StoreRepository {
public:
    using StoreRepository::StoreRepository;

    bool getBool(const QString& key, bool defaultValue);
    void setBool(const QString& key, bool value);
    QString getString(const QString& key); // "" when missing
    void setString(const QString& key, const QString& value);
    int getInt(const QString& key, int defaultValue);
    void setInt(const QString& key, int value);
    QStringList getStringList(); // "idle_exempt_apps"
    void setStringList(const QStringList& items);

private:
    // Writes the key, leaving the write out of the recorded changes when the sync engine manages the key.
    void write(const QString& key, const std::function<void(SettingsDao&)>& store);
};

} // namespace orvane
