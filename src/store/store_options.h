#pragma once

#include <QString>

#include <functional>

namespace orvane {

// Where the store keeps its database and where to look for one from an earlier install.
struct StoreOptions {
    QString dataFolder{}; // folder of "timetracker.db"; empty: the application data folder
    QString oldFolder{};  // a folder that may hold a "timetracker.db" to copy once; empty: none
    bool inMemory = false;                 // tests: a private in-memory database, no file at all
    std::function<QString()> localeName{}; // the platform's locale name; empty: QLocale::system().name()
    int busyTimeoutMs = 5000; // how long a statement waits for another program's lock on the file before it fails
};

} // namespace orvane
