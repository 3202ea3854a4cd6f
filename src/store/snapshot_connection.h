#pragma once

#include <QString>

#include <SQLiteCpp/Database.h>

namespace orvane {

// A read-only connection of its own to the store's file, holding one read transaction for as long as it lives:
// every read through it sees the file as it was when it was opened, whatever the worker commits meanwhile, and
// it never holds the writer (the file is in WAL mode). For long reads such as an export.
class SnapshotConnection final {
public:
    explicit SnapshotConnection(const QString& databasePath);
    ~SnapshotConnection();
    SnapshotConnection(const SnapshotConnection&) = delete;
    SnapshotConnection& operator=(const SnapshotConnection&) = delete;

    SQLite::Database& database() { return m_db; }

private:
    SQLite::Database m_db;
};

} // namespace orvane
